// What the benchmarks measure, shared by the host's Google Benchmark runner
// and the Windows build's own harness. Each operation is one call of the
// library, or of the baseline it is held against, so both runners time the
// same work and only the clock around it differs.
#pragma once

namespace bench {

// The trace log, "C:/temp/log.txt" (on the host under a temporary directory
// of its own). Off removes the file; on leaves it there and empty.
void StartLog();
void StopLog();  // and the temporary directory goes
void LogOff();
void LogOn();

// One record each, of the same text ("\n(\"<path>\" <line> bench)").
void NoteRecord();     // LOG_Note
void ExistenceTest();  // the existence test of the log path, alone
void LiteralRecord();  // existence test, fopen "a", unbuffered, one fprintf, fclose
void BareRecord();     // open the existing file for appending, one write, close

// Routing: two windows whose classes differ only in the window procedure,
// GWP_WndProc (through the class registry and a map of four entries) or a
// hand-written switch calling the same handlers.
void StartRouting();
void SendMappedThroughRegistry();  // the map's last entry answers
void SendMappedToOwnProc();
void SendUnmappedThroughRegistry();  // DefWindowProcA answers
void SendUnmappedToOwnProc();
void CallRegistryProc();  // GWP_WndProc called directly, no SendMessageA
void CallOwnProc();
void ReadRoutedClassName();  // the GetClassNameA that GWP_WndProc makes per message
// The trace of routed messages around them: off with the log off (as the
// routing figures run), or on with the log on, or on with the log off.
void Untraced();
void Traced();
void TracedWithoutLog();
// The two records of one traced message, as the trace wrote them, written
// with two writes to the log kept open (the floor of a traced message).
void TwoWrites();

// A record of 100,000 characters: LOG_Note, and the least a record can cost,
// the same bytes after an existence test, an open, a lock, one write, an
// unlock and a close (the host's appends need no lock).
void LongNote();
void LongMinimum();

// N messages sent to the hand-written procedure's window; its nanoseconds
// per message (Wine's message channel is timed with it, scripts/bench).
double SendToOwnProc(long n);

// The class registry. It only grows (nothing takes a class out), so the
// sizes are visited in ascending order. Growing registers classes through
// GWP_RegisterClass and, alternately, as many through RegisterClassA alone;
// the two sums are the cost of registration and its baseline.
struct Growth {
  double registrySeconds;   // GWP_RegisterClass calls
  double baselineSeconds;   // RegisterClassA calls
  unsigned registered;      // how many of each
};
Growth GrowRegistry(unsigned classes, double (*seconds)());
void FindSampleClass();      // GWP_FindClass on windows spread over the registry
void ReadSampleClassName();  // GetClassNameA alone on the same windows

// A window and a message loop, and nothing else to do: what a program at rest
// costs without a timer, or with one whose handler does nothing.
int WaitForever(unsigned timerMs);

}  // namespace bench
