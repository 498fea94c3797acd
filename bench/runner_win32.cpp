// The Windows build's runner: Google Benchmark does not build for this
// target, so a small loop on QueryPerformanceCounter times each operation in
// rounds, the operations taking turns, and keeps the median round.
#include <windows.h>

#include <algorithm>

#include "runner.h"

namespace bench {

namespace {

const int kRounds = 9;
const double kRoundSeconds = 0.02;

double TimeCalls(const Timed& t, long calls) {
  if (t.setUp) t.setUp();
  double start = Seconds();
  for (long i = 0; i < calls; ++i) t.op();
  return Seconds() - start;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

void StartRunner(int, char**) {}

double Seconds() {
  static LARGE_INTEGER frequency;
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)now.QuadPart / (double)frequency.QuadPart;
}

std::vector<double> TimeInTurns(const std::vector<Timed>& ops) {
  // As many calls per round as fill about kRoundSeconds.
  std::vector<long> calls;
  for (const Timed& t : ops) {
    long n = 1;
    while (TimeCalls(t, n) < kRoundSeconds / 4) n *= 2;
    calls.push_back(n * 4);
  }
  std::vector<std::vector<double>> ns(ops.size());
  for (int round = 0; round < kRounds; ++round) {
    // Each round starts with another operation, so none always runs first.
    for (size_t k = 0; k < ops.size(); ++k) {
      size_t i = (k + round) % ops.size();
      ns[i].push_back(TimeCalls(ops[i], calls[i]) * 1e9 / (double)calls[i]);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& round : ns) medians.push_back(Median(round));
  return medians;
}

}  // namespace bench
