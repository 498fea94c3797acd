// The class registry and the shared window procedure: GWP_WndProc finds a
// window's message map by its class name, with a binary search of the
// registry, which is kept sorted by class name.
#include "gwp.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "log.h"
#include "xmalloc.h"

static const char gwpTag[] = "GWP_CLASS";
static UINT classCount;
static GWP_CLASS* classes;
static int traceMessages;
static int traceDepth;  // traced routings running on the process's one thread

// The message record goes out before the handler runs, so a handler that
// crashes or never returns still leaves it in the log.
static LRESULT TraceDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                             WNDPROC defProc) {
  int depth = traceDepth;
  LOG_RoutedMessage(SOURCE_PATH, __LINE__, depth, hwnd, msg, wParam, lParam);
  WNDPROC handler = MSGMAP_Find(msg, map);
  const char* answer = handler ? "map" : defProc ? "default" : "none";
  if (!handler) handler = defProc;
  LRESULT result = 0;
  if (handler) {
    traceDepth = depth + 1;
    result = handler(hwnd, msg, wParam, lParam);
    traceDepth = depth;
  }
  LOG_RoutedResult(SOURCE_PATH, __LINE__, depth, hwnd, msg, answer, result);
  return result;
}

LRESULT GWP_Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                     WNDPROC defProc) {
  if (traceMessages) return TraceDispatch(hwnd, msg, wParam, lParam, map, defProc);
  WNDPROC handler = MSGMAP_Find(msg, map);
  if (!handler) handler = defProc;
  if (!handler) return 0;
  return handler(hwnd, msg, wParam, lParam);
}

int GWP_TraceMessages(int on) {
  int was = traceMessages;
  traceMessages = on != 0;
  return was;
}

int GWP_RegisterClass(const WNDCLASSA* description, MSGMAP* map, WNDPROC defProc) {
  // As in MSGMAP_Add, the registry stays whole until the new array is there.
  // As there too, a size past an int asks for more than any heap has. The
  // new entry counts only once Windows has taken the class: a refused name
  // (one registered already) must not take over the routing of the class
  // that has it, not even while the report's box is up.
  UINT count = classCount + 1;
  int size = count <= INT_MAX / sizeof(GWP_CLASS) ? (int)(count * sizeof(GWP_CLASS)) : -1;
  GWP_CLASS* grown = (GWP_CLASS*)xrealloc(classes, size);
  GWP_CLASS* entry = &grown[classCount];
  entry->tag = gwpTag;
  entry->className = description->lpszClassName;
  entry->msgmap = map;
  entry->defProc = defProc;
  classes = grown;

  ATOM atom = RegisterClassA(description);
  if (atom == 0) {
    LOG_LastError("RegisterClass", SOURCE_PATH, __LINE__);
    return 0;
  }
  classCount++;
  qsort(classes, classCount, sizeof(GWP_CLASS), GWP_CompareClass);
  return atom;
}

int GWP_CompareClass(const void* a, const void* b) {
  // strcmp compares bytes as unsigned values, so upper case sorts first.
  return strcmp(((const GWP_CLASS*)a)->className, ((const GWP_CLASS*)b)->className);
}

LRESULT CALLBACK GWP_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GWP_CLASS* entry = GWP_FindClass(hwnd);
  if (!entry) return 3;
  // The handler may register classes and move the registry: read the entry
  // now and not again.
  MSGMAP* map = entry->msgmap;
  WNDPROC defProc = entry->defProc;
  return GWP_Dispatch(hwnd, msg, wParam, lParam, map, defProc);
}

GWP_CLASS* GWP_FindClass(HWND hwnd) {
  char className[256];
  if (GWP_GetClassName(hwnd, className) != 0) return NULL;
  if (classCount == 0) return NULL;
  GWP_CLASS key = {};
  key.className = className;
  return (GWP_CLASS*)bsearch(&key, classes, classCount, sizeof(GWP_CLASS), GWP_CompareClass);
}

int GWP_GetClassName(HWND hwnd, char* buffer) {
  int n = GetClassNameA(hwnd, buffer, 256);
  if (n > 0 && n < 256) return 0;
  LOG_LastError("GetClassName", SOURCE_PATH, __LINE__);
  printf("\n%s:%d:", SOURCE_PATH, __LINE__);
  printf(" GetClassName returnd %d. ", n);
  printf(" Expected a positive number less than 256.");
  return 3;
}
