// placeholder
#include <windows.h>
#include <stdio.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { printf("%s\n", SOURCE_PATH); return 0; }
