// The trace log ("C:/temp/log.txt", written only while it exists), failure
// reports for system error codes, and window message names for records.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// GCC and Clang check each record's format against its values; the attribute
// is theirs, so for any other compiler (MSVC) it stands for nothing.
#ifdef __GNUC__
#define LOG_PRINTF_FORMAT(string, first) __attribute__((format(printf, string, first)))
#else
#define LOG_PRINTF_FORMAT(string, first)
#endif

// One open append stream on the log, or null when logging is off or the file
// cannot be opened. The caller writes one record through it with LOG_Printf,
// then closes it with LOG_Close, which puts the record into the file in one
// write; LOG_Flush puts what was written so far into the file the same way.
typedef struct LOG_STREAM LOG_STREAM;
LOG_STREAM* LOG_Open(void);
LOG_PRINTF_FORMAT(2, 3) void LOG_Printf(LOG_STREAM* log, const char* format, ...);
void LOG_Flush(LOG_STREAM* log);
void LOG_Close(LOG_STREAM* log);

void LOG_Trace(const char* path, int line);
void LOG_Entry(const char* path, int line, const char* label);
void LOG_Exit(const char* path, int line, const char* label);
void LOG_Note(const char* path, int line, const char* label);
void LOG_WindowClass(const char* path, int line, HWND hwnd);
void LOG_Xmalloc(const char* path, int line, int size);

void LOG_AviError(DWORD code, const char* name, const char* path, int line);
void LOG_SystemError(DWORD code, const char* name, const char* path, int line);
void LOG_LastError(const char* name, const char* path, int line);

void LOG_WindowMessage(const char* path, int line, UINT msg);
void LOG_MsgMapNotFound(const char* path, int line, UINT msg);

// The two records of a message routed while the trace is on (gwp.h): the
// "message" record before its handler runs and the "result" record after.
// `depth` counts the routings already running on the thread; `answer` says
// who answered: "map", "default" or "none"; `elapsed` is the handler's time
// in microseconds. They go to the log that the trace keeps open, which
// LOG_TraceLogThere looks for at most every few milliseconds (and tells
// whether it is there); LOG_RoutedMessage returns whether it wrote its
// record. LOG_EndTraceRecords lets that log go.
int LOG_TraceLogThere(void);
int LOG_RoutedMessage(const char* path, int line, int depth, HWND hwnd, UINT msg, WPARAM wParam,
                      LPARAM lParam);
void LOG_RoutedResult(const char* path, int line, int depth, HWND hwnd, UINT msg, const char* answer,
                      LRESULT result, unsigned long long elapsed);
void LOG_EndTraceRecords(void);
// Whole microseconds of QueryPerformanceCounter: one clock for every
// process of the machine.
unsigned long long LOG_Microseconds(void);

#ifdef __cplusplus
}
#endif
