// One of the concurrent writers: a process of kThreads threads (logwriter.h),
// thread t of process `id` appending `count` records of every kind to the
// trace log as writer id * kThreads + t, its notes, entries and exits
// `length` characters long if a length is given; or routing a message every
// millisecond or so for `ms` milliseconds ("id for ms"); or crashing in a
// handler ("id crash"). It starts writing when its standard input ends, so
// that a test can let all writers go at once.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gwp.h"
#include "log.h"
#include "logwriter.h"
#include "msgmap.h"

using namespace logwriter;

// WM_TIMER's handler routes a WM_USER, which the default procedure answers.
// The map is made by hand, as MSGMAP_Add would write records of its own.
LRESULT CALLBACK Echo(HWND, UINT, WPARAM wParam, LPARAM) { return (LRESULT)wParam; }
LRESULT CALLBACK Nest(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam);
MSGMAP_ENTRY routedEntry = {WM_TIMER, Nest, 0};
MSGMAP routed = {1, &routedEntry};
LRESULT CALLBACK Nest(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  return GWP_Dispatch(hwnd, WM_USER, wParam, lParam, &routed, Echo);
}

struct Writer {
  int id, count, length;
  unsigned long long until;  // for a timed writer: µs of LOG_Microseconds, else 0
};

// A timed writer routes a message of two levels (four records) each
// millisecond or so until its time is up; the WPARAM is id << 20 | seq.
DWORD WINAPI WriteUntil(const Writer& writer) {
  for (WPARAM seq = 0; LOG_Microseconds() < writer.until; ++seq) {
    GWP_Dispatch(NULL, WM_TIMER, (WPARAM)writer.id << 20 | seq, 0, &routed, Echo);
    Sleep(1);
  }
  return 0;
}

// A handler that crashes, with the trace on: its message record is in the
// log before it runs, and everything before that.
LRESULT CALLBACK Crash(HWND, UINT, WPARAM, LPARAM) {
  volatile int* nowhere = NULL;
  return *nowhere;
}
MSGMAP_ENTRY crashEntry = {WM_USER, Crash, 0};
MSGMAP crashing = {1, &crashEntry};

#ifdef _WIN32
// The process ends at the crash, without a box or a debugger.
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
#endif

int CrashInAHandler() {
#ifdef _WIN32
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndAtOnce);
#endif
  GWP_TraceMessages(1);
  LOG_Note(SOURCE_PATH, 1, "before");
  GWP_Dispatch(NULL, WM_TIMER, 5, 0, &routed, Echo);
  GWP_Dispatch(NULL, WM_USER, 6, 0, &crashing, Echo);
  return 0;
}

// Writes one writer's records, each thread of the process as writer of its own.
DWORD WINAPI Write(LPVOID argument) {
  const Writer& writer = *(const Writer*)argument;
  if (writer.until) return WriteUntil(writer);
  MSGMAP* map = MSGMAP_New();
  for (int seq = 0; seq < writer.count; ++seq) {
    int code = writer.id * kStride + seq;
    const Kind kind = KindOf(writer.id, seq);
    const std::string label = LabelOf(kind, code, writer.length);
    switch (kind) {
      case kNote: LOG_Note(SOURCE_PATH, code, label.c_str()); break;
      case kGrowMap:
        // Neither of its records carries our line, so the count it grows
        // from is the code: "map->count" gives code + 1, "xrealloc" that
        // many entries' size. The entries beyond the last are never read.
        map->count = (UINT)code;
        MSGMAP_Add(WM_TIMER, DefWindowProcA, map);
        break;
      case kEntry: LOG_Entry(SOURCE_PATH, code, label.c_str()); break;
      case kNested: LOG_MsgMapNotFound(SOURCE_PATH, code, MessageOf(seq).msg); break;
      case kExit: LOG_Exit(SOURCE_PATH, code, label.c_str()); break;
      case kMessage: LOG_WindowMessage(SOURCE_PATH, code, MessageOf(seq).msg); break;
      case kRouted: GWP_Dispatch(NULL, WM_TIMER, (WPARAM)code, 0, &routed, Echo); break;
      case kKinds: break;
    }
  }
  MSGMAP_Delete(map);
  return 0;
}

int main(int argc, char** argv) {
  const bool timed = argc == 4 && strcmp(argv[2], "for") == 0;
  if (argc == 3 && strcmp(argv[2], "crash") == 0) return CrashInAHandler();
  if ((argc != 3 && argc != 4) || (!timed && atoi(argv[2]) > kStride)) {
    fprintf(stderr, "usage: logwriter id count [length] (count at most %d), logwriter id for ms, logwriter id crash\n",
            kStride);
    return 2;
  }
  const int id = atoi(argv[1]), count = timed ? 0 : atoi(argv[2]), length = argc == 4 && !timed ? atoi(argv[3]) : 0;
  Writer writers[kThreads];
  GWP_TraceMessages(1);
  while (getchar() != EOF) {
  }
  const unsigned long long until = timed ? LOG_Microseconds() + 1000ull * (unsigned)atoi(argv[3]) : 0;
  for (int t = 0; t < kThreads; ++t) writers[t] = {id * kThreads + t, count, length, until};
  HANDLE threads[kThreads];
  for (int t = 0; t < kThreads; ++t) threads[t] = CreateThread(NULL, 0, Write, &writers[t], 0, NULL);
  for (int t = 0; t < kThreads; ++t) {
    if (!threads[t]) return 3;
    WaitForSingleObject(threads[t], INFINITE);
    CloseHandle(threads[t]);
  }
  return 0;
}
