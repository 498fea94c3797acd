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
  for (;;) {
    size_t mark = text.find("\033[");
    size_t end = mark == std::string_view::npos ? mark : text.find('m', mark);
    if (end == std::string_view::npos) {
      fwrite(text.data(), 1, text.size(), out);
      return;
    }
    fwrite(text.data(), 1, mark, out);
    fflush(out);  // what went before keeps its colour
    WORD attributes = CON_Attributes(original, text.substr(mark + 2, end - mark - 2));
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attributes);
    text.remove_prefix(end + 1);
  }
}
