// Several processes append to the log at once, so a record has to reach the
// file whole, in one write at its end: each stream gathers its record in
// memory, line ends already CR LF, and writes it when the record is flushed
// or closed. The trace of routed messages keeps the log open while it is on.
// The end of this file is the one place where src/ tells the two C run-times
// apart: how the log file is looked for, opened, appended to and closed.
#include "logstream.h"

#include "atomics.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static bool FileOpen(const char* path, intptr_t* file);
static void FileAppend(intptr_t file, const char* text, size_t n);
static void FileClose(intptr_t file);
static void KeepWatch(void);

namespace {

enum Owner { kCaller, kHeap, kSpare, kKept };

// For a stream of its own when the heap has no room for one: the report
// that memory has run out must still reach the log.
LOG_STREAM spare;
volatile LONG spareTaken;

char* Text(LOG_STREAM* log) { return log->heap ? log->heap : log->own; }

// Room for `need` characters of text, and the marker beyond them; the text
// so far and the `pending` characters after it move along.
bool Grow(LOG_STREAM* log, size_t need, size_t pending = 0) {
  if (need > SIZE_MAX / 2) return false;
  const size_t size = need + need / 2 + sizeof LOG_CUT_MARKER;
  char* text = (char*)realloc(log->heap, size);
  if (!text) return false;
  if (!log->heap) memcpy(text, log->own, log->length + pending);
  log->heap = text;
  log->room = size - sizeof LOG_CUT_MARKER;
  return true;
}

size_t LineFeeds(const char* text, size_t n) {
  size_t count = 0;
  for (const char *at = text, *end = text + n; (at = (const char*)memchr(at, '\n', (size_t)(end - at))); ++at)
    ++count;
  return count;
}

// How many of the n characters at `text` fit into `room` once each "\n" is
// "\r\n"; *lineFeeds becomes the number of line feeds among them.
size_t Fitting(const char* text, size_t n, size_t room, size_t* lineFeeds) {
  size_t kept = 0, feeds = 0;
  while (kept < n) {
    const char* feed = (const char*)memchr(text + kept, '\n', n - kept);
    const size_t run = feed ? (size_t)(feed - text) - kept : n - kept;
    if (kept + feeds + run >= room) {
      kept = room - feeds;
      break;
    }
    kept += run;
    if (!feed || kept + feeds + 2 > room) break;
    ++kept;
    ++feeds;
  }
  *lineFeeds = feeds;
  return kept;
}

// Makes each "\n" of the n characters at `text` "\r\n", in place: the room
// after them holds one more character for each of the `lineFeeds`. The text
// is moved up by that much first, then copied down run by run.
void WithCrLf(char* text, size_t n, size_t lineFeeds) {
  if (lineFeeds == 0) return;
  memmove(text + lineFeeds, text, n);
  const char* from = text + lineFeeds;
  const char* const end = from + n;
  char* to = text;
  while (from < end) {
    const char* feed = (const char*)memchr(from, '\n', (size_t)(end - from));
    const size_t run = (size_t)((feed ? feed : end) - from);
    memmove(to, from, run);
    to += run;
    from += run;
    if (feed) {
      *to++ = '\r';
      *to++ = '\n';
      ++from;
    }
  }
}

void Reset(LOG_STREAM* log, int owner) {
  log->heap = NULL;
  log->length = 0;
  log->room = sizeof log->own - sizeof LOG_CUT_MARKER;
  log->cut = 0;
  log->owner = owner;
}

// The log kept open for the trace, one for the process. Records use the
// file under the shared lock; a look for the log swaps it under the
// exclusive one. While the log is not there, a record costs a look at the
// tick and no lock.
struct Kept {
  SRWLOCK lock = SRWLOCK_INIT;
  intptr_t file = 0;  // under the lock
  bool held = false;  // under the lock
  volatile LONG there = 0;
  volatile LONG looked = 0;
  volatile LONG lookedAt = 0;  // the tick's period of the last look
};
Kept traceLog;

// `again`: the log was let go of between looks (below), and is opened
// again unless another thread has done so meanwhile.
void Look(const char* path, bool again = false) {
  DWORD lastError = GetLastError();  // a record's caller may be between a failed call and its report
  AcquireSRWLockExclusive(&traceLog.lock);
  if (!(again && traceLog.held)) {
    // Let go first: a platform that keeps a deleted file while it is open
    // (Wine, which tells its holders nothing) lets it go once no one holds
    // it, and then it is not found again.
    if (traceLog.held) FileClose(traceLog.file);
    traceLog.held = LOG_Exists(path) && FileOpen(path, &traceLog.file);
    ATOMIC_Store(&traceLog.there, traceLog.held);
    if (traceLog.held) KeepWatch();
  }
  ReleaseSRWLockExclusive(&traceLog.lock);
  SetLastError(lastError);
}

// Closes the kept log, as a look does first, and leaves the looking to the
// next record; the caller holds the lock exclusively.
void LetGo(void) {
  if (traceLog.held) FileClose(traceLog.file);
  traceLog.held = false;
}

}  // namespace

LOG_STREAM* LOG_OpenStream(LOG_STREAM* log, const char* path) {
  int owner = kCaller;
  if (!log) {
    owner = kHeap;
    log = (LOG_STREAM*)malloc(sizeof(LOG_STREAM));
    if (!log && !ATOMIC_Exchange(&spareTaken, 1)) {
      owner = kSpare;
      log = &spare;
    }
    if (!log) return NULL;
  }
  Reset(log, owner);
  if (FileOpen(path, &log->file)) return log;
  if (owner == kHeap) free(log);
  if (owner == kSpare) ATOMIC_Store(&spareTaken, 0);
  return NULL;
}

int LOG_TraceLooks(const char* path) {
  // Looks come at the first record of each period of the machine's tick, so
  // that the processes tracing at once let go of the log at about the same
  // moment: a platform that keeps a deleted file while anyone holds it open
  // (Wine) can then let it go. One thread looks; the others go on with what
  // the last look found.
  const DWORD period = GetTickCount() / LOG_TRACE_LOOK_MS;
  const LONG last = ATOMIC_Load(&traceLog.lookedAt);
  if (!ATOMIC_Load(&traceLog.looked) || (LONG)period != last) {
    if (ATOMIC_CompareExchange(&traceLog.lookedAt, (LONG)period, last) == last || !ATOMIC_Load(&traceLog.looked)) {
      Look(path);
      ATOMIC_Store(&traceLog.looked, 1);
    }
  }
  return ATOMIC_Load(&traceLog.there);
}

LOG_STREAM* LOG_OpenTrace(LOG_STREAM* record, const char* path, int look) {
  if (look) LOG_TraceLooks(path);
  // The log may have been let go of meanwhile (LetGo): then it is opened
  // again, once.
  for (bool again = false;; again = true) {
    if (!ATOMIC_Load(&traceLog.there)) return NULL;
    AcquireSRWLockShared(&traceLog.lock);
    if (traceLog.held) break;
    ReleaseSRWLockShared(&traceLog.lock);
    if (again) return NULL;
    Look(path, true);
  }
  Reset(record, kKept);
  record->file = traceLog.file;
  return record;
}

void LOG_EndTrace(void) {
  AcquireSRWLockExclusive(&traceLog.lock);
  LetGo();
  ATOMIC_Store(&traceLog.there, 0);
  ATOMIC_Store(&traceLog.looked, 0);
  ReleaseSRWLockExclusive(&traceLog.lock);
}

namespace {

// The `kept` characters just past the text join it, their line ends made
// CR LF in room for one more character per line feed; `wanted` were meant.
void Take(LOG_STREAM* log, size_t kept, size_t wanted, bool starved) {
  char* text = Text(log) + log->length;
  size_t lineFeeds = LineFeeds(text, kept);
  if (lineFeeds > log->room - log->length - kept && !starved) Grow(log, log->length + kept + lineFeeds, kept);
  text = Text(log) + log->length;
  if (lineFeeds > log->room - log->length - kept) kept = Fitting(text, kept, log->room - log->length, &lineFeeds);
  WithCrLf(text, kept, lineFeeds);
  log->length += kept + lineFeeds;
  // With no memory for the rest, the record keeps what it has, marked.
  log->cut = kept < wanted;
}

}  // namespace

void LOG_VPrintf(LOG_STREAM* log, const char* format, va_list values) {
  if (log->cut) return;
  va_list again;
  va_copy(again, values);
  // Formatted where the text ends; a piece that does not fit is formatted
  // once more, in the room its first pass asked for.
  size_t left = log->room - log->length;
  int n = vsnprintf(Text(log) + log->length, left + 1, format, values);
  size_t kept = n < 0 ? 0 : (size_t)n;
  bool starved = false;  // then what there is is cut, without asking again
  if (kept > left) {
    starved = !Grow(log, log->length + kept);
    if (!starved)
      vsnprintf(Text(log) + log->length, kept + 1, format, again);
    else
      kept = left;
  }
  Take(log, kept, n < 0 ? kept + 1 : (size_t)n, starved);
  va_end(again);
}

void LOG_Write(LOG_STREAM* log, const char* text, size_t n) {
  if (log->cut) return;
  const bool starved = n > log->room - log->length && !Grow(log, log->length + n);
  const size_t kept = starved ? log->room - log->length : n;
  memcpy(Text(log) + log->length, text, kept);
  Take(log, kept, n, starved);
}

void LOG_Reserve(LOG_STREAM* log, size_t n) {
  if (!log->cut && n > log->room - log->length) Grow(log, log->length + n);
}

void LOG_Printf(LOG_STREAM* log, const char* format, ...) {
  va_list values;
  va_start(values, format);
  LOG_VPrintf(log, format, values);
  va_end(values);
}

void LOG_Flush(LOG_STREAM* log) {
  if (log->cut) {
    memcpy(Text(log) + log->length, LOG_CUT_MARKER, sizeof LOG_CUT_MARKER - 1);
    log->length += sizeof LOG_CUT_MARKER - 1;
  }
  if (log->length > 0) FileAppend(log->file, Text(log), log->length);
  log->length = 0;
  log->cut = 0;
}

void LOG_Close(LOG_STREAM* log) {
  LOG_Flush(log);
  const int owner = log->owner;
  if (owner == kKept)
    ReleaseSRWLockShared(&traceLog.lock);
  else
    FileClose(log->file);
  free(log->heap);
  if (owner == kHeap) free(log);
  if (owner == kSpare) ATOMIC_Store(&spareTaken, 0);
}

#ifdef _WIN32

// Windows: a handle that opens existing files only. Appends from several
// processes are not atomic everywhere (Wine lets them overwrite each other),
// so every write finds the end and writes under a lock that every writer of
// the log takes: an interlocked word in a section of memory that the
// processes share by name, holding the id of the thread that has it. It
// costs the platform no request; a holder that died is found out by its id.
// Where the section cannot be had, the lock is an exclusive lock on one
// byte far past any real end of file, which no writer ever touches.
#include <io.h>

bool LOG_Exists(const char* path) { return _access(path, 0) == 0; }

static bool FileOpen(const char* path, intptr_t* file) {
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  *file = (intptr_t)handle;
  return handle != INVALID_HANDLE_VALUE;
}

namespace {

const char kLockName[] = "Local\\win32support C:/temp/log.txt";

// Mapped once for the process; null when the section cannot be had.
volatile LONG* SharedLock() {
  static volatile LONG state;  // 0 not yet, 1 being made, 2 made
  static volatile LONG* word;
  if (ATOMIC_Load(&state) == 2) return word;
  if (ATOMIC_CompareExchange(&state, 1, 0) == 0) {
    DWORD lastError = GetLastError();
    HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 4096, kLockName);
    if (section) word = (volatile LONG*)MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG));
    SetLastError(lastError);
    ATOMIC_Store(&state, 2);
    return word;
  }
  while (ATOMIC_Load(&state) != 2) SwitchToThread();
  return word;
}

// Whether the thread `id` has ended (or never was).
bool Gone(LONG id) {
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, (DWORD)id);
  if (!thread) return GetLastError() == ERROR_INVALID_PARAMETER;
  bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

void Lock(volatile LONG* word) {
  const LONG me = (LONG)GetCurrentThreadId();
  for (unsigned tries = 1;; ++tries) {
    const LONG holder = InterlockedCompareExchange(word, me, 0);
    if (holder == 0) return;
    if (tries % 4096 == 0 && Gone(holder) && InterlockedCompareExchange(word, me, holder) == holder) return;
    if (tries >= 64) SwitchToThread();  // the holder is not running: let it
  }
}

}  // namespace

static void FileAppend(intptr_t file, const char* text, size_t n) {
  HANDLE handle = (HANDLE)file;
  DWORD lastError = GetLastError();
  volatile LONG* word = SharedLock();
  OVERLAPPED past = {};
  past.Offset = 0xFFFFFFFE;
  past.OffsetHigh = 0x7FFFFFFF;
  BOOL locked = FALSE;
  if (word)
    Lock(word);
  else
    locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &past);
  SetFilePointer(handle, 0, NULL, FILE_END);
  for (DWORD done; n > 0; text += done, n -= done)
    if (!WriteFile(handle, text, (DWORD)(n < 0x40000000 ? n : 0x40000000), &done, NULL) || done == 0) break;
  if (word) InterlockedExchange(word, 0);
  if (locked) UnlockFileEx(handle, 0, 1, 0, &past);
  SetLastError(lastError);
}

static void FileClose(intptr_t file) { CloseHandle((HANDLE)file); }

// Wine keeps a deleted file while anyone holds it open, and tells the holders
// nothing: processes that keep the log open must let go of it now and then,
// all at once, for a deletion to take, and a process at rest must not hold
// it. So while the log is kept, a thread of the library lets go of it at
// each multiple of kLetGoMs of the machine's tick (one clock for every
// process), and the records of that moment wait kHoldMs before the log is
// looked for again. It sleeps while the log is not kept.
namespace {

enum { kLetGoMs = 64, kHoldMs = 3 };
HANDLE keptAgain;             // set when the log is kept again
volatile LONG watcherAsleep;  // waiting for that
volatile LONG watcher;        // 0 none, 1 starting, 2 running

DWORD WINAPI Watch(void*) {
  for (;;) {
    // Asleep before looking, so that a log kept meanwhile wakes it.
    ATOMIC_Store(&watcherAsleep, 1);
    AcquireSRWLockShared(&traceLog.lock);
    const bool held = traceLog.held;
    ReleaseSRWLockShared(&traceLog.lock);
    if (!held) WaitForSingleObject(keptAgain, INFINITE);
    ATOMIC_Store(&watcherAsleep, 0);
    if (!held) continue;
    Sleep(kLetGoMs - GetTickCount() % kLetGoMs);
    AcquireSRWLockExclusive(&traceLog.lock);
    LetGo();
    Sleep(kHoldMs);
    ReleaseSRWLockExclusive(&traceLog.lock);
  }
}

}  // namespace

// Under the kept log's lock, when it has been opened.
static void KeepWatch(void) {
  if (ATOMIC_CompareExchange(&watcher, 1, 0) == 0) {
    DWORD lastError = GetLastError();
    keptAgain = CreateEventA(NULL, FALSE, FALSE, NULL);
    HANDLE thread = keptAgain ? CreateThread(NULL, 0, Watch, NULL, 0, NULL) : NULL;
    if (thread) CloseHandle(thread);
    SetLastError(lastError);
    ATOMIC_Store(&watcher, 2);
  } else if (ATOMIC_Load(&watcher) == 2 && ATOMIC_Load(&watcherAsleep)) {
    SetEvent(keptAgain);
  }
}

#else

// glibc: a descriptor opened without O_CREAT. O_APPEND makes each write land
// whole at the end of the file. The open does not wait (a FIFO that no one
// reads is no log); the writes do: a write that would have to wait (a full
// FIFO, a terminal) makes the descriptor a waiting one, and goes on.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

bool LOG_Exists(const char* path) { return access(path, F_OK) == 0; }

static bool FileOpen(const char* path, intptr_t* file) {
  *file = open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  return *file != -1;
}

static void FileAppend(intptr_t file, const char* text, size_t n) {
  for (ssize_t done; n > 0; text += done, n -= (size_t)done) {
    done = write((int)file, text, n);
    if (done == -1 && errno == EAGAIN && fcntl((int)file, F_SETFL, fcntl((int)file, F_GETFL) & ~O_NONBLOCK) == 0)
      done = 0;
    else if (done <= 0)
      break;
  }
}

static void FileClose(intptr_t file) { close((int)file); }

// A deleted file is gone at once here: nothing needs letting go of.
static void KeepWatch(void) {}

#endif
