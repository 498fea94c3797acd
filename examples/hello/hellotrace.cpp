// hello with the trace of routed messages on: every message of its window
// goes to the log, from its creation on. The window retitles itself on each
// of three timer ticks and then closes, so a run ends on its own.
#include <stdio.h>
#include <windows.h>

#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "zerobytes.h"

static int ticks;

static LRESULT CALLBACK OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SetTimer(hwnd, 1, 100, NULL);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK OnTimer(HWND hwnd, UINT, WPARAM, LPARAM) {
  char title[32];
  snprintf(title, sizeof title, "hellotrace %d", ++ticks);
  SetWindowTextA(hwnd, title);  // WM_SETTEXT, routed while WM_TIMER is
  if (ticks == 3) PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return 0;
}

static LRESULT CALLBACK OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  KillTimer(hwnd, 1);
  PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  GWP_TraceMessages(1);  // before the window exists, so its creation is traced too
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_CREATE, OnCreate, map);
  MSGMAP_Add(WM_TIMER, OnTimer, map);
  MSGMAP_Add(WM_DESTROY, OnDestroy, map);

  WNDCLASSA wc;
  ZeroBytes(&wc, sizeof wc);
  wc.lpfnWndProc = GWP_WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, MAKEINTRESOURCEA(32512));  // IDC_ARROW, which UNICODE makes wide
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "hellotrace";
  if (!GWP_RegisterClass(&wc, map, DefWindowProcA)) return 1;

  HWND hwnd = CreateWindowExA(0, "hellotrace", "hellotrace", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 320, 200, NULL, NULL, instance, NULL);
  if (!hwnd) {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
    return 1;
  }
  ShowWindow(hwnd, show);

  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
