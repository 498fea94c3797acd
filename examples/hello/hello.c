/* hello.cpp's twin in C: the smallest windowed program on the library, one
   class registered through the class registry, and in its message map a
   greeting painted into the window and the end of the program when the
   window goes. */
#include <windows.h>

#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "zerobytes.h"

static LRESULT CALLBACK OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PAINTSTRUCT ps;
  HDC hdc;
  (void)msg, (void)wParam, (void)lParam;
  hdc = BeginPaint(hwnd, &ps);
  TextOutA(hdc, 10, 10, "Hello, world", 12);
  EndPaint(hwnd, &ps);
  return 0;
}

static LRESULT CALLBACK OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  MSGMAP* map;
  WNDCLASSA wc;
  HWND hwnd;
  MSG msg;
  (void)previous, (void)commandLine;
  LOG_Note(SOURCE_PATH, __LINE__, "WinMain");
  map = MSGMAP_New();
  MSGMAP_Add(WM_PAINT, OnPaint, map);
  MSGMAP_Add(WM_DESTROY, OnDestroy, map);

  ZeroBytes(&wc, sizeof wc);
  wc.lpfnWndProc = GWP_WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, MAKEINTRESOURCEA(32512)); /* IDC_ARROW, which UNICODE makes wide */
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "hello";
  if (!GWP_RegisterClass(&wc, map, DefWindowProcA)) return 1;

  hwnd = CreateWindowExA(0, "hello", "hello", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
  if (!hwnd) {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
    return 1;
  }
  ShowWindow(hwnd, show);

  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
