// The console as far as a console program asks about it: its standard
// handles, and whether one of them is a terminal. A standard handle is its
// descriptor; a terminal is a console whose output understands escape
// sequences, as a Windows console does once asked to.
#include "internal.h"

#include <unistd.h>

namespace {

int Descriptor(HANDLE handle) { return (int)(intptr_t)handle - 1; }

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

BOOL WINAPI GetConsoleMode(HANDLE console, DWORD* mode) {
  if (console == INVALID_HANDLE_VALUE || !isatty(Descriptor(console))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *mode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  return TRUE;
}

BOOL WINAPI SetConsoleMode(HANDLE console, DWORD mode) {
  DWORD current;
  (void)mode;
  return GetConsoleMode(console, &current);
}

}  // extern "C"
