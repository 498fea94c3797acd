// What the two runners do differently: the clock, and how operations are
// timed. The host runs them through Google Benchmark, the Windows build
// through its own loop on QueryPerformanceCounter.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Timed {
  std::string name;
  void (*setUp)();  // before each timed run; may be null
  void (*op)();
};

// Takes the runner's own options from the command line.
void StartRunner(int argc, char** argv);
double Seconds();
// Median nanoseconds per call of each operation, in the order given. The
// operations are timed in turns, so a slow spell of the machine falls on all
// of them alike.
std::vector<double> TimeInTurns(const std::vector<Timed>& ops);

}  // namespace bench
