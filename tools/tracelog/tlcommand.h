// The commands of `tracelog`, the reader for the trace log, apart from the
// program's start so that tests can run them.
#pragma once

#include <stdio.h>

#include <functional>
#include <string_view>

struct TL_CONTEXT {
  FILE* out;
  FILE* err;
  bool terminal;         // the output is a console that shows colour
  const char* noColor;   // the NO_COLOR variable, or null
  // `follow` calls it whenever it has caught up; false ends the command.
  std::function<bool()> step;
  // How coloured output reaches the console (fwrite when null).
  void (*write)(FILE* out, std::string_view text) = nullptr;
};

// The program's exit status: 0, 1 for a log that is not there or cannot be
// read or written, 2 for a command line it does not understand, 130 after
// Ctrl-C.
int TL_Main(int argc, const char* const* argv, const TL_CONTEXT& context);

// Colour only on a terminal, and never while NO_COLOR is set to anything.
bool TL_UseColour(bool terminal, const char* noColor);
