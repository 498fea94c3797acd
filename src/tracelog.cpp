// tracelog: turns the trace log on and off, and reads it back.
#include "console.h"
#include "tlcommand.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// follow's wait between looks at the log: short steps, so Ctrl-C ends it soon.
bool Wait() {
  for (int i = 0; i < 5 && !interrupted; ++i) Sleep(50);
  return !interrupted;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnInterrupt);
  TL_CONTEXT context = {stdout, stderr, CON_ColourConsole(), std::getenv("NO_COLOR"), Wait, CON_Write};
  return TL_Main(argc, argv, context);
}
