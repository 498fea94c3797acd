// The console as far as a console program asks about it: its standard
// handles, whether one of them is a console, and the colour of its text. A
// standard handle is its descriptor; a console is a terminal, and a text
// attribute reaches it as the escape sequence for that colour.
#include "internal.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

const WORD kPlain = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

int Descriptor(HANDLE handle) { return (int)(intptr_t)handle - 1; }

bool IsConsole(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE && isatty(Descriptor(handle))) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

extern "C" {

HANDLE WINAPI GetStdHandle(DWORD which) {
  switch (which) {
    case STD_INPUT_HANDLE: return (HANDLE)(intptr_t)(0 + 1);
    case STD_OUTPUT_HANDLE: return (HANDLE)(intptr_t)(1 + 1);
    case STD_ERROR_HANDLE: return (HANDLE)(intptr_t)(2 + 1);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return INVALID_HANDLE_VALUE;
}

BOOL WINAPI GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info) {
  if (!IsConsole(console)) return FALSE;
  *info = CONSOLE_SCREEN_BUFFER_INFO();
  info->dwSize = {80, 25};
  info->wAttributes = kPlain;
  info->srWindow = {0, 0, 79, 24};
  info->dwMaximumWindowSize = {80, 25};
  return TRUE;
}

BOOL WINAPI SetConsoleTextAttribute(HANDLE console, WORD attributes) {
  if (!IsConsole(console)) return FALSE;
  char sgr[16] = "\033[0m";  // plain text: the terminal's own colours
  int colour = (attributes & FOREGROUND_RED ? 1 : 0) | (attributes & FOREGROUND_GREEN ? 2 : 0) |
               (attributes & FOREGROUND_BLUE ? 4 : 0);
  if ((attributes & 0xF) != kPlain) snprintf(sgr, sizeof sgr, "\033[0;%s3%dm", attributes & FOREGROUND_INTENSITY ? "1;" : "", colour);
  ssize_t ignored = write(Descriptor(console), sgr, strlen(sgr));
  (void)ignored;
  return TRUE;
}

}  // extern "C"
