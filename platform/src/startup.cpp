// The process's start, as the Windows run-time's start-up does it for a
// windowed program: WinMain gets the module handle, no previous instance, the
// command line after the program name and SW_SHOWDEFAULT, and its result is
// the exit status. Ctrl-C and SIGTERM close the program's windows.
#include "internal.h"

#include <string>

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  host::CatchSignals();
  return WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
}
