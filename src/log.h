// The trace log ("C:/temp/log.txt", written only while it exists), failure
// reports for system error codes, and window message names for records.
#pragma once

#include <windows.h>

// printf-style checking of a function's format and values, where the
// compiler offers it.
#ifdef __GNUC__
#define LOG_FORMAT(formatAt, valuesAt) __attribute__((format(printf, formatAt, valuesAt)))
#else
#define LOG_FORMAT(formatAt, valuesAt)
#endif

// One open append stream on the log, or null when logging is off or the file
// cannot be opened. The caller writes one record through it with LOG_Printf,
// then closes it with LOG_Close, which puts the record into the file in one
// write; LOG_Flush puts what was written so far into the file the same way.
typedef struct LOG_STREAM LOG_STREAM;
LOG_STREAM* LOG_Open(void);
LOG_FORMAT(2, 3) void LOG_Printf(LOG_STREAM* log, const char* format, ...);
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
