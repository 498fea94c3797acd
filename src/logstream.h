// The log stream beneath LOG_Open: a record gathered in memory and put into
// the file in one write at its end, however long it is, and how the two C
// run-times open and write the file (src/logstream.cpp).
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include "log.h"

// Room in the stream itself: a record that fits needs no heap memory.
enum { LOG_STREAM_ROOM = 512 };

// Where the heap gives no room for the rest of a record, it is cut, and its
// text in the file ends with this.
#define LOG_CUT_MARKER "[cut]"

struct LOG_STREAM {
  intptr_t file;  // the run-time's handle on the log file
  char* heap;     // the record's text when it outgrew `own`, else null
  size_t length;  // of the text so far, line ends written as CR LF
  size_t room;    // of the text's memory, room for the marker kept back
  int cut;        // the rest of the record until the next flush is dropped
  int owner;      // who releases the stream itself (logstream.cpp)
  char own[LOG_STREAM_ROOM];
};

// Whether anything (a file, or a directory) stands at `path`.
bool LOG_Exists(const char* path);

// Opens the existing file at `path` into `log`, or, when `log` is null, into
// a stream of its own that LOG_Close releases; null when the file cannot be
// opened. The file is never created, not even when it vanished since the
// caller looked. The stream of its own comes from the heap, or, with the
// heap used up, from one spare: nothing else on the way of a record needs
// the heap unless the record is long.
LOG_STREAM* LOG_OpenStream(LOG_STREAM* log, const char* path);

LOG_PRINTF_FORMAT(2, 0) void LOG_VPrintf(LOG_STREAM* log, const char* format, va_list values);
// Room for `n` more characters before they are formatted: a long piece then
// takes one pass of formatting, not a pass to learn its length first (which
// costs some C run-times far more than the formatting). Without the memory,
// the piece is formatted as it would be without the call.
void LOG_Reserve(LOG_STREAM* log, size_t n);

// The `n` characters at `text` as a piece of the record, line ends and all,
// as LOG_Printf("%s") would put them, without formatting.
void LOG_Write(LOG_STREAM* log, const char* text, size_t n);

// The trace's stream: the records of routed messages go to the log kept open
// while the trace is on, which is looked for again at most every
// LOG_TRACE_LOOK_MS milliseconds (the platform's tick), at a record that may
// look (`look`: a message record; its result record goes where it went), and
// at the first record after LOG_EndTrace. A log created meanwhile gets the
// records from that look on; one deleted meanwhile gets none after it. Opens
// `path` into `record`, which LOG_Close hands back; null while there is no
// log.
enum { LOG_TRACE_LOOK_MS = 4 };
LOG_STREAM* LOG_OpenTrace(LOG_STREAM* record, const char* path, int look);
// The look alone: whether the log is there (as the last look found it). It
// leaves the thread's last error as it was.
int LOG_TraceLooks(const char* path);
// Lets the kept log go: the trace is off, or has just been turned on.
void LOG_EndTrace(void);
