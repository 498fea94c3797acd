// tracelog: turns the trace log on and off, and reads it back.
#include "console.h"
#include "logfile.h"
#include "tlcommand.h"

#include <windows.h>

#include <stdlib.h>

namespace {

// follow's wait between looks at the log: short steps, so Ctrl-C ends it soon.
bool Wait() {
  for (int i = 0; i < 5 && !TL_Stopped(); ++i) Sleep(50);
  return !TL_Stopped();
}

}  // namespace

int main(int argc, char** argv) {
  TL_CatchInterrupt();
  TL_CONTEXT context = {stdout, stderr, CON_ColourConsole(), getenv("NO_COLOR"), Wait, CON_Write};
  return TL_Main(argc, argv, context);
}
