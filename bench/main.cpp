// The benchmarks. Each figure sets an operation of the library against a
// baseline timed in the same process, and goes to the standard output stream
// as "<name> <value>" for scripts/bench, which writes docs/performance.md.
//
//   bench                  every figure
//   bench records KIND N   N records of one form with the log on, KIND being
//                          note, literal, bare or none (for strace's counts)
//   bench idle [MS]        a window that waits for messages, with a timer of
//                          MS milliseconds whose handler does nothing if given
//   bench sends N          N messages to a hand-written window procedure, and
//                          the nanoseconds per message (for Wine's channel)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "runner.h"
#include "workloads.h"

namespace {

using bench::Timed;

void Figure(const std::string& name, double value) { printf("%s %.4g\n", name.c_str(), value); }

// Times the operations in turns and prints each one's nanoseconds per call.
std::vector<double> Time(const std::vector<Timed>& ops) {
  std::vector<double> ns = bench::TimeInTurns(ops);
  for (size_t i = 0; i < ops.size(); ++i) Figure(ops[i].name + ".ns", ns[i]);
  return ns;
}

void LogFigures() {
  std::vector<double> off = Time({{"logoff.note", bench::LogOff, bench::NoteRecord},
                                  {"logoff.access", bench::LogOff, bench::ExistenceTest}});
  Figure("logoff.ratio", off[0] / off[1]);
  std::vector<double> on = Time({{"logon.note", bench::LogOn, bench::NoteRecord},
                                 {"logon.literal", bench::LogOn, bench::LiteralRecord},
                                 {"logon.bare", bench::LogOn, bench::BareRecord},
                                 {"logon.access", bench::LogOn, bench::ExistenceTest}});
  Figure("logon.vs_bare", on[0] / on[2]);
  Figure("logon.vs_literal", on[0] / on[1]);
  Figure("logon.speedup", on[1] / on[0]);
}

// Routing figures are throughputs: messages per second through the registry
// against those through the hand-written procedure. The trace of routed
// messages is off for them; on, a message costs its two records, each set
// against a LOG_Note record of the same turns.
void RoutingFigures() {
  using bench::Untraced;
  bench::StartRouting();
  std::vector<double> ns = Time({{"route.mapped.registry", Untraced, bench::SendMappedThroughRegistry},
                                 {"route.mapped.own", Untraced, bench::SendMappedToOwnProc},
                                 {"route.unmapped.registry", Untraced, bench::SendUnmappedThroughRegistry},
                                 {"route.unmapped.own", Untraced, bench::SendUnmappedToOwnProc},
                                 {"route.direct.registry", Untraced, bench::CallRegistryProc},
                                 {"route.direct.own", Untraced, bench::CallOwnProc},
                                 {"route.classname", Untraced, bench::ReadRoutedClassName},
                                 {"route.traced.registry", bench::Traced, bench::SendMappedThroughRegistry},
                                 {"route.traced.nolog", bench::TracedWithoutLog, bench::SendMappedThroughRegistry},
                                 {"route.traced.note", bench::LogOn, bench::NoteRecord},
                                 {"route.traced.two_writes", bench::LogOn, bench::TwoWrites}});
  Untraced();
  Figure("route.mapped.ratio", ns[1] / ns[0]);
  Figure("route.unmapped.ratio", ns[3] / ns[2]);
  Figure("route.direct.ratio", ns[5] / ns[4]);
  Figure("route.mapped.per_second", 1e9 / ns[0]);
  Figure("route.traced.per_message.ns", ns[7] - ns[0]);
  Figure("route.traced.vs_two_notes", (ns[7] - ns[0]) / (2 * ns[9]));
  Figure("route.traced.nolog.per_message.ns", ns[8] - ns[0]);
  Figure("route.traced.vs_two_writes", (ns[7] - ns[0]) / ns[10]);
  Figure("route.traced.nolog.ratio", ns[8] / ns[0]);
}

// A record of 100,000 characters against the least such a record costs.
void LongFigures() {
  std::vector<double> ns = Time({{"long.note", bench::LogOn, bench::LongNote},
                                 {"long.minimum", bench::LogOn, bench::LongMinimum}});
  Figure("long.ratio", ns[0] / ns[1]);
}

// The registry only grows, so its sizes are timed one after another, not in
// turns; each lookup is therefore also set against GetClassNameA on the same
// windows in the same turns, which the registry's size does not touch.
void RegistryFigures() {
  double total = 0;
  std::vector<double> find, against;
  for (unsigned size : {10u, 100u, 1000u, 10000u}) {
    bench::Growth growth = bench::GrowRegistry(size, bench::Seconds);
    std::string at = std::to_string(size);
    std::vector<double> ns = Time({{"registry.find." + at, nullptr, bench::FindSampleClass},
                                   {"registry.classname." + at, nullptr, bench::ReadSampleClassName}});
    find.push_back(ns[0]);
    against.push_back(ns[0] / ns[1]);
    total += growth.registrySeconds;
    // Per registration on the way from the size before to this one.
    Figure("registry.register." + at + ".us", growth.registrySeconds / growth.registered * 1e6);
    Figure("registry.plain." + at + ".us", growth.baselineSeconds / growth.registered * 1e6);
    Figure("registry.register." + at + ".ratio", growth.registrySeconds / growth.baselineSeconds);
    Figure("registry.total." + at + ".ms", total * 1e3);
  }
  Figure("registry.find.ratio", find.back() / find.front());
  Figure("registry.find.against_classname", against.back() / against.front());
}

int WriteRecords(const char* kind, long n) {
  void (*write)() = NULL;
  if (strcmp(kind, "note") == 0) write = bench::NoteRecord;
  if (strcmp(kind, "literal") == 0) write = bench::LiteralRecord;
  if (strcmp(kind, "bare") == 0) write = bench::BareRecord;
  if (!write && strcmp(kind, "none") != 0) return 2;
  bench::StartLog();
  bench::LogOn();
  for (long i = 0; write && i < n; ++i) write();
  bench::StopLog();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "records") == 0) return WriteRecords(argv[2], atol(argv[3]));
  if (argc >= 2 && strcmp(argv[1], "idle") == 0) return bench::WaitForever(argc > 2 ? atoi(argv[2]) : 0);
  if (argc == 3 && strcmp(argv[1], "sends") == 0) {
    printf("sends.ns %.4g\n", bench::SendToOwnProc(atol(argv[2])));
    return 0;
  }
  bench::StartRunner(argc, argv);
  bench::StartLog();
  LogFigures();
  LongFigures();
  bench::LogOff();  // the rest runs as the programs mostly do, with the log off
  RoutingFigures();
  RegistryFigures();
  bench::StopLog();
  return 0;
}
