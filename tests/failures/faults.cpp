/*
 * Arms faults ahead of the code under test and lets them strike from below it. An arming function
 * leaves its fault in a global here, in a window hook or in the host layer, and the intercepted
 * call then finds it. Heap refusals pass through the malloc and realloc wrappers on both
 * platforms, while window refusals use a CBT hook on Windows and the host layer elsewhere. A fault
 * strikes the first call that matches, so arm it after any setup that makes the same call.
 */
#include "faults.h"

#include <stdio.h>
#include <stdlib.h>

#include "testkit.h"

#ifndef _WIN32
#include <fcntl.h>
#include <hostctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace failures {

namespace {

struct Refusal {
  bool armed;
  Request request;
  size_t size;
  DWORD code;
  DWORD thread;
} refusal;

DWORD ThisThread() {
#ifdef _WIN32
  return GetCurrentThreadId();
#else
  return 0;  // the host's children have one thread
#endif
}

}  // namespace

// A request that differs in kind, size or thread leaves the refusal armed: with 100 bytes armed, a
// request for 16 goes through and the next for 100 gets null.
bool Refuses(Request request, size_t size) {
  if (!refusal.armed || refusal.request != request || refusal.size != size || refusal.thread != ThisThread())
    return false;
  refusal.armed = false;
  SetLastError(refusal.code);
  return true;
}

void TakeClassName(const char* className) {
  WNDCLASSA description = testkit::Description(className, DefWindowProcA);
  if (RegisterClassA(&description) == 0) abort();
}

void RefuseRequest(Request request, size_t size, DWORD code) {
  refusal = {true, request, size, code, ThisThread()};
}

#ifdef _WIN32

namespace {

struct WindowRefusal {
  int skip;
  DWORD code;
} windowRefusal;

// A message box's own windows and the thread's input-method window are
// none of the program's.
bool Programs(const CBT_CREATEWNDA* creation) {
  const char* name = creation->lpcs->lpszClass;
  // A class given by atom has no high word and cannot be read as a string, so it is settled before
  // the name comparisons.
  if (HIWORD((DWORD_PTR)name) == 0) return true;
  HWND parent = creation->lpcs->hwndParent;
  char parentClass[16] = "";
  if (parent) GetClassNameA(parent, parentClass, sizeof parentClass);
  return lstrcmpiA(name, "#32770") != 0 && lstrcmpiA(name, "IME") != 0 && lstrcmpA(parentClass, "#32770") != 0;
}

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && windowRefusal.skip >= 0 && Programs((const CBT_CREATEWNDA*)lParam)) {
    // With skip 1, the first window finds 1 and passes, the second finds 0 and is refused, and the
    // -1 left behind keeps the test above false from then on.
    if (windowRefusal.skip-- == 0) {
      SetLastError(windowRefusal.code);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

[[noreturn]] void HostOnly(const char* what) {
  fprintf(stderr, "%s: the host layer's fault, not to be had here\n", what);
  abort();
}

}  // namespace

void RefuseWindow(int skip, DWORD code) {
  windowRefusal = {skip, code};
  SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId());
}

void FailFetch() { HostOnly("FailFetch"); }

void AnswerClassName(int, DWORD) { HostOnly("AnswerClassName"); }

void TakeStreams(int) { HostOnly("TakeStreams"); }

void GiveBackStreams() { HostOnly("GiveBackStreams"); }

#else

namespace {

struct ClassNameAnswer {
  bool armed;
  int n;
  DWORD code;
} classNameAnswer;

int taken[4096];
int takenCount;
rlimit files;

}  // namespace

void RefuseWindow(int skip, DWORD code) { HostCtl_Fail("CreateWindowExA", skip, 1, code); }

void FailFetch() { HostCtl_Fail("GetMessageA", 0, 1, ERROR_INVALID_PARAMETER); }

void AnswerClassName(int n, DWORD code) { classNameAnswer = {true, n, code}; }

// Lowers the soft limit to at most 64 first, so the loop soon runs out of descriptors, well inside
// the array.
void TakeStreams(int left) {
  getrlimit(RLIMIT_NOFILE, &files);
  rlimit few = files;
  few.rlim_cur = few.rlim_cur < 64 ? few.rlim_cur : 64;
  setrlimit(RLIMIT_NOFILE, &few);
  for (int fd; takenCount < 4096 && (fd = open("/dev/null", O_RDONLY)) >= 0;) taken[takenCount++] = fd;
  for (; left > 0 && takenCount > 0; --left) close(taken[--takenCount]);
}

void GiveBackStreams() {
  while (takenCount > 0) close(taken[--takenCount]);
  // Puts back the limit that TakeStreams saved, so it must follow a call of it.
  setrlimit(RLIMIT_NOFILE, &files);
}

#endif

}  // namespace failures

// The heap of the suites: they link with --wrap=malloc and --wrap=realloc, so
// the requests of the program, the library and the test pass here (not those
// that the C run-time and the C++ library make inside themselves).
extern "C" void* __real_malloc(size_t size);
extern "C" void* __real_realloc(void* block, size_t size);

extern "C" void* __wrap_malloc(size_t size) {
  return failures::Refuses(failures::Request::Malloc, size) ? nullptr : __real_malloc(size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
  return failures::Refuses(failures::Request::Realloc, size) ? nullptr : __real_realloc(block, size);
}

#ifndef _WIN32
// On the host the suites also link with --wrap=GetClassNameA.
extern "C" int __real_GetClassNameA(HWND hwnd, LPSTR className, int maxCount);
extern "C" int __wrap_GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
  // The real call goes first, so that it cannot overwrite the code set below.
  int n = __real_GetClassNameA(hwnd, className, maxCount);
  if (!failures::classNameAnswer.armed) return n;
  failures::classNameAnswer.armed = false;
  SetLastError(failures::classNameAnswer.code);
  return failures::classNameAnswer.n;
}
#endif
