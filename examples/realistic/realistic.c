/* A program as people write them against the Windows API: a main window
   whose keys are typed into a label above a canvas that takes mouse clicks,
   both laid out with MoveWindow; the label is a STATIC subclassed so that a
   click on it clears what was typed; and on a second UI thread, with a window
   and a message loop of its own, a status window that counts what was typed.
   Every message routed through the library, on either thread, is traced. */
#include <windows.h>
#include <stdio.h>

#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "zerobytes.h"

#define LABEL_HEIGHT 24
#define WM_TYPED (WM_APP + 1) /* to the status window: wParam is the count typed */

static const char kMainClass[] = "realistic";
static const char kCanvasClass[] = "realistic canvas";
static const char kStatusClass[] = "realistic status";

static char typed[64]; /* what the label shows */
static int typedLength;
static HWND label, canvas;
static WNDPROC staticProc; /* the label's own procedure, before the subclass */
static MSGMAP* labelMap;
static POINT mark = {-1, -1}; /* where the canvas was last clicked */

static void ShowTyped(void) {
  HWND status = FindWindowA(kStatusClass, NULL);
  typed[typedLength] = '\0';
  SetWindowTextA(label, typed);
  if (status) PostMessageA(status, WM_TYPED, (WPARAM)typedLength, 0);
}

/* The label: its messages go through the library, which traces them, with
   the STATIC's own procedure as the default. */
static LRESULT CALLBACK StaticDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(staticProc, hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return GWP_Dispatch(hwnd, msg, wParam, lParam, labelMap, StaticDefault);
}

static LRESULT CALLBACK OnLabelClick(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)hwnd, (void)msg, (void)wParam, (void)lParam;
  typedLength = 0;
  ShowTyped();
  return 0;
}

/* The main window. */
static LRESULT CALLBACK OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HINSTANCE instance = ((CREATESTRUCTA*)lParam)->hInstance;
  label = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, hwnd,
                          (HMENU)1, instance, NULL);
  canvas = CreateWindowExA(0, kCanvasClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, (HMENU)2,
                           instance, NULL);
  if (!label || !canvas) {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
    return -1;
  }
  staticProc = (WNDPROC)SetWindowLongPtrA(label, GWLP_WNDPROC, (LONG_PTR)LabelProc);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  int width = LOWORD(lParam), height = HIWORD(lParam);
  (void)hwnd, (void)msg, (void)wParam;
  MoveWindow(label, 0, 0, width, LABEL_HEIGHT, TRUE);
  MoveWindow(canvas, 0, LABEL_HEIGHT, width, height > LABEL_HEIGHT ? height - LABEL_HEIGHT : 0, TRUE);
  return 0;
}

static LRESULT CALLBACK OnChar(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)hwnd, (void)msg, (void)lParam;
  if (wParam == '\b' && typedLength > 0) {
    --typedLength;
  } else if (wParam >= ' ' && wParam < 0x7F && typedLength < (int)sizeof typed - 1) {
    typed[typedLength++] = (char)wParam;
  } else {
    return 0;
  }
  ShowTyped();
  return 0;
}

static LRESULT CALLBACK OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (wParam != VK_ESCAPE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  typedLength = 0;
  ShowTyped();
  return 0;
}

/* The status window goes first, and its thread with it: the send returns
   once that thread has destroyed it. */
static LRESULT CALLBACK OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND status = FindWindowA(kStatusClass, NULL);
  if (status) SendMessageA(status, WM_CLOSE, 0, 0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

/* The canvas: a mark where it was clicked, dragged with the button down. */
static LRESULT CALLBACK OnCanvasButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEMOVE && !(wParam & MK_LBUTTON)) return 0;
  mark.x = (short)LOWORD(lParam);
  mark.y = (short)HIWORD(lParam);
  InvalidateRect(hwnd, NULL, TRUE);
  return 0;
}

static LRESULT CALLBACK OnCanvasPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  (void)msg, (void)wParam, (void)lParam;
  if (mark.x >= 0) TextOutA(hdc, mark.x, mark.y, "x", 1);
  EndPaint(hwnd, &ps);
  return 0;
}

/* The status window, on a thread of its own. */
static LRESULT CALLBACK OnTyped(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  char text[32];
  (void)msg, (void)lParam;
  snprintf(text, sizeof text, "%u typed", (unsigned)wParam);
  SetWindowTextA(hwnd, text);
  return 0;
}

static LRESULT CALLBACK OnStatusDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostQuitMessage(0); /* ends this thread's loop only */
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static DWORD WINAPI StatusThread(LPVOID instance) {
  MSG msg;
  HWND status = CreateWindowExA(WS_EX_TOOLWINDOW, kStatusClass, "0 typed", WS_POPUP | WS_CAPTION,
                                600, 40, 240, 100, NULL, NULL, (HINSTANCE)instance, NULL);
  if (!status) {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
    return 1;
  }
  ShowWindow(status, SW_SHOWNOACTIVATE); /* the main window keeps the focus */
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

static int Register(HINSTANCE instance, const char* name, MSGMAP* map, HBRUSH background) {
  WNDCLASSA wc;
  ZeroBytes(&wc, sizeof wc);
  wc.lpfnWndProc = GWP_WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, MAKEINTRESOURCEA(32512)); /* IDC_ARROW, which UNICODE makes wide */
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return GWP_RegisterClass(&wc, map, DefWindowProcA);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  MSGMAP *mainMap, *canvasMap, *statusMap;
  HWND hwnd;
  HANDLE thread;
  MSG msg;
  (void)previous, (void)commandLine;
  GWP_TraceMessages(1); /* before the first window, so that its creation is traced too */

  mainMap = MSGMAP_New();
  MSGMAP_Add(WM_CREATE, OnCreate, mainMap);
  MSGMAP_Add(WM_SIZE, OnSize, mainMap);
  MSGMAP_Add(WM_KEYDOWN, OnKeyDown, mainMap);
  MSGMAP_Add(WM_CHAR, OnChar, mainMap);
  MSGMAP_Add(WM_CLOSE, OnClose, mainMap);
  MSGMAP_Add(WM_DESTROY, OnDestroy, mainMap);
  canvasMap = MSGMAP_New();
  MSGMAP_Add(WM_LBUTTONDOWN, OnCanvasButton, canvasMap);
  MSGMAP_Add(WM_MOUSEMOVE, OnCanvasButton, canvasMap);
  MSGMAP_Add(WM_PAINT, OnCanvasPaint, canvasMap);
  statusMap = MSGMAP_New();
  MSGMAP_Add(WM_TYPED, OnTyped, statusMap);
  MSGMAP_Add(WM_DESTROY, OnStatusDestroy, statusMap);
  labelMap = MSGMAP_New();
  MSGMAP_Add(WM_LBUTTONDOWN, OnLabelClick, labelMap);
  /* Every class before the second thread starts: the registry is not
     shared between threads that change it. */
  if (!Register(instance, kMainClass, mainMap, (HBRUSH)GetStockObject(WHITE_BRUSH)) ||
      !Register(instance, kCanvasClass, canvasMap, (HBRUSH)GetStockObject(LTGRAY_BRUSH)) ||
      !Register(instance, kStatusClass, statusMap, (HBRUSH)GetStockObject(WHITE_BRUSH)))
    return 1;

  hwnd = CreateWindowExA(0, kMainClass, "realistic", WS_OVERLAPPEDWINDOW, 20, 20, 400, 300, NULL,
                         NULL, instance, NULL);
  if (!hwnd) {
    LOG_LastError("CreateWindow", SOURCE_PATH, __LINE__);
    return 1;
  }
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);

  thread = CreateThread(NULL, 0, StatusThread, instance, 0, NULL);
  if (!thread) {
    LOG_LastError("CreateThread", SOURCE_PATH, __LINE__);
    DestroyWindow(hwnd);
    return 1;
  }
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return (int)msg.wParam;
}
