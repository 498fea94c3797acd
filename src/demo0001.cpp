// clockwin: one top-level window with two labels, the local date and time
// above and the number of refreshes below, refreshed by a timer every 2997 ms.
// The class's own window procedure dispatches through the program's message
// map; each window's state hangs on it as a window property.
#include <windows.h>
#include <stdio.h>
#include <time.h>

#include "appinstance.h"
#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "xmalloc.h"
#include "zerobytes.h"

typedef struct CLOCK_STATE {
  HWND timeLabel;
  HWND countLabel;
  DWORD ticks;  // refreshes so far; wraps to 0 after 4294967295
} CLOCK_STATE;

// Class name, title and the name of the property that holds the state.
static const char S_ClassName[] = SOURCE_PATH;
static MSGMAP* S_MsgMap;

static const UINT_PTR S_TimerId = 0;
static const UINT S_TimerPeriod = 2997;  // ms, not 3000

static int S_Init(HINSTANCE instance);
static HWND S_CreateWindow(int showCommand);
static int S_Loop(void);
static void S_Fini(void);
static LRESULT CALLBACK S_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
static CLOCK_STATE* S_GetState(HWND hwnd);
static HWND S_CreateLabel(HWND parent, const char* text);
static LRESULT CALLBACK S_OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
static LRESULT CALLBACK S_OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
static LRESULT CALLBACK S_OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
static LRESULT CALLBACK S_OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  LOG_Note(SOURCE_PATH, __LINE__, "WinMain");
  if (S_Init(instance) != 0) {
    printf("\n%s:%d: S_Init failed", SOURCE_PATH, __LINE__);
    return 1;
  }
  LOG_Note(SOURCE_PATH, __LINE__, "WinMain");
  HWND hwnd = S_CreateWindow(showCommand);
  LOG_Note(SOURCE_PATH, __LINE__, "WinMain");
  if (hwnd == NULL) {
    printf("\n%s:%d: S_CreateWindow failed", SOURCE_PATH, __LINE__);
    S_Fini();
    return 1;
  }
  LOG_Note(SOURCE_PATH, __LINE__, "WinMain");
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
  SetAppInstance(instance);

  // No class style, extra bytes, icon or menu: those stay zero.
  WNDCLASSA wc;
  ZeroBytes(&wc, sizeof wc);
  wc.lpfnWndProc = S_WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = S_ClassName;

  S_MsgMap = MSGMAP_New();
  MSGMAP_Add(WM_CREATE, S_OnCreate, S_MsgMap);
  MSGMAP_Add(WM_DESTROY, S_OnDestroy, S_MsgMap);
  MSGMAP_Add(WM_SIZE, S_OnSize, S_MsgMap);
  MSGMAP_Add(WM_TIMER, S_OnTimer, S_MsgMap);

  if (RegisterClassA(&wc) == 0) {
    printf("\n%s:%d: RegisterClass failed", SOURCE_PATH, __LINE__);
    return 44;
  }
  return 0;
}

static HWND S_CreateWindow(int showCommand) {
  LOG_Entry(SOURCE_PATH, __LINE__, "S_CreateWindow");
  HWND hwnd = CreateWindowExA(0, S_ClassName, S_ClassName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                              GetAppInstance(), NULL);
  if (hwnd != NULL) {
    LOG_Note(SOURCE_PATH, __LINE__, "S_CreateWindow");
    ShowWindow(hwnd, showCommand);
  } else {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
  }
  LOG_Exit(SOURCE_PATH, __LINE__, "S_CreateWindow");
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

static LRESULT CALLBACK S_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return GWP_Dispatch(hwnd, msg, wParam, lParam, S_MsgMap, DefWindowProcA);
}

static CLOCK_STATE* S_GetState(HWND hwnd) { return (CLOCK_STATE*)GetPropA(hwnd, S_ClassName); }

// Both labels start at the same place; the first WM_SIZE lays them out.
static HWND S_CreateLabel(HWND parent, const char* text) {
  return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, parent, NULL,
                         GetAppInstance(), NULL);
}

static LRESULT CALLBACK S_OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DefWindowProcA(hwnd, msg, wParam, lParam);

  CLOCK_STATE* state = (CLOCK_STATE*)xmalloc(sizeof(CLOCK_STATE));
  SetPropA(hwnd, S_ClassName, state);
  ZeroBytes(state, sizeof(CLOCK_STATE));

  // 3, not -1: the window is created all the same, without the missing label
  // and without a timer.
  state->timeLabel = S_CreateLabel(hwnd, "time goes here");
  if (state->timeLabel == NULL) {
    LOG_LastError("S_OnCreate", SOURCE_PATH, __LINE__);
    return 3;
  }
  state->countLabel = S_CreateLabel(hwnd, "count");
  if (state->countLabel == NULL) {
    LOG_LastError("S_OnCreate", SOURCE_PATH, __LINE__);
    return 3;
  }

  SetTimer(hwnd, S_TimerId, S_TimerPeriod, NULL);
  return 0;
}

static LRESULT CALLBACK S_OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CLOCK_STATE* state = S_GetState(hwnd);
  if (state != NULL) {
    SetPropA(hwnd, S_ClassName, NULL);
    KillTimer(hwnd, S_TimerId);
    state = (CLOCK_STATE*)xrelease(state);
  }
  PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The labels share the client area, upper and lower half; with an odd height
// the last row stays uncovered. The size carried by the message is not used.
static LRESULT CALLBACK S_OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CLOCK_STATE* state = S_GetState(hwnd);
  if (state != NULL) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    LONG width = client.right - client.left;
    LONG half = (client.bottom - client.top) / 2;
    SetWindowPos(state->timeLabel, HWND_TOP, client.left, client.top, width, half, 0);
    SetWindowPos(state->countLabel, HWND_TOP, client.left, client.top + half, width, half, 0);
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Every WM_TIMER refreshes both labels; its timer identifier is not looked at.
static LRESULT CALLBACK S_OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
  CLOCK_STATE* state = r == 0 ? S_GetState(hwnd) : NULL;
  if (state != NULL) {
    char text[100];
    time_t now = time(NULL);
    struct tm* local = localtime(&now);
    // strftime leaves its buffer undefined when the text does not fit, and only
    // the zone name can make it that long: it goes in apart, cut to the room left.
    char zone[256];
    if (strftime(zone, sizeof zone, "%Z", local) == 0) zone[0] = '\0';
    size_t used = strftime(text, sizeof text, "%Y %B %d T %H:%M:%S ", local);
    snprintf(text + used, sizeof text - used, "%s", zone);
    SetWindowTextA(state->timeLabel, text);

    state->ticks += 1;
    snprintf(text, sizeof text, "%lu", (unsigned long)state->ticks);
    SetWindowTextA(state->countLabel, text);
  }
  return r;
}
