// `tracelog summary` against logs whose counts are known, with filters, and
// its tables bounded whatever the log.
#include "logsummary.h"
#include "msgtable.h"

#include <gtest/gtest.h>

#include "tlkit.h"

#include <string>
#include <vector>

namespace {

std::string Record(const char* place, const std::string& words) {
  return std::string("\r\n(\"") + place + " " + words + ")";
}

// Three WM_PAINTs by default, two WM_TIMERs by the map, one WM_CREATE by the
// map in one class and one WM_SIZE to none in another, a WM_CLOSE without a
// result; two failures the same, one other; a torn line and a foreign one;
// a nested record whose ")" stands on its own line.
std::string KnownLog() {
  std::string log = Record("src\\demo0001.cpp\" 42", "WinMain");
  auto routed = [&](const char* hwnd, const char* cls, const char* name, const char* answer) {
    log += Record("src\\gwp.cpp\" 120", std::string("message 0 ") + hwnd + " \"" + cls + "\" " + name +
                                             " 0x00000000 0x00000000");
    // A null answer leaves the result record out, and the message counts under "no result". That
    // is why gwp.cpp:120 is expected 8 times and gwp.cpp:131 only 7.
    if (answer) log += Record("src\\gwp.cpp\" 131", std::string("result 0 ") + hwnd + " " + name + " " + answer + " 0x00000000");
  };
  for (int i = 0; i < 3; ++i) routed("0x000100A2", "clock", "WM_PAINT", "default");
  for (int i = 0; i < 2; ++i) routed("0x000100A2", "clock", "WM_TIMER", "map");
  routed("0x000100A2", "clock", "WM_CREATE", "map");
  routed("0x000100C4", "Static", "WM_SIZE", "none");
  routed("0x000100A2", "clock", "WM_CLOSE", nullptr);
  // CR CR LF is a line end inside the system's text, and the CR LF of the next record then leaves
  // an empty line. The report takes two lines of the file but is one record.
  log += "\r\nsrc\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.\r\r\n";
  log += "\r\nsrc\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.\r\r\n";
  // This text goes on over a second line; the summary has to join the two with a blank.
  log += "\r\nsrc\\xmalloc.cpp:30: malloc failed (8): Not enough memory.\r\r\nSecond line.\r\r\n";
  // Place 77 is written twice but expected once, as the inner record belongs to the one around it.
  // The lone ")" is not unreadable, yet it counts among the 24 records.
  log += "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER)\r\n)";
  // Breaks off within the window handle, so neither the message counts nor the places may take it
  // in.
  log += "\r\n(\"src\\gwp.cpp\" 120 message 0 0x0001";
  log += "\r\nforeign";
  return log;
}

// Flush has to come before Print: it hands on a last line that has no line feed, like "foreign".
// Records() is asked inside the callback, after that.
std::vector<std::string> Summarize(const std::string& log, const TL_FILTER& filter = TL_FILTER()) {
  TL_Summary summary(filter);
  TL_Reader reader(&summary);
  reader.Feed(log.data(), log.size());
  reader.Flush();
  return tlkit::Lines(tlkit::Output([&](FILE* out) { summary.Print(out, "log.txt", reader.Records()); }));
}

TEST(Summary, CountsOfAKnownLog) {
  // The 24 records are WinMain, 8 messages, 7 results, 3 failures, 3 lines of the nested record
  // and 2 unreadable ones. Rows go by falling count, equal counts by name, except for the classes
  // under "Not handled": "Static" with 1 stands before "clock" with 4. That table takes in
  // default, none and no result alike, so WM_PAINT is there and WM_TIMER, answered by the map, is
  // not.
  const std::vector<std::string> expected = {
      "log.txt: 24 records, 3 failure reports, 2 unreadable (the first at line 28)",
      "Times are missing: the records were written before they carried them.",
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
      "Windows: 2",
      "  0x000100A2 \"clock\"                               7",
      "  0x000100C4 \"Static\"                              1",
      "",
      "Places: 6",
      "  src/gwp.cpp:120:                                 8",
      "  src/gwp.cpp:131:                                 7",
      "  src/demo0001.cpp:120:                            2",
      "  src/demo0001.cpp:42:                             1",
      "  src/gwp.cpp:77:                                  1",
      "  src/xmalloc.cpp:30:                              1",
      "",
      "Not handled by any map, by class: 2",
      "  \"Static\"",
      "    WM_SIZE                          1",
      "  \"clock\"",
      "    WM_PAINT                         3",
      "    WM_CLOSE                         1",
      "",
      "Failure reports: 3",
      "  src/demo0001.cpp:120: error: CreateWindow failed (1400): Invalid window handle. (2 times)",
      "  src/xmalloc.cpp:30: error: malloc failed (8): Not enough memory. Second line.",
  };
  EXPECT_EQ(expected, Summarize(KnownLog()));
}

TEST(Summary, TheSameFiltersAsShow) {
  TL_FILTER byClass;
  // The log has "Static", so the filter has to match without regard to case.
  byClass.classes = {"STATIC"};
  std::vector<std::string> lines = Summarize(KnownLog(), byClass);
  // A summary cut short has to stop the test before the lines are indexed. The heading, the note
  // on missing times and an empty line come first, which puts the message table at lines[3] and
  // its first row at lines[5].
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ("Messages: 1 names", lines[3]);
  EXPECT_EQ("  WM_SIZE                          1         0         0         1         0", lines[5]);
  TL_FILTER byName;
  // A message can be given by a name in small letters or by its number: 15 is WM_PAINT, as the row
  // expected below shows.
  byName.messages = {TL_UserMessage("wm_timer"), TL_UserMessage("15")};
  lines = Summarize(KnownLog(), byName);
  EXPECT_EQ("Messages: 2 names", lines[3]);
  EXPECT_EQ("  WM_PAINT                         3         0         3         0         0", lines[5]);
  EXPECT_EQ("  WM_TIMER                         2         2         0         0         0", lines[6]);
}

TEST(Summary, TimesThreadsAndWhereFrom) {
  // A message ends in process, thread, time and where it came from; a result ends in elapsed time,
  // process and thread. One WM_SETTEXT is nested inside the WM_TIMER and the other was sent to
  // thread 21, so they fall in different columns.
  std::string log =
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"c\" WM_TIMER 0x00000001 0x00000000 10 11 100 loop)"
      "\r\n(\"src\\gwp.cpp\" 25 message 1 0x00030060 \"c\" WM_SETTEXT 0x00000000 0x00000000 10 11 101 nested)"
      "\r\n(\"src\\gwp.cpp\" 35 result 1 0x00030060 WM_SETTEXT default 0x00000001 5 10 11)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_TIMER map 0x00000000 9 10 11)"
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"c\" WM_SETTEXT 0x00000000 0x00000000 20 21 200 sent)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_SETTEXT default 0x00000001 5 20 21)";
  std::vector<std::string> lines = Summarize(log);
  const std::vector<std::string> head = {
      "log.txt: 6 records, 0 failure reports, 0 unreadable",
      "",
      "Messages: 2 names",
      "  name                         count       map   default      none no result      loop    nested      sent",
      "  WM_SETTEXT                       2         0         2         0         0         0         1         1",
      "  WM_TIMER                         1         1         0         0         0         1         0         0",
  };
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(head, std::vector<std::string>(lines.begin(), lines.begin() + (long)head.size()));
  auto at = std::find(lines.begin(), lines.end(), "Threads (process/thread): 2");
  ASSERT_NE(lines.end(), at);
  // Thread 10/11 has four records but counts 2, since messages are counted here and not their
  // results.
  EXPECT_EQ("  10/11                                            2", at[1]);
  EXPECT_EQ("  20/21                                            1", at[2]);
}

// A log of ever new names, places and long failure texts: the tables stop
// growing at their bound.
TEST(Summary, TablesStayBoundedWhateverTheLog) {
  TL_Summary summary;
  TL_Reader reader(&summary);
  // 500 keys more than a table keeps, so the bound is passed whatever its size.
  const int n = TL_Table<long long>::kKeys + 500;
  for (int i = 0; i < n; ++i) {
    // A round adds a message with a place, class and name of its own, and a failure whose text
    // differs by its number at the front, ahead of 300000 equal characters.
    std::string r = "\r\n(\"src\\f" + std::to_string(i) + ".cpp\" 1 message 0 0x00000001 \"c" + std::to_string(i) +
                    "\" #x" + std::to_string(10000 + i) + " 0x00000000 0x00000000)" + "\r\np:1: x failed (1): " +
                    std::to_string(i) + std::string(300000, 'x');
    reader.Feed(r.data(), r.size());
  }
  // The last failure has no line end, so without Flush the count below would be one short.
  reader.Flush();
  EXPECT_EQ(2LL * n, reader.Records());
  EXPECT_EQ((size_t)TL_Table<long long>::kKeys + 1, summary.places.Size());
  EXPECT_EQ((size_t)TL_Table<long long>::kKeys + 1, summary.classes.Size());
  EXPECT_EQ((size_t)TL_Table<long long>::kKeys + 1, summary.names.Size());
  // kKeys + 500 different classes went in, which leaves 500 beyond the bound. The places have one
  // key more, the p:1: of the failures.
  EXPECT_EQ(500, summary.classes.Others());
  // Failure texts are cut to their head, and their table to its bytes.
  EXPECT_LE(summary.failureTexts.Rows() * TL_Table<long long>::kKeyLength, (size_t)TL_Table<long long>::kKeyBytes);
  // The failures are counted apart from the table of their texts, so its bound must not lower this
  // number.
  EXPECT_EQ(n, summary.failures);
}

}  // namespace
