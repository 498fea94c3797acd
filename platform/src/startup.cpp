#include <windows.h>
int main() { return WinMain(nullptr, nullptr, (LPSTR)"", SW_SHOWDEFAULT); }
