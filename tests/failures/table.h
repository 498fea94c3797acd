// Every row of every failure table of the system, the library's and both
// programs', each with the fault that brings it about, where it can run, and
// what a user then meets: the reports in their order and the exit status.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "transcript.h"

namespace failures {

enum class Subject { Library, Blankwin, Clockwin };

enum class Runs {
  Everywhere,
  Unsanitized,      // not under AddressSanitizer, whose heap cannot be capped and warns of what it refuses
  Capped,           // the same, and not where a 2 GB request cannot be made to fail (64-bit Windows)
  HostOnly,         // the fault is the host layer's, or has no counterpart on drive C:
  HostUnsanitized,  // both of the above
};
const char* Where(Runs runs);
bool RunsHere(Runs runs);

struct Row {
  Subject subject;
  const char* name;   // of the test
  const char* fails;  // the row, as its table puts it
  const char* fault;  // what brings it about
  Runs runs;
  LogPath log;        // what stands at the log path from the start
  std::function<int()> act;  // in a child: the fault and the run; returns the exit status
  std::vector<Report> reports;
  int status;
};

const std::vector<Row>& FailureTable();
std::vector<Row> RowsOf(Subject subject);
void PrintTo(const Row& row, std::ostream* os);

// The executable's program, started as the run-time starts it, with a user
// in front of it; after it ends, what windows it left. Each program's main
// module defines WinMain, so each program's rows run in an executable of
// their own, which defines this.
int StartProgram();

}  // namespace failures
