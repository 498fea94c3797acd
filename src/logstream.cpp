// The one place where src/ tells the two C run-times apart. Several processes
// append to the log at once, so a record has to reach the file whole, in one
// write at its end: each stream buffers its record and writes it when the
// record is flushed or closed.
#include "logstream.h"

#include "log.h"

#ifdef _WIN32

// msvcrt. A text-mode append stream on a handle that opens existing files
// only. Appends from several processes are not atomic everywhere (Wine lets
// them overwrite each other), so every flush runs under an exclusive lock on
// one byte far past any real end of file, which no writer ever touches. The
// handle asks for GENERIC_WRITE, which LockFileEx is documented to need; the
// append-mode descriptor seeks to the end before it writes, and under the
// lock no other writer moves the end in between.
#include <fcntl.h>
#include <io.h>
#include <stdint.h>

bool LOG_Exists(const char* path) { return _access(path, 0) == 0; }

FILE* LOG_OpenStream(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return NULL;
  int fd = _open_osfhandle((intptr_t)file, _O_WRONLY | _O_APPEND | _O_TEXT);
  if (fd == -1) {
    CloseHandle(file);
    return NULL;
  }
  FILE* stream = _fdopen(fd, "a");
  if (!stream) {
    _close(fd);
    return NULL;
  }
  setvbuf(stream, NULL, _IOFBF, LOG_STREAM_BUFFER);
  return stream;
}

void LOG_Flush(FILE* log) {
  HANDLE file = (HANDLE)_get_osfhandle(_fileno(log));
  OVERLAPPED past = {};
  past.Offset = 0xFFFFFFFE;
  past.OffsetHigh = 0x7FFFFFFF;
  BOOL locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &past);
  fflush(log);
  if (locked) UnlockFileEx(file, 0, 1, 0, &past);
}

#else

// glibc has no text mode: the stream is a cookie stream that turns each "\n"
// into "\r\n" on its way out and hands the buffered record to one write() on
// a descriptor opened without O_CREAT. O_APPEND makes each write land whole
// at the end of the file.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct LogCookie {
  int fd;
  char buffer[LOG_STREAM_BUFFER];
  char out[2 * LOG_STREAM_BUFFER];
};

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t done = write(fd, data, n);
    if (done <= 0) return false;
    data += done;
    n -= (size_t)done;
  }
  return true;
}

ssize_t WriteCrLf(void* cookie, const char* data, size_t n) {
  LogCookie* log = (LogCookie*)cookie;
  size_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    if (used + 2 > sizeof log->out) {
      if (!WriteAll(log->fd, log->out, used)) return -1;
      used = 0;
    }
    if (data[i] == '\n') log->out[used++] = '\r';
    log->out[used++] = data[i];
  }
  return WriteAll(log->fd, log->out, used) ? (ssize_t)n : -1;
}

int CloseLog(void* cookie) {
  LogCookie* log = (LogCookie*)cookie;
  int result = close(log->fd);
  free(log);
  return result;
}

}  // namespace

bool LOG_Exists(const char* path) { return access(path, F_OK) == 0; }

FILE* LOG_OpenStream(const char* path) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd == -1) return NULL;
  LogCookie* cookie = (LogCookie*)malloc(sizeof(LogCookie));
  FILE* stream = NULL;
  if (cookie) {
    cookie->fd = fd;
    cookie_io_functions_t io = {NULL, WriteCrLf, NULL, CloseLog};
    stream = fopencookie(cookie, "a", io);
  }
  if (!stream) {
    free(cookie);
    close(fd);
    return NULL;
  }
  setvbuf(stream, cookie->buffer, _IOFBF, sizeof cookie->buffer);
  return stream;
}

void LOG_Flush(FILE* log) { fflush(log); }

#endif

void LOG_Close(FILE* log) {
  LOG_Flush(log);
  fclose(log);
}
