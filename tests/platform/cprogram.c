/*
 * Runs a small window program whose state lives in a CPROGRAM owned by the caller. CProgram_Open
 * passes its address through window creation, MainProc stores it with the main window, and from
 * then on each message finds it there. CProgram_Loop then dispatches input until closing the
 * window posts the quit. The caller must hand over a zeroed structure, since handles, counters and
 * typed text are tested or extended without being set first, and must keep it alive as long as the
 * window.
 */
#include "cprogram.h"

#include <string.h>
#include <tchar.h>

static const TCHAR kClassName[] = TEXT("CProgram.Main");
/* The STATIC class's own procedure, saved when the label is subclassed; LabelProc passes each
   message on to it. */
static WNDPROC labelProc;

/* The main window's state; its child, of the same class, has none. */
static CPROGRAM* Program(HWND hwnd) { return (CPROGRAM*)GetWindowLongPtr(hwnd, GWLP_USERDATA); }

/* The label is subclassed to count its messages. */
static LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CPROGRAM* program = Program(GetParent(hwnd));
  if (program) ++program->labelMessages;
  return CallWindowProc(labelProc, hwnd, msg, wParam, lParam);
}

/* Where a child is in its parent's client area. */
static void Place(HWND parent, HWND child, RECT* rect) {
  POINT corner = {0, 0};
  GetWindowRect(child, rect);
  ClientToScreen(parent, &corner);
  rect->left -= corner.x;
  rect->right -= corner.x;
  rect->top -= corner.y;
  rect->bottom -= corner.y;
}

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CPROGRAM* program;
  /* WM_NCCREATE comes before WM_CREATE, so the state is in place when the children are made.
     Messages that come earlier find none and get the default handling, as do those of the child,
     which is created with a null parameter. */
  if (msg == WM_NCCREATE) {
    CREATESTRUCT* create = (CREATESTRUCT*)lParam;
    SetWindowLongPtr(hwnd, GWLP_USERDATA, (LONG_PTR)create->lpCreateParams);
  }
  program = Program(hwnd);
  if (!program) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      program->main = hwnd;
      program->child = CreateWindowEx(0, kClassName, TEXT("child"), WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10,
                                      hwnd, (HMENU)1, NULL, NULL);
      program->label = CreateWindow(TEXT("STATIC"), TEXT("label"), WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd,
                                    (HMENU)2, NULL, NULL);
      /* Answering -1 to WM_CREATE makes the creation fail, so CProgram_Open returns NULL. */
      if (!program->child || !program->label) return -1;
      labelProc = (WNDPROC)SetWindowLongPtr(program->label, GWLP_WNDPROC, (LONG_PTR)LabelProc);
      return 0;
    case WM_SIZE:
      /* The label is created last, so once it is set the child exists too. */
      if (program->label) {
        int width = LOWORD(lParam), height = HIWORD(lParam);
        MoveWindow(program->child, 0, 0, width, height / 2, TRUE);
        /* The label takes the odd pixel: a height of 273 gives the child 136 and the label 137,
           with no gap at the bottom. */
        MoveWindow(program->label, 0, height / 2, width, height - height / 2, TRUE);
        Place(hwnd, program->child, &program->childRect);
        Place(hwnd, program->label, &program->labelRect);
      }
      return 0;
    case WM_KEYDOWN:
      ++program->keys;
      return 0;
    case WM_CHAR: {
      size_t length = _tcslen(program->typed);
      /* Keeps the last element free: of 16, at most 15 are filled, and the zero after them ends
         the string. */
      if (length + 1 < sizeof program->typed / sizeof program->typed[0]) program->typed[length] = (TCHAR)wParam;
      return 0;
    }
    /* A STATIC without SS_NOTIFY is transparent to the mouse, so clicks on the label arrive here
       too. */
    case WM_LBUTTONDOWN:
      ++program->clicks;
      SetWindowText(program->label, _T("clicked"));
      return 0;
    case WM_DESTROY:
      /* The 3 travels as WM_QUIT's wParam and becomes the result of CProgram_Loop. */
      PostQuitMessage(3);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND CProgram_Open(CPROGRAM* program, int x, int y, int width, int height) {
  static ATOM registered;
  HWND hwnd;
  /* The class stays registered after the first call, and registering its name again would fail. */
  if (!registered) {
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    registered = RegisterClass(&wc);
    if (!registered) return NULL;
  }
  hwnd = CreateWindowEx(0, kClassName, TEXT("C program"), WS_OVERLAPPEDWINDOW, x, y, width, height, NULL, NULL,
                        GetModuleHandle(NULL), program);
  if (!hwnd) return NULL;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}

int CProgram_Loop(void) {
  MSG msg;
  BOOL got;
  while ((got = GetMessage(&msg, NULL, 0, 0)) != 0) {
    /* GetMessage returns -1 on an error, which as a nonzero value would otherwise keep the loop
       going with no valid message. */
    if (got == -1) return -1;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return (int)msg.wParam;
}
