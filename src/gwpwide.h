// What the class registry shares with its Unicode half (gwpwide.cpp): the
// registration itself, and whether a procedure is the platform's default
// one for Unicode windows. Inside the library only.
#pragma once

#include "gwp.h"

// Adds an entry for `className` (a string that lives as long as the process)
// and registers the class with `registerClass(description)`; the entry
// counts only once the class is registered. The result as GWP_RegisterClass's.
int GWP_AddClass(const char* className, MSGMAP* map, WNDPROC defProc, ATOM (*registerClass)(const void*),
                 const void* description);

// Whether `proc` is DefWindowProcW: false where the platform has none.
bool GWP_WideDefault(WNDPROC proc);
