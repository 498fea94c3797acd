// The trace log, failure reports for system error codes, and the records
// about window messages. Logging is on exactly while the log file exists.
#include "log.h"

#include <assert.h>
#include <inttypes.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "atomics.h"
#include "logstream.h"
#include "msgnames.h"

static const char logPath[] = "C:/temp/log.txt";

// The stream of a record opened into `record`, or into one of its own when
// `record` is null; null when logging is off or the file cannot be opened.
static LOG_STREAM* OpenRecord(LOG_STREAM* record) {
  // A record must not disturb the thread's last error: it may stand between
  // a failed call and its report.
  DWORD lastError = GetLastError();
  LOG_STREAM* log = LOG_Exists(logPath) ? LOG_OpenStream(record, logPath) : NULL;
  SetLastError(lastError);
  return log;
}

LOG_STREAM* LOG_Open(void) { return OpenRecord(NULL); }

// The trace's records are many, and a label may be long, so the records
// that need no more are put together by hand rather than formatted: the same
// text as "%s", "%d", "%lu" and "0x%0*" PRIXPTR give, at a fraction of the
// cost (a C run-time may format a long text a character at a time). Each
// appends to `at` and returns the end.
static char* Put(char* at, const char* text) {
  while (*text) *at++ = *text++;
  return at;
}
static char* Decimal(char* at, unsigned long long value, bool negative = false) {
  char digits[24];
  int n = 0;
  do digits[n++] = (char)('0' + value % 10); while ((value /= 10) != 0);
  if (negative) *at++ = '-';
  while (n > 0) *at++ = digits[--n];
  return at;
}
static char* Signed(char* at, long long value) {
  return value < 0 ? Decimal(at, 0 - (unsigned long long)value, true) : Decimal(at, (unsigned long long)value);
}
static char* Hex(char* at, uintptr_t value) {
  *at++ = '0';
  *at++ = 'x';
  for (int shift = 8 * (int)sizeof value - 4; shift >= 0; shift -= 4) *at++ = "0123456789ABCDEF"[(value >> shift) & 15];
  return at;
}

// The records of this module are gathered on the stack: none needs the heap
// unless it is long, so the report that memory has run out reaches the log.
// `texts` are the lengths of the record's texts, so that a long record has
// its room before it is formatted, in one pass.
LOG_PRINTF_FORMAT(2, 3) static void WriteRecord(size_t texts, const char* format, ...) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  LOG_Reserve(log, strlen(format) + texts + 32);
  va_list values;
  va_start(values, format);
  LOG_VPrintf(log, format, values);
  va_end(values);
  LOG_Close(log);
}

// "\n(\"%s\" %d %s%s)" with path, line, label and kind, put together.
static void WriteList(const char* path, int line, const char* label, const char* kind) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  const size_t pathLength = strlen(path), labelLength = strlen(label);
  LOG_Reserve(log, pathLength + labelLength + 32);
  char number[16];
  LOG_Write(log, "\n(\"", 3);
  LOG_Write(log, path, pathLength);
  LOG_Write(log, "\" ", 2);
  LOG_Write(log, number, (size_t)(Signed(number, line) - number));
  LOG_Write(log, " ", 1);
  LOG_Write(log, label, labelLength);
  LOG_Write(log, kind, strlen(kind));
  LOG_Close(log);
}

void LOG_Trace(const char* path, int line) { WriteList(path, line, "trace", ")"); }
void LOG_Entry(const char* path, int line, const char* label) { WriteList(path, line, label, " entry)"); }
void LOG_Exit(const char* path, int line, const char* label) { WriteList(path, line, label, " exit)"); }
void LOG_Note(const char* path, int line, const char* label) { WriteList(path, line, label, ")"); }

// A window's class name into 256 characters; a handle that names no window
// gives an empty name.
static void ReadClassName(HWND hwnd, char* className) {
  DWORD lastError = GetLastError();
  if (GetClassNameA(hwnd, className, 256) <= 0) className[0] = 0;
  SetLastError(lastError);
}

void LOG_WindowClass(const char* path, int line, HWND hwnd) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  char className[256];
  ReadClassName(hwnd, className);
  LOG_Printf(log, "\n(\"%s\" %d windowclass \"%s\")", path, line, className);
  LOG_Close(log);
}

void LOG_Xmalloc(const char* path, int line, int size) {
  WriteRecord(strlen(path), "\n(\"%s\" %d xmalloc %d)", path, line, size);
}

void LOG_AviError(DWORD code, const char* name, const char* path, int line) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  char unnamed[20];
  const char* codeName;
  switch (code) {  // the AVI file functions' error values of these names
    case 0x80044065: codeName = "AVIERR_UNSUPPORTED"; break;
    case 0x80044067: codeName = "AVIERR_MEMORY"; break;
    case 0x80044071: codeName = "AVIERR_NOCOMPRESSOR"; break;
    default:
      snprintf(unnamed, sizeof unnamed, "AVIERR(%lu)", (unsigned long)code);
      codeName = unnamed;
  }
  LOG_Printf(log, "\n%s:%d: %s: %s", path, line, name, codeName);
  LOG_Close(log);
}

#define SYSTEM_ERROR_FORMAT "\n%s:%d: %s failed (%lu): %s"

void LOG_SystemError(DWORD code, const char* name, const char* path, int line) {
  char* systemText = NULL;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, NULL, code,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&systemText, 0, NULL);
  // Not every code has a text (an AVI or COM code has none), and with memory
  // gone there may be none to be had: the report still names the code.
  char missing[48];
  const char* text = systemText;
  if (!text) {
    snprintf(missing, sizeof missing, "No system text for code 0x%08lX.\r\n", (unsigned long)code);
    text = missing;
  }

  WriteRecord(strlen(path) + strlen(name) + strlen(text), SYSTEM_ERROR_FORMAT, path, line, name, (unsigned long)code,
              text);

  // The line (11 characters at most) and the code (10) stand where 11
  // characters of conversions were, so the text is always shorter than sz.
  size_t sz = strlen(SYSTEM_ERROR_FORMAT) + strlen(path) + strlen(name) + strlen(text) + 18;
  char* str = (char*)malloc(sz + 1);
  // This report is how running out of memory is told, so it must not need
  // memory itself: then the box shows as much as a fixed buffer holds.
  char fixed[1024];
  char* box = str ? str : fixed;
  snprintf(box, str ? sz + 1 : sizeof fixed, SYSTEM_ERROR_FORMAT, path, line, name,
           (unsigned long)code, text);
  if (str) assert(strlen (str) < sz);
  MessageBoxA(NULL, box, "Error", MB_OK);
  free(str);
  if (systemText) LocalFree(systemText);
}

void LOG_LastError(const char* name, const char* path, int line) {
  DWORD code = GetLastError();
  LOG_SystemError(code, name, path, line);
}

// A message's name for a record: the table's, or else its number, written
// into `number` (20 characters).
static const char* NameOf(UINT msg, char* number) {
  const char* name = LOG_MessageName(msg);
  if (name) return name;
  snprintf(number, 20, "#x%04X", msg);
  return number;
}

void LOG_WindowMessage(const char* path, int line, UINT msg) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  char number[20];
  LOG_Printf(log, "\n(\"%s\" %d WindowMessage %s)", path, line, NameOf(msg, number));
  LOG_Close(log);
}

void LOG_MsgMapNotFound(const char* path, int line, UINT msg) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenRecord(&record);
  if (!log) return;
  LOG_Printf(log, "\n(\"%s\" %d MsgMapNotFound", path, line);
  LOG_Flush(log);  // the opening stands in the file before the inner record
  LOG_WindowMessage(path, line, msg);
  LOG_Printf(log, ")");
  LOG_Close(log);
}

// Handles and message values are written in hex at their full width: 8
// digits in the 32-bit build, 16 in the 64-bit one (Hex, below).
// The trace's records go through the log it keeps open (logstream.h).
static LOG_STREAM* OpenTraceRecord(LOG_STREAM* record, int look) {
  DWORD lastError = GetLastError();
  LOG_STREAM* log = LOG_OpenTrace(record, logPath, look);
  SetLastError(lastError);
  return log;
}

void LOG_EndTraceRecords(void) { LOG_EndTrace(); }

int LOG_TraceLogThere(void) { return LOG_TraceLooks(logPath); }

unsigned long long LOG_Microseconds(void) {
  // The frequency never changes while the machine runs: the first thread
  // to ask keeps it (state 0, 1 being kept, 2 kept).
  static volatile LONG state;
  static long long frequency;
  long long perSecond;
  if (ATOMIC_Load(&state) == 2) {
    perSecond = frequency;
  } else {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    perSecond = f.QuadPart > 0 ? f.QuadPart : 1;
    if (ATOMIC_CompareExchange(&state, 1, 0) == 0) {
      frequency = perSecond;
      ATOMIC_Store(&state, 2);
    }
  }
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the rest apart, so that no product overflows.
  const unsigned long long count = (unsigned long long)now.QuadPart, hz = (unsigned long long)perSecond;
  return count / hz * 1000000u + count % hz * 1000000u / hz;
}

// `("PATH" LINE KIND DEPTH HWND`: the path is written as it is, however long.
static char* Opening(LOG_STREAM* log, char* words, const char* path, int line, const char* kind, int depth,
                     HWND hwnd) {
  LOG_Write(log, "\n(\"", 3);
  LOG_Write(log, path, strlen(path));
  char* at = Put(words, "\" ");
  at = Signed(at, line);
  *at++ = ' ';
  at = Put(at, kind);
  *at++ = ' ';
  at = Signed(at, depth);
  *at++ = ' ';
  return Hex(at, (uintptr_t)hwnd);
}

int LOG_RoutedMessage(const char* path, int line, int depth, HWND hwnd, UINT msg, WPARAM wParam,
                      LPARAM lParam) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenTraceRecord(&record, 0);
  if (!log) return 0;
  char className[256], number[20], words[512];
  ReadClassName(hwnd, className);
  const char* how = InSendMessage() ? "sent" : depth > 0 ? "nested" : "loop";
  char* at = Opening(log, words, path, line, "message", depth, hwnd);
  at = Put(Put(Put(at, " \""), className), "\" ");
  at = Put(at, NameOf(msg, number));
  *at++ = ' ';
  at = Hex(at, (uintptr_t)wParam);
  *at++ = ' ';
  at = Hex(at, (uintptr_t)lParam);
  *at++ = ' ';
  at = Decimal(at, GetCurrentProcessId());
  *at++ = ' ';
  at = Decimal(at, GetCurrentThreadId());
  *at++ = ' ';
  at = Decimal(at, LOG_Microseconds());
  *at++ = ' ';
  at = Put(Put(at, how), ")");
  LOG_Write(log, words, (size_t)(at - words));
  LOG_Close(log);
  return 1;
}

void LOG_RoutedResult(const char* path, int line, int depth, HWND hwnd, UINT msg, const char* answer,
                      LRESULT result, unsigned long long elapsed) {
  LOG_STREAM record;
  LOG_STREAM* log = OpenTraceRecord(&record, 0);
  if (!log) return;
  char number[20], words[128];
  char* at = Opening(log, words, path, line, "result", depth, hwnd);
  *at++ = ' ';
  at = Put(at, NameOf(msg, number));
  *at++ = ' ';
  at = Put(at, answer);
  *at++ = ' ';
  at = Hex(at, (uintptr_t)result);
  *at++ = ' ';
  at = Decimal(at, elapsed);
  *at++ = ' ';
  at = Decimal(at, GetCurrentProcessId());
  *at++ = ' ';
  at = Decimal(at, GetCurrentThreadId());
  *at++ = ')';
  LOG_Write(log, words, (size_t)(at - words));
  LOG_Close(log);
}
