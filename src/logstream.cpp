// Several processes append to the log at once, so a record has to reach the
// file whole, in one write at its end: each stream gathers its record in
// memory, line ends already CR LF, and writes it when the record is flushed
// or closed. The end of this file is the one place where src/ tells the two
// C run-times apart: how the log file is looked for, opened, appended to and
// closed.
#include "logstream.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static bool FileOpen(const char* path, intptr_t* file);
static void FileAppend(intptr_t file, const char* text, size_t n);
static void FileClose(intptr_t file);

namespace {

enum Owner { kCaller, kHeap, kSpare };

// For a stream of its own when the heap has no room for one: the report
// that memory has run out must still reach the log. One program thread.
LOG_STREAM spare;
bool spareTaken;

char* Text(LOG_STREAM* log) { return log->heap ? log->heap : log->own; }

// Turns each "\n" of the *n characters at `text` into "\r\n", in place, as
// far as `room` holds them; *n becomes the number of characters kept, and
// the result is the length they take now.
size_t WithCrLf(char* text, size_t* n, size_t room) {
  size_t kept = 0, lineFeeds = 0;
  for (; kept < *n; ++kept) {
    size_t extra = text[kept] == '\n';
    if (kept + lineFeeds + extra + 1 > room) break;
    lineFeeds += extra;
  }
  *n = kept;
  const size_t length = kept + lineFeeds;
  for (size_t from = kept, to = length; lineFeeds > 0;) {
    const char c = text[--from];
    text[--to] = c;
    if (c == '\n') {
      text[--to] = '\r';
      --lineFeeds;
    }
  }
  return length;
}

// Room for `need` characters of text, and the marker beyond them.
bool Grow(LOG_STREAM* log, size_t need) {
  if (need > SIZE_MAX / 2) return false;
  const size_t size = need + need / 2 + sizeof LOG_CUT_MARKER;
  char* text = (char*)realloc(log->heap, size);
  if (!text) return false;
  if (!log->heap) memcpy(text, log->own, log->length);
  log->heap = text;
  log->room = size - sizeof LOG_CUT_MARKER;
  return true;
}

}  // namespace

LOG_STREAM* LOG_OpenStream(LOG_STREAM* log, const char* path) {
  int owner = kCaller;
  if (!log) {
    owner = kHeap;
    log = (LOG_STREAM*)malloc(sizeof(LOG_STREAM));
    if (!log && !spareTaken) {
      owner = kSpare;
      log = &spare;
      spareTaken = true;
    }
    if (!log) return NULL;
  }
  log->heap = NULL;
  log->length = 0;
  log->room = sizeof log->own - sizeof LOG_CUT_MARKER;
  log->cut = 0;
  log->owner = owner;
  if (FileOpen(path, &log->file)) return log;
  if (owner == kHeap) free(log);
  if (owner == kSpare) spareTaken = false;
  return NULL;
}

void LOG_VPrintf(LOG_STREAM* log, const char* format, va_list values) {
  if (log->cut) return;
  va_list again;
  va_copy(again, values);
  // Formatted where the text ends, then its line ends made CR LF; a piece
  // that does not fit is formatted again in more room.
  const size_t left = log->room - log->length;
  int n = vsnprintf(Text(log) + log->length, left + 1, format, values);
  size_t kept = n < 0 ? 0 : (size_t)n < left ? (size_t)n : left;
  size_t length = WithCrLf(Text(log) + log->length, &kept, left);
  if (n >= 0 && kept < (size_t)n && Grow(log, log->length + 2 * (size_t)n)) {
    kept = (size_t)n;
    vsnprintf(Text(log) + log->length, kept + 1, format, again);
    length = WithCrLf(Text(log) + log->length, &kept, log->room - log->length);
  }
  log->length += length;
  // With no memory for the rest, the record keeps what it has, marked.
  log->cut = n < 0 || kept < (size_t)n;
  va_end(again);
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
  FileClose(log->file);
  free(log->heap);
  const int owner = log->owner;
  if (owner == kHeap) free(log);
  if (owner == kSpare) spareTaken = false;
}

#ifdef _WIN32

// Windows: a handle that opens existing files only. Appends from several
// processes are not atomic everywhere (Wine lets them overwrite each other),
// so every write runs under an exclusive lock on one byte far past any real
// end of file, which no writer ever touches, and finds the end under it. The
// handle asks for GENERIC_WRITE, which LockFileEx is documented to need.
#include <io.h>

bool LOG_Exists(const char* path) { return _access(path, 0) == 0; }

static bool FileOpen(const char* path, intptr_t* file) {
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  *file = (intptr_t)handle;
  return handle != INVALID_HANDLE_VALUE;
}

static void FileAppend(intptr_t file, const char* text, size_t n) {
  HANDLE handle = (HANDLE)file;
  OVERLAPPED past = {};
  past.Offset = 0xFFFFFFFE;
  past.OffsetHigh = 0x7FFFFFFF;
  BOOL locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &past);
  SetFilePointer(handle, 0, NULL, FILE_END);
  for (DWORD done; n > 0; text += done, n -= done)
    if (!WriteFile(handle, text, (DWORD)(n < 0x40000000 ? n : 0x40000000), &done, NULL) || done == 0) break;
  if (locked) UnlockFileEx(handle, 0, 1, 0, &past);
}

static void FileClose(intptr_t file) { CloseHandle((HANDLE)file); }

#else

// glibc: a descriptor opened without O_CREAT. O_APPEND makes each write land
// whole at the end of the file.
#include <fcntl.h>
#include <unistd.h>

bool LOG_Exists(const char* path) { return access(path, F_OK) == 0; }

static bool FileOpen(const char* path, intptr_t* file) {
  *file = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  return *file != -1;
}

static void FileAppend(intptr_t file, const char* text, size_t n) {
  for (ssize_t done; n > 0; text += done, n -= (size_t)done)
    if ((done = write((int)file, text, n)) <= 0) break;
}

static void FileClose(intptr_t file) { close((int)file); }

#endif
