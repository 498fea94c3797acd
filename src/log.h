// The trace log ("C:/temp/log.txt", written only while it exists), failure
// reports for system error codes, and window message names for records.
#pragma once

#include <windows.h>
#include <stdio.h>

// One open append stream on the log, or null when logging is off or the file
// cannot be opened. The caller writes one record through it, then closes it
// with LOG_Close; LOG_Flush pushes what was written so far into the file.
FILE* LOG_Open(void);
void LOG_Flush(FILE* log);
void LOG_Close(FILE* log);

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
// who answered: "map", "default" or "none".
void LOG_RoutedMessage(const char* path, int line, int depth, HWND hwnd, UINT msg, WPARAM wParam,
                       LPARAM lParam);
void LOG_RoutedResult(const char* path, int line, int depth, HWND hwnd, UINT msg, const char* answer,
                      LRESULT result);
