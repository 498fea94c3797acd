// Window message names as a Win32 programmer uses them, tracelog's own
// table: numbers to names for lines, and names or numbers as users type
// them back to numbers. The log keeps its own names; both are read.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

enum : uint32_t { TL_NO_MESSAGE = 0xFFFFFFFFu };

// The number a record's name stands for: the log's names (WM_KEYFIRST is
// 0x0100, WM_KEYLAST 0x0108 there) and #x with upper-case hex digits.
// TL_NO_MESSAGE for a name the log never writes.
uint32_t TL_LogMessage(std::string_view name);

// The name to show: WM_KEYDOWN for 0x0100, WM_USER+5, WM_APP+1,
// registered:0xC0F3 for the registered range, #x0004 for a number without one.
// Writes into `buffer` (at least 24 bytes) and returns a view of it or of the table.
std::string_view TL_ShowName(uint32_t msg, char* buffer);

// A message as a user types it: any name of the Windows headers in any
// letter case (WM_KEYFIRST and WM_KEYDOWN alike), WM_USER+n, WM_APP+n, a
// number in decimal, 0x hex or #x hex. TL_NO_MESSAGE when it is none.
uint32_t TL_UserMessage(std::string_view text);

// The known names closest to `text`, for an error message.
std::vector<std::string> TL_ClosestNames(std::string_view text, size_t count);

// Every name of the table and its number, primary names first (for tests).
struct TL_NAME {
  uint32_t msg;
  const char* name;
};
const TL_NAME* TL_Names(size_t* count);
