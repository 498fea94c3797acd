// blankwin: one empty top-level window with a dark-grey client area. Its class
// is registered through the class registry, so every message of the window
// passes through the shared window procedure, which finds the map by the
// window's class name; the map holds WM_DESTROY alone.
#include <windows.h>
#include <stdio.h>

#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "zerobytes.h"

// Class name and title. The registry keeps this pointer for good.
static const char S_ModuleName[] = SOURCE_PATH;

static int S_Init(HINSTANCE instance);
static HWND S_CreateWindow(HINSTANCE instance, int showCommand);
static int S_Loop(void);
static void S_Fini(void);
static LRESULT CALLBACK S_OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  if (S_Init(instance) != 0) {
    printf("\n%s:%d: S_Init failed", SOURCE_PATH, __LINE__);
    return 1;
  }
  if (S_CreateWindow(instance, showCommand) == NULL) {
    printf("\n%s:%d: S_CreateWindow failed", SOURCE_PATH, __LINE__);
    S_Fini();
    return 1;
  }
  if (S_Loop() != 0) {
    printf("\n%s:%d: S_Loop failed", SOURCE_PATH, __LINE__);
    S_Fini();
    return 1;
  }
  S_Fini();
  return 0;
}

static int S_Init(HINSTANCE instance) {
  setvbuf(stdout, NULL, _IONBF, 0);

  // No class style, extra bytes, icon or menu: those stay zero.
  WNDCLASSA wc;
  ZeroBytes(&wc, sizeof wc);
  wc.lpfnWndProc = GWP_WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(DKGRAY_BRUSH);
  wc.lpszClassName = S_ModuleName;

  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_DESTROY, S_OnDestroy, map);

  if (GWP_RegisterClass(&wc, map, DefWindowProcA) == 0) {
    printf("\n%s:%d: GWP_RegisterClass failed", SOURCE_PATH, __LINE__);
    return 44;
  }
  return 0;
}

static HWND S_CreateWindow(HINSTANCE instance, int showCommand) {
  HWND hwnd = CreateWindowExA(0, S_ModuleName, S_ModuleName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
  if (hwnd != NULL) {
    ShowWindow(hwnd, showCommand);
  } else {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
  }
  return hwnd;
}

// GetMessageA's -1 is a failed fetch, not a message: it ends the loop with a
// nonzero status rather than being dispatched.
static int S_Loop(void) {
  int status = 0;
  MSG msg;
  while (status == 0) {
    BOOL got = GetMessageA(&msg, NULL, 0, 0);
    if (got == 0) break;  // WM_QUIT
    if (got == -1) {
      status = 1;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return status;
}

static void S_Fini(void) {}

static LRESULT CALLBACK S_OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
