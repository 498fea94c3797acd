// The host's runner: Google Benchmark, several repetitions of each operation
// in random interleaving, the median of the repetitions as the figure.
#include <time.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

#include "runner.h"

namespace bench {

namespace {

// Keeps the medians; Google Benchmark's own table goes to the standard error
// stream, leaving the standard output stream to the figures.
class Medians : public benchmark::ConsoleReporter {
 public:
  Medians() {
    SetOutputStream(&std::cerr);
    SetErrorStream(&std::cerr);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        ns[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ns;
};

}  // namespace

void StartRunner(int argc, char** argv) {
  // Defaults first, so that options given on the command line win. Many
  // short repetitions, so that a slow spell of the shared machine falls on a
  // few of them, which the median leaves out: 9 of 50 ms gave the routing
  // ratio from 0.71x to 1.21x from run to run, 41 of 10 ms 0.92x to 0.97x.
  std::vector<char*> args = {argv[0]};
  static char defaults[][48] = {"--benchmark_repetitions=41", "--benchmark_enable_random_interleaving=true",
                                "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.01"};
  for (char* option : defaults) args.push_back(option);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = (int)args.size();
  benchmark::Initialize(&count, args.data());
}

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::vector<double> TimeInTurns(const std::vector<Timed>& ops) {
  std::string filter;
  for (const Timed& t : ops) {
    benchmark::RegisterBenchmark(t.name.c_str(), [t](benchmark::State& state) {
      if (t.setUp) t.setUp();
      for (auto _ : state) t.op();
    })->Unit(benchmark::kNanosecond);
    filter += (filter.empty() ? "^(" : "|") + t.name;
  }
  Medians medians;
  benchmark::RunSpecifiedBenchmarks(&medians, filter + ")$");
  std::vector<double> ns;
  for (const Timed& t : ops) ns.push_back(medians.ns[t.name]);
  return ns;
}

}  // namespace bench
