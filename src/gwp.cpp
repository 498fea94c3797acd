// The class registry and the shared window procedure: GWP_WndProc finds a
// window's message map by its class name, with a binary search of the
// registry, which is kept sorted by class name. A window's class never
// changes while it lives, so each thread keeps what it found for a window
// until the window's last message.
#include "gwp.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "atomics.h"
#include "gwpwide.h"
#include "log.h"
#include "msgmapsearch.h"
#include "xmalloc.h"

static const char gwpTag[] = "GWP_CLASS";

// The registry: read under the shared lock, replaced whole under the
// exclusive one, so that a thread may search it while another registers.
static SRWLOCK registryLock = SRWLOCK_INIT;
static UINT classCount;
static GWP_CLASS* classes;

static volatile LONG traceMessages;

// Thread-local slots, taken once for the process: how many traced routings
// run on the thread, and the thread's windows with what routes them.
static volatile LONG depthSlot = (LONG)TLS_OUT_OF_INDEXES;
static volatile LONG windowSlot = (LONG)TLS_OUT_OF_INDEXES;

// Kept off the way of a message, which only reads the slot's index.
#if defined(__GNUC__)
#define GWP_COLD __attribute__((noinline))
#else
#define GWP_COLD
#endif

GWP_COLD static DWORD TakeSlot(volatile LONG* slot) {
  DWORD lastError = GetLastError();
  DWORD mine = TlsAlloc();
  if (mine != TLS_OUT_OF_INDEXES) {
    const DWORD before = (DWORD)ATOMIC_CompareExchange(slot, (LONG)mine, (LONG)TLS_OUT_OF_INDEXES);
    if (before != TLS_OUT_OF_INDEXES) {
      TlsFree(mine);
      mine = before;
    }
  }
  SetLastError(lastError);
  return mine;
}

static DWORD SlotOf(volatile LONG* slot) {
  DWORD index = (DWORD)ATOMIC_Load(slot);
  return index != TLS_OUT_OF_INDEXES ? index : TakeSlot(slot);
}

// TlsGetValue clears the last error, which belongs to the caller here; one
// that is clear already needs no putting back (a call saved per message).
static void* SlotValueAt(DWORD index) {
  DWORD lastError = GetLastError();
  void* value = TlsGetValue(index);
  if (lastError != ERROR_SUCCESS) SetLastError(lastError);
  return value;
}

static void* SlotValue(volatile LONG* slot) { return SlotValueAt(SlotOf(slot)); }

// The windows a thread has routed, by handle: a small table with room for
// kWindows, kept from a window's first routed message to its WM_NCDESTROY.
// Windows beyond that share places and are looked up again now and then.
enum { kWindows = 64 };
struct Routed {
  HWND hwnd;
  MSGMAP* map;
  WNDPROC defProc;
};
struct ThreadWindows {
  UINT count;
  Routed at[kWindows];
};

static UINT PlaceOf(HWND hwnd) {
  uintptr_t h = (uintptr_t)hwnd;
  return (UINT)((h ^ (h >> 7) ^ (h >> 16)) % kWindows);
}

// Takes no slot: none taken yet means no window known yet.
static const Routed* Known(HWND hwnd) {
  const DWORD index = (DWORD)ATOMIC_Load(&windowSlot);
  if (index == TLS_OUT_OF_INDEXES) return NULL;
  const ThreadWindows* windows = (const ThreadWindows*)SlotValueAt(index);
  if (!windows) return NULL;
  const Routed* place = &windows->at[PlaceOf(hwnd)];
  return place->hwnd == hwnd ? place : NULL;
}

static void Remember(HWND hwnd, MSGMAP* map, WNDPROC defProc) {
  ThreadWindows* windows = (ThreadWindows*)SlotValue(&windowSlot);
  if (!windows) {
    windows = (ThreadWindows*)calloc(1, sizeof(ThreadWindows));
    if (!windows || !TlsSetValue(SlotOf(&windowSlot), windows)) {
      free(windows);
      return;  // routed all the same, found again at the next message
    }
  }
  Routed* place = &windows->at[PlaceOf(hwnd)];
  if (!place->hwnd) windows->count++;
  place->hwnd = hwnd;
  place->map = map;
  place->defProc = defProc;
}

// The window's last message: its handle may name another window later. The
// table goes with the thread's last window.
static void Forget(HWND hwnd) {
  ThreadWindows* windows = (ThreadWindows*)SlotValue(&windowSlot);
  if (!windows) return;
  Routed* place = &windows->at[PlaceOf(hwnd)];
  if (place->hwnd != hwnd) return;
  place->hwnd = NULL;
  if (--windows->count > 0) return;
  TlsSetValue(SlotOf(&windowSlot), NULL);
  free(windows);
}

// MSGMAP_Find reports the map missing or without entries.
GWP_COLD static LRESULT Unmapped(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                                 WNDPROC defProc) {
  MSGMAP_Find(msg, map);
  return defProc ? defProc(hwnd, msg, wParam, lParam) : 0;
}

// No call before the handler's, which it jumps to: the way of a message
// saves no registers (on the host, where the last error and the thread's
// slots are no calls either).
static inline LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                               WNDPROC defProc) {
  if (!map || !map->entries) return Unmapped(hwnd, msg, wParam, lParam, map, defProc);
  WNDPROC handler = MSGMAP_Search(msg, map);
  if (!handler) handler = defProc;
  return handler ? handler(hwnd, msg, wParam, lParam) : 0;
}

// The message record goes out before the handler runs, so a handler that
// crashes or never returns still leaves it in the log. A message whose
// record was not written (no log at that moment) writes no result either,
// and does not count in the depth of what it leads to: the depth counts the
// traced messages around a record, as the log shows them.
GWP_COLD static LRESULT TraceDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                                      WNDPROC defProc) {
  DWORD lastError = GetLastError();
  const DWORD slot = SlotOf(&depthSlot);
  const int depth = (int)(intptr_t)TlsGetValue(slot);
  SetLastError(lastError);
  const int traced = LOG_RoutedMessage(SOURCE_PATH, __LINE__, depth, hwnd, msg, wParam, lParam);
  WNDPROC handler = MSGMAP_Find(msg, map);
  const char* answer = handler ? "map" : defProc ? "default" : "none";
  if (!handler) handler = defProc;
  if (!traced) return handler ? handler(hwnd, msg, wParam, lParam) : 0;
  LRESULT result = 0;
  unsigned long long elapsed = 0;
  if (handler) {
    // Raised for the default procedure too: what it sends is nested.
    TlsSetValue(slot, (void*)(intptr_t)(depth + 1));
    const unsigned long long start = LOG_Microseconds();
    result = handler(hwnd, msg, wParam, lParam);
    elapsed = LOG_Microseconds() - start;
    lastError = GetLastError();
    TlsSetValue(slot, (void*)(intptr_t)depth);
    SetLastError(lastError);
  }
  LOG_RoutedResult(SOURCE_PATH, __LINE__, depth, hwnd, msg, answer, result, elapsed);
  return result;
}

LRESULT GWP_Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, MSGMAP* map,
                     WNDPROC defProc) {
  // While the log is not there, a traced message costs the look at the tick.
  if (ATOMIC_Load(&traceMessages) && LOG_TraceLogThere()) return TraceDispatch(hwnd, msg, wParam, lParam, map, defProc);
  return Dispatch(hwnd, msg, wParam, lParam, map, defProc);
}

int GWP_TraceMessages(int on) {
  // Turned on or off, the log is looked for afresh at the next record.
  LOG_EndTraceRecords();
  return ATOMIC_Exchange(&traceMessages, on != 0);
}

// Registrations one at a time; a section may be entered again by the thread
// that holds it (a handler run while a report's box is up may register).
static CRITICAL_SECTION registration;
static volatile LONG registrationReady;  // 0, 1 being made, 2 made

static void EnterRegistration(void) {
  if (ATOMIC_CompareExchange(&registrationReady, 1, 0) == 0) {
    InitializeCriticalSection(&registration);
    ATOMIC_Store(&registrationReady, 2);
  }
  while (ATOMIC_Load(&registrationReady) != 2) Sleep(0);
  EnterCriticalSection(&registration);
}

static ATOM RegisterAnsi(const void* description) { return RegisterClassA((const WNDCLASSA*)description); }

int GWP_RegisterClass(const WNDCLASSA* description, MSGMAP* map, WNDPROC defProc) {
  // A default procedure for Unicode windows would garble an ANSI window's
  // text: refused before anything changes.
  if (GWP_WideDefault(defProc)) {
    LOG_SystemError(ERROR_INVALID_PARAMETER, "GWP_RegisterClass", SOURCE_PATH, __LINE__);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return GWP_AddClass(description->lpszClassName, map, defProc, RegisterAnsi, description);
}

int GWP_AddClass(const char* className, MSGMAP* map, WNDPROC defProc, ATOM (*registerClass)(const void*),
                 const void* description) {
  EnterRegistration();
  // As in MSGMAP_Add, a size past an int asks for more than any heap has.
  // The registry grows into a new array, which replaces the old one only
  // once Windows has taken the class: a refused name (one registered
  // already) must not take over the routing of the class that has it, and
  // the old array serves the threads that search it meanwhile.
  UINT count = classCount + 1;
  int size = count <= INT_MAX / sizeof(GWP_CLASS) ? (int)(count * sizeof(GWP_CLASS)) : -1;
  GWP_CLASS* grown = (GWP_CLASS*)xrealloc(NULL, size);
  if (classCount) memcpy(grown, classes, classCount * sizeof(GWP_CLASS));
  GWP_CLASS* entry = &grown[classCount];
  entry->tag = gwpTag;
  entry->className = className;
  entry->msgmap = map;
  entry->defProc = defProc;

  ATOM atom = registerClass(description);
  DWORD lastError = GetLastError();
  // A refused entry stays past the end of the array, uncounted, as the
  // array held it when the class was refused.
  if (atom) qsort(grown, count, sizeof(GWP_CLASS), GWP_CompareClass);
  AcquireSRWLockExclusive(&registryLock);
  GWP_CLASS* old = classes;
  classes = grown;
  if (atom) classCount = count;
  ReleaseSRWLockExclusive(&registryLock);
  free(old);
  LeaveCriticalSection(&registration);
  if (atom == 0) {
    SetLastError(lastError);
    LOG_LastError("RegisterClass", SOURCE_PATH, __LINE__);
    return 0;
  }
  return atom;
}

int GWP_CompareClass(const void* a, const void* b) {
  // strcmp compares bytes as unsigned values, so upper case sorts first.
  return strcmp(((const GWP_CLASS*)a)->className, ((const GWP_CLASS*)b)->className);
}

// The registry's entry for the class name, copied while the registry
// cannot move.
static bool Lookup(const char* className, MSGMAP** map, WNDPROC* defProc) {
  GWP_CLASS key = {};
  key.className = className;
  AcquireSRWLockShared(&registryLock);
  const GWP_CLASS* entry =
      classCount ? (const GWP_CLASS*)bsearch(&key, classes, classCount, sizeof(GWP_CLASS), GWP_CompareClass) : NULL;
  if (entry) {
    *map = entry->msgmap;
    *defProc = entry->defProc;
  }
  ReleaseSRWLockShared(&registryLock);
  return entry != NULL;
}

// A window's first messages (a handle seen before may be another window's
// now), its last, and those of a window the thread does not know yet: apart
// from the way of every other message, which stays short.
GWP_COLD static LRESULT RouteAfresh(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Routed* known) {
  MSGMAP* map;
  WNDPROC defProc;
  if (known && msg == WM_NCDESTROY) {
    map = known->map;
    defProc = known->defProc;
  } else {
    if (known) Forget(hwnd);
    char className[256];
    if (GWP_GetClassName(hwnd, className) != 0) return 3;
    if (!Lookup(className, &map, &defProc)) return 3;
    Remember(hwnd, map, defProc);
  }
  const LRESULT result = GWP_Dispatch(hwnd, msg, wParam, lParam, map, defProc);
  if (msg == WM_NCDESTROY) Forget(hwnd);
  return result;
}

// Out of the way of untraced messages: the trace looks at the tick and writes.
GWP_COLD static LRESULT RouteTraced(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Routed* known) {
  return GWP_Dispatch(hwnd, msg, wParam, lParam, known->map, known->defProc);
}

LRESULT CALLBACK GWP_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Routed* known = Known(hwnd);
  if (!known || msg == WM_GETMINMAXINFO || msg == WM_NCCREATE || msg == WM_NCDESTROY)
    return RouteAfresh(hwnd, msg, wParam, lParam, known);
  if (ATOMIC_Load(&traceMessages)) return RouteTraced(hwnd, msg, wParam, lParam, known);
  return Dispatch(hwnd, msg, wParam, lParam, known->map, known->defProc);
}

GWP_CLASS* GWP_FindClass(HWND hwnd) {
  char className[256];
  if (GWP_GetClassName(hwnd, className) != 0) return NULL;
  GWP_CLASS key = {};
  key.className = className;
  AcquireSRWLockShared(&registryLock);
  GWP_CLASS* entry =
      classCount ? (GWP_CLASS*)bsearch(&key, classes, classCount, sizeof(GWP_CLASS), GWP_CompareClass) : NULL;
  ReleaseSRWLockShared(&registryLock);
  return entry;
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
