// A program on the host start-up, for the start-up tests: it reports what
// WinMain was given and, when asked to, runs one window until it is closed.
#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) printf("closing\n");
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  printf("instance %s, previous %s, show %d, command line [%s]\n",
         instance == GetModuleHandleA(nullptr) && instance ? "module" : "other", previous ? "set" : "null",
         showCommand, commandLine);
  if (strcmp(commandLine, "loop") != 0) return 3;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "startup probe";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "startup probe", "probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, showCommand);
  SetTimer(hwnd, 0, 60000, nullptr);  // the wait then has a timer ahead of it, as clockwin's has
  printf("ready\n");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  printf("done\n");
  return 0;
}
