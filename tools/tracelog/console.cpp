// Colour on a console (console.h): the marks the formatter writes become the
// console's text attributes, starting from the ones the console had.
#include "console.h"

#include <windows.h>

namespace {

WORD original;  // the console's attributes before the program began

}  // namespace

bool CON_ColourConsole(void) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return false;
  original = info.wAttributes;
  return true;
}

WORD CON_Attributes(WORD plain, std::string_view codes) {
  const WORD colours = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  WORD attributes = plain;
  while (!codes.empty()) {
    size_t semicolon = codes.find(';');
    std::string_view code = codes.substr(0, semicolon);
    if (code == "1") attributes |= FOREGROUND_INTENSITY;
    if (code == "31") attributes = (WORD)((attributes & ~colours) | FOREGROUND_RED);
    if (code == "33") attributes = (WORD)((attributes & ~colours) | FOREGROUND_RED | FOREGROUND_GREEN);
    if (code == "35") attributes = (WORD)((attributes & ~colours) | FOREGROUND_RED | FOREGROUND_BLUE);
    codes = semicolon == std::string_view::npos ? std::string_view() : codes.substr(semicolon + 1);
  }
  return attributes;
}

void CON_Write(FILE* out, std::string_view text) {
  // Every byte of the log reaches here escaped, so an ESC is the reader's
  // own mark; still, only the exact form it writes is taken as one.
  for (;;) {
    size_t mark = text.find("\033[");
    size_t end = mark;
    if (mark != std::string_view::npos) {
      end = mark + 2;
      while (end < text.size() && end < mark + 8 && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
      if (end >= text.size() || text[end] != 'm') end = std::string_view::npos;
    }
    if (end == std::string_view::npos) {
      fwrite(text.data(), 1, mark == std::string_view::npos ? text.size() : mark + 1, out);
      if (mark == std::string_view::npos) return;
      text.remove_prefix(mark + 1);
      continue;
    }
    fwrite(text.data(), 1, mark, out);
    fflush(out);  // what went before keeps its colour
    WORD attributes = CON_Attributes(original, text.substr(mark + 2, end - mark - 2));
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attributes);
    text.remove_prefix(end + 1);
  }
}
