/* showbox: shows one message box and ends with its answer as the exit status
   (IDOK is 1), for the test of scripts/wine-run. */
#include <windows.h>

int main(void) { return MessageBoxA(NULL, "Waiting for \"OK\"", "showbox\tcaption", MB_OK); }
