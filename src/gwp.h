// The class registry and the shared window procedure: a window's class name
// finds its message map and default procedure.
#pragma once

#include <windows.h>

#include "msgmap.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GWP_CLASS {
  const char* tag;
  const char* className;  // the caller's string, not a copy
  MSGMAP* msgmap;
  WNDPROC defProc;
} GWP_CLASS;

LRESULT GWP_Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                     WNDPROC defProc);
// The trace of routed messages, off at first: while on (nonzero) and the log
// exists, GWP_Dispatch writes a "message" record before each handler runs
// and a "result" record after it returns. Returns the setting before.
int GWP_TraceMessages(int on);
// Registers the class with RegisterClassA and routes its windows through
// GWP_WndProc. A default procedure for Unicode windows (DefWindowProcW) is
// refused with a report, before anything changes: it would garble text.
int GWP_RegisterClass(const WNDCLASSA* description, MSGMAP* map, WNDPROC defProc);
// The same for a Unicode class (RegisterClassW, a WNDCLASSW): its windows get
// characters and text in Unicode. The registry keeps the name converted to
// the ANSI code page, as GetClassNameA reads it. DefWindowProcA is refused.
struct tagWNDCLASSW;
int GWP_RegisterClassW(const struct tagWNDCLASSW* description, MSGMAP* map, WNDPROC defProc);
int GWP_CompareClass(const void* a, const void* b);
LRESULT CALLBACK GWP_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The registry's entry for the window's class, valid until the next
// registration (which may move the registry).
GWP_CLASS* GWP_FindClass(HWND hwnd);
int GWP_GetClassName(HWND hwnd, char* buffer);  // buffer of 256 bytes

#ifdef __cplusplus
}
#endif
