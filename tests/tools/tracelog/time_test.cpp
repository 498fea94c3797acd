// The commands that read the times: slow's table of handlers and the loop's
// gaps, and export's slices in the Trace Event Format, escaped to valid JSON
// whatever the log.
#include "logexport.h"
#include "logslow.h"

#include <gtest/gtest.h>

#include "tlkit.h"

#include <string>
#include <vector>

namespace {

// Process 40 is fixed, and the depth decides the last word: 0 is written as a message of the loop,
// anything deeper as nested. Times are in microseconds.
std::string Routed(int depth, const char* name, const char* tid, unsigned long long time, const char* cls = "c") {
  std::string t = std::to_string(time);
  return "\r\n(\"src\\gwp.cpp\" 25 message " + std::to_string(depth) + " 0x00030060 \"" + cls + "\" " + name +
         " 0x00000000 0x00000000 40 " + tid + " " + t + (depth ? " nested)" : " loop)");
}

// A result tells how long the handler took, not when it ended; the end has to come from the
// message's time plus `elapsed`.
std::string Result(int depth, const char* name, const char* tid, unsigned long long elapsed) {
  return "\r\n(\"src\\gwp.cpp\" 35 result " + std::to_string(depth) + " 0x00030060 " + name + " map 0x00000000 " +
         std::to_string(elapsed) + " 40 " + tid + ")";
}

// Two ticks and a paint on one thread, a paint on another; a gap of 500 ms
// on the first.
std::string TimedLog() {
  return Routed(0, "WM_TIMER", "41", 1000000) + Routed(1, "WM_SETTEXT", "41", 1000010) +
         Result(1, "WM_SETTEXT", "41", 30) + Result(0, "WM_TIMER", "41", 20000) +
         Routed(0, "WM_PAINT", "42", 1000100) + Result(0, "WM_PAINT", "42", 900) +
         Routed(0, "WM_TIMER", "41", 1520000) + Result(0, "WM_TIMER", "41", 4000);
}

TEST(Slow, HandlersLongestFirstAndTheLoopsGaps) {
  TL_Slow slow(TL_FILTER(), 100000);
  TL_Reader reader(&slow);
  std::string log = TimedLog();
  reader.Feed(log.data(), log.size());
  reader.Flush();
  // WM_TIMER sums 20000 and 4000 us to 24.000 ms, with a mean of 12.000 ms. Its longest call is
  // named by the line of the message, log:2, while the gap starts at the line of the result,
  // log:5.
  const std::vector<std::string> expected = {
      "Handlers, longest first (3 by class and message):",
      "  class                    message                      count        total         mean      longest  the longest at",
      "  \"c\"                      WM_TIMER                         2    24.000 ms    12.000 ms    20.000 ms  log:2",
      "  \"c\"                      WM_PAINT                         1       900 us       900 us       900 us  log:6",
      "  \"c\"                      WM_SETTEXT                       1        30 us        30 us        30 us  log:3",
      "",
      "Gaps of the loop over 100.000 ms: 1",
      "  thread 40/41: 500.000 ms without a message, from log:5 to log:8",
  };
  EXPECT_EQ(expected, tlkit::Lines(tlkit::Output([&](FILE* out) { slow.Print(out, "log"); })));
}

// Flush hands over the last record, which has no line feed to end it, so Finish has to come after.
// The objects live inside the callback and are gone before the file is read back.
std::string Export(const std::string& log) {
  return tlkit::Output([&](FILE* file) {
    TL_Output out(file);
    TL_Export trace(&out, TL_FILTER());
    TL_Reader reader(&trace);
    reader.Feed(log.data(), log.size());
    reader.Flush();
    trace.Finish();
  });
}

TEST(Export, ASlicePerMessageWithItsTimeDurationAndArgs) {
  std::string json = Export(TimedLog() + "\r\n(\"src\\a.cpp\" 3 note)" + Routed(0, "WM_CLOSE", "41", 1600000));
  // These are pieces of the JSON, some of them just the start of an event. The note has no time of
  // its own and is expected at 1524000 on thread 41, where the WM_TIMER before it ended: 1520000 +
  // 4000. The "line" of a slice is that of its message, so WM_SETTEXT has 3.
  const char* kEvents[] = {
      "{\"ph\":\"X\",\"pid\":40,\"tid\":41,\"ts\":1000010,\"dur\":30,\"cat\":\"message\",\"name\":\"WM_SETTEXT\","
      "\"args\":{\"class\":\"c\",\"hwnd\":\"0x00030060\",\"wParam\":\"0x00000000\",\"lParam\":\"0x00000000\","
      "\"how\":\"nested\",\"answer\":\"map\",\"result\":\"0x00000000\",\"line\":3}}",
      "{\"ph\":\"X\",\"pid\":40,\"tid\":41,\"ts\":1000000,\"dur\":20000,\"cat\":\"message\",\"name\":\"WM_TIMER\"",
      "{\"ph\":\"X\",\"pid\":40,\"tid\":42,\"ts\":1000100,\"dur\":900,",
      "{\"ph\":\"i\",\"pid\":40,\"tid\":41,\"ts\":1524000,\"s\":\"t\",\"cat\":\"record\",\"name\":\"note\","
      "\"args\":{\"place\":\"src/a.cpp:3:\",\"line\":10}}",
      "\"name\":\"WM_CLOSE\",\"args\":{\"class\":\"c\",\"hwnd\":\"0x00030060\",\"wParam\":\"0x00000000\","
      "\"lParam\":\"0x00000000\",\"how\":\"loop\",\"result\":\"none: it never returned\"",
      "{\"ph\":\"M\",\"pid\":40,\"tid\":42,\"name\":\"thread_name\",\"args\":{\"name\":\"thread 42\"}}",
  };
  // The pieces are looked for anywhere in the text, so the order of the events is left open.
  for (const char* e : kEvents) EXPECT_NE(std::string::npos, json.find(e)) << e << "\n" << json;
  EXPECT_EQ(0u, json.find("{\"displayTimeUnit\":\"ms\",\"traceEvents\":["));
  // The closing text is 4 characters long, so this puts it at the very end.
  EXPECT_EQ(json.size() - 4, json.rfind("\n]}\n"));
}

// Whatever the log holds, the file is JSON of printable ASCII: the log's
// bytes as \u00NN, quotes and backslashes escaped.
TEST(Export, ValidJsonWhateverTheLog) {
  // A quote, a backslash, control bytes and the two bytes of a UTF-8 letter, but no zero byte,
  // which would cut the string short at c_str().
  std::string evil = "\"\\\x01\x1B]2;x\x07\xC3\xA9";
  std::string json = Export(Routed(0, "WM_PAINT", "41", 5, evil.c_str()) + Result(0, "WM_PAINT", "41", 1) +
                            "\r\n(\"src\\" + evil + "\" 3 " + evil + ")");
  // A byte from 0x80 up fails whether char is signed or not: it is then negative or above 0x7E.
  for (char c : json) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << (int)c;
  // The bytes 0xC3 and 0xA9 come out one by one, not as the single letter they encode.
  EXPECT_NE(std::string::npos, json.find("\"class\":\"\\u0022\\u005c\\u0001\\u001b]2;x\\u0007\\u00c3\\u00a9\""));
}

}  // namespace
