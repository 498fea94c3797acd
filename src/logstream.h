// The log stream beneath LOG_Open: how the log file is looked for, opened
// and written, which is where the two C run-times differ (src/logstream.cpp).
#pragma once

#include <stdio.h>

// Whether anything (a file, or a directory) stands at `path`.
bool LOG_Exists(const char* path);

// A fully buffered text append stream on the file at `path`, or null. The
// file must exist already: it is never created, not even when it vanished
// since the caller looked. LOG_Flush and LOG_Close (log.h) put what was
// written into the file in one piece, at its current end.
FILE* LOG_OpenStream(const char* path);

// Room for one record: a record that does not fit reaches the file in more
// than one piece.
enum { LOG_STREAM_BUFFER = 4096 };
