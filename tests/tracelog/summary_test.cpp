// `tracelog summary` against a log whose counts are known.
#include "logsummary.h"

#include <gtest/gtest.h>

#include "tlkit.h"

#include <string>
#include <vector>

namespace {

// Checks the tables TL_Summary prints for a log whose counts can be worked out by hand, and the
// bound on their size. KnownLog joins records made by Record, TL_Splitter hands them to the
// summary, and Print writes the report that is compared line by line. The place given to Record
// includes the closing quote of the file name, because the line number follows outside the quotes.
// The second test feeds more distinct keys than a table holds.
std::string Record(const char* place, const std::string& words) {
  return std::string("\r\n(\"") + place + " " + words + ")";
}

// Three WM_PAINTs by default, two WM_TIMERs by the map, one WM_CREATE by the
// map in one class and one WM_SIZE to none in another, a WM_CLOSE without a
// result; two failures the same, one other; a torn line and a foreign one.
std::string KnownLog() {
  std::string log = Record("src\\demo0001.cpp\" 42", "WinMain");
  // Adds a message and, unless answer is null, its result. A null answer leaves the message open,
  // which the summary counts under "no result".
  auto routed = [&](const char* cls, const char* name, const char* answer) {
    log += Record("src\\gwp.cpp\" 120", std::string("message 0 0x000100A2 \"") + cls + "\" " + name +
                                             " 0x00000000 0x00000000");
    if (answer) log += Record("src\\gwp.cpp\" 131", std::string("result 0 0x000100A2 ") + name + " " + answer + " 0x00000000");
  };
  for (int i = 0; i < 3; ++i) routed("clock", "WM_PAINT", "default");
  for (int i = 0; i < 2; ++i) routed("clock", "WM_TIMER", "map");
  routed("clock", "WM_CREATE", "map");
  routed("Static", "WM_SIZE", "none");
  routed("clock", "WM_CLOSE", nullptr);
  // The same report twice must fold into one line ending in "(2 times)", while still counting as
  // two failure reports.
  log += "\r\nsrc\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.\r\r\n";
  log += "\r\nsrc\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.\r\r\n";
  // A system message may run over several lines; the second must be joined to the first in the
  // report.
  log += "\r\nsrc\\xmalloc.cpp:30: malloc failed (8): Not enough memory.\r\r\nSecond line.\r\r\n";
  log += "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER))";
  log += "\r\n(\"src\\gwp.cpp\" 120 message 0 0x0001";
  log += "\r\nforeign";
  return log;
}

TEST(Summary, CountsOfAKnownLog) {
  std::string log = KnownLog();
  TL_Summary summary;
  TL_Splitter splitter(&summary);
  splitter.Feed(log.data(), log.size());
  splitter.Flush();
  // The 23 records are WinMain, 8 messages, 7 results, 3 failure reports, the 2 records of
  // MsgMapNotFound and the 2 unreadable lines. Equal counts are ordered by name, so WM_CLOSE
  // stands before WM_SIZE. "Not handled" adds up default, none and no result, which leaves out
  // WM_TIMER and WM_CREATE.
  const std::vector<std::string> expected = {
      "log.txt: 23 records, 3 failure reports, 2 unreadable (the first at line 27)",
      "",
      "Messages: 5 names",
      "  name                         count       map   default      none no result",
      "  WM_PAINT                         3         0         3         0         0",
      "  WM_TIMER                         2         2         0         0         0",
      "  WM_CLOSE                         1         0         0         0         1",
      "  WM_CREATE                        1         1         0         0         0",
      "  WM_SIZE                          1         0         0         1         0",
      "",
      "Classes: 2",
      "  \"clock\"                                          7",
      "  \"Static\"                                         1",
      "",
      "Places: 6",
      "  src/gwp.cpp:120:                                 8",
      "  src/gwp.cpp:131:                                 7",
      "  src/demo0001.cpp:120:                            2",
      "  src/gwp.cpp:77:                                  2",
      "  src/demo0001.cpp:42:                             1",
      "  src/xmalloc.cpp:30:                              1",
      "",
      "Not handled by any map, most frequent first: 3",
      "  WM_PAINT                         3",
      "  WM_CLOSE                         1",
      "  WM_SIZE                          1",
      "",
      "Failure reports: 3",
      "  src/demo0001.cpp:120: error: CreateWindow failed (1400): Invalid window handle. (2 times)",
      "  src/xmalloc.cpp:30: error: malloc failed (8): Not enough memory. Second line.",
  };
  EXPECT_EQ(expected, tlkit::Lines(tlkit::Output([&](FILE* out) { summary.Print(out, "log.txt"); })));
}

// A log of ever new names and places: the tables stop growing at their bound.
TEST(Summary, TablesStayBoundedWhateverTheLog) {
  TL_Summary summary;
  TL_Splitter splitter(&summary);
  // 500 keys more than a table takes, each record bringing a new place, class and message name.
  const int n = TL_Summary::kKeys + 500;
  for (int i = 0; i < n; ++i) {
    std::string r = "\r\n(\"src\\f" + std::to_string(i) + ".cpp\" 1 message 0 0x00000001 \"c" + std::to_string(i) +
                    "\" #x" + std::to_string(10000 + i) + " 0x00000000 0x00000000)";
    splitter.Feed(r.data(), r.size());
  }
  splitter.Flush();
  EXPECT_EQ((long long)n, summary.records);
  // The extra row is "(others)", which takes the counts of keys that found no room. The record
  // count above goes on past the bound.
  EXPECT_EQ((size_t)TL_Summary::kKeys + 1, summary.places.Rows().size());
  EXPECT_EQ((size_t)TL_Summary::kKeys + 1, summary.classes.Rows().size());
  EXPECT_EQ((size_t)TL_Summary::kKeys + 1, summary.names.Rows().size());
  EXPECT_EQ(500, summary.classes.Rows().at("(others)"));
}

}  // namespace
