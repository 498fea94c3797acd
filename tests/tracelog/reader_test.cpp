// Reading the log back: every kind of line into its fields, torn and foreign
// lines as bad ones, and the bytes of a file cut into records however they
// arrive.
#include "logreader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Flattens a record to one string with the fields its kind uses, so that a single comparison
// checks the kind and the fields together. Bars stand around fields that can be empty or hold
// blanks: an empty class reads ||.
std::string Describe(const TL_RECORD& r) {
  auto s = [](std::string_view v) { return std::string(v); };
  switch (r.kind) {
    case TL_LIST: return "list " + s(r.path) + " " + s(r.line) + " |" + s(r.words) + "|";
    case TL_MESSAGE:
      return "message " + std::to_string(r.depth) + " " + s(r.hwnd) + " |" + s(r.cls) + "| " + s(r.name) + " " +
             s(r.wparam) + " " + s(r.lparam);
    case TL_RESULT:
      return "result " + std::to_string(r.depth) + " " + s(r.hwnd) + " " + s(r.name) + " " + s(r.answer) + " " +
             s(r.result);
    // `open` marks a nested record whose ")" is still to come. `closes` on an inner one tells that
    // a second ")" ended its line, and with it the record around it.
    case TL_NESTED: return "nested " + s(r.path) + " " + s(r.line) + (r.open ? " open" : " closed");
    case TL_INNER: return "inner " + s(r.path) + " " + s(r.line) + " " + s(r.name) + (r.closes ? " closes" : "");
    case TL_FAILURE: return "failure " + s(r.path) + " " + s(r.line) + " |" + s(r.words) + "|";
    case TL_BAD: return "bad";
  }
  // Reached by a kind that has no case above, so a new kind shows up in the comparison as "?".
  return "?";
}

struct LineCase {
  const char* line;
  const char* fields;
};

// In R"(...)" the outermost parentheses belong to the literal, not to the log: R"(("p" 5
// MsgMapNotFound)" is a line without its ")". MsgMapNotFound may stay open like that, while
// WinMain without its ")" is bad. Handles and values have 8 or 16 hex digits in capitals, with one
// width throughout a record, so 0x0001, 0x000100a2 and a 16-digit value beside an 8-digit one are
// bad.
const LineCase kLines[] = {
    // The records of the library, as they stand in the log.
    {R"(("src\demo0001.cpp" 12 trace))", R"(list src\demo0001.cpp 12 |trace|)"},
    {R"(("src\demo0001.cpp" 92 S_CreateWindow entry))", R"(list src\demo0001.cpp 92 |S_CreateWindow entry|)"},
    {R"(("src\demo0001.cpp" -2147483648 S_CreateWindow exit))",
     R"(list src\demo0001.cpp -2147483648 |S_CreateWindow exit|)"},
    {R"(("src\demo0001.cpp" 42 WinMain))", R"(list src\demo0001.cpp 42 |WinMain|)"},
    {R"(("src\gwp.cpp" 7 windowclass "src\demo0000.cpp"))", R"(list src\gwp.cpp 7 |windowclass "src\demo0000.cpp"|)"},
    {R"(("src\gwp.cpp" 7 windowclass ""))", R"(list src\gwp.cpp 7 |windowclass ""|)"},
    {R"(("p" 3 xmalloc -5))", "list p 3 |xmalloc -5|"},
    {R"(("src\xmalloc.cpp" 24 xrealloc 12))", R"(list src\xmalloc.cpp 24 |xrealloc 12|)"},
    {R"(("src\msgmap.cpp" 35 map->count 1))", R"(list src\msgmap.cpp 35 |map->count 1|)"},
    {R"(("C:\x "y".cpp" -1 a "b" (c)))", R"(list C:\x "y".cpp -1 |a "b" (c)|)"},
    {R"(("p" 5 WindowMessage WM_TIMER))", "inner p 5 WM_TIMER"},
    {R"(("p" 5 WindowMessage #x10000))", "inner p 5 #x10000"},
    {R"(("p" 5 MsgMapNotFound)", "nested p 5 open"},
    {R"(("p" 5 WindowMessage #x0004)))", "inner p 5 #x0004 closes"},
    {R"(("p" 5 MsgMapNotFound))", "nested p 5 closed"},
    {R"(src\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.)",
     R"(failure src\demo0001.cpp 120 |CreateWindow failed (1400): Invalid window handle.|)"},
    {"p:-4: AVIStreamSetFormat: AVIERR_NOCOMPRESSOR", "failure p -4 |AVIStreamSetFormat: AVIERR_NOCOMPRESSOR|"},
    {"C:\\a:b\\c.cpp:9: x failed (5): Access denied.", "failure C:\\a:b\\c.cpp 9 |x failed (5): Access denied.|"},
    // Routed messages, 32-bit and 64-bit.
    {R"(("src\gwp.cpp" 120 message 0 0x000100A2 "src\demo0000.cpp" WM_NCCREATE 0x00000000 0x0019FA3C))",
     R"(message 0 0x000100A2 |src\demo0000.cpp| WM_NCCREATE 0x00000000 0x0019FA3C)"},
    {R"(("src\gwp.cpp" 120 message 2 0x00000000000100A2 "" #x0004 0xFFFFFFFFFFFFFFFF 0x000000000019FA3C))",
     "message 2 0x00000000000100A2 || #x0004 0xFFFFFFFFFFFFFFFF 0x000000000019FA3C"},
    {R"(("src\gwp.cpp" 120 message 1 0x000100A2 "My Class" WM_APP 0x00000001 0x00000002))",
     "message 1 0x000100A2 |My Class| WM_APP 0x00000001 0x00000002"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 WM_NCCREATE default 0x00000001))",
     "result 0 0x000100A2 WM_NCCREATE default 0x00000001"},
    {R"(("src\gwp.cpp" 131 result 1 0x00000000000100A2 #x10000 none 0x0000000000000000))",
     "result 1 0x00000000000100A2 #x10000 none 0x0000000000000000"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 WM_PAINT map 0xFFFFFFFF))", "result 0 0x000100A2 WM_PAINT map 0xFFFFFFFF"},
    // Torn, truncated, mixed widths, foreign: bad, whatever they look like.
    {R"(("src\gwp.cpp" 120 message 0 0x000100A2 "src\de)", "bad"},
    {R"(("src\gwp.cpp" 120 message 0 0x000100A2 "x" WM_SIZE 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 120 message 0 0x000100A2 "x" WM_SIZE 0x0000000000000000 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 120 message 0 0x000100a2 "x" WM_SIZE 0x00000000 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 120 message -1 0x000100A2 "x" WM_SIZE 0x00000000 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 120 message 0 0x000100A2 x WM_SIZE 0x00000000 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 WM_PAINT maybe 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 WM_PAINT map))", "bad"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 WM_PAINT map 0x00000000 more))", "bad"},
    {R"(("src\gwp.cpp" 131 result 0 0x0001 WM_PAINT map 0x00000000))", "bad"},
    {R"(("src\gwp.cpp" 131 result 0 0x000100A2 wm_paint map 0x00000000))", "bad"},
    {R"(("p" 5 WindowMessage))", "bad"},
    {R"(("src\demo0001.cpp" 42 WinMain)", "bad"},
    {R"(("src\demo0001.cpp" 42))", "bad"},
    {R"(("src\demo0001.cpp" x WinMain))", "bad"},
    {R"(("src\demo0001.cpp)", "bad"},
    {"(", "bad"},
    {"(\"", "bad"},
    {"\"src\\gwp.cpp\" 120 message)", "bad"},
    {"lines)", "bad"},
    {"src\\x.cpp:12 no blank", "bad"},
    {":12: no path", "bad"},
    {"\x01\x02\xFF\xFE binary", "bad"},
};

TEST(Reader, EveryKindOfLineIntoItsFields) {
  for (const LineCase& c : kLines) EXPECT_EQ(c.fields, Describe(TL_Parse(c.line))) << c.line;
}

TEST(Reader, PlacesInTheFormEditorsLink) {
  // Backslashes turn into slashes, and path and line are joined by colons with one more at the
  // end; a negative line number is kept.
  EXPECT_EQ("src/demo0001.cpp:42:", TL_Place("src\\demo0001.cpp", "42"));
  EXPECT_EQ("examples/hello/hello.cpp:-1:", TL_Place("examples\\hello\\hello.cpp", "-1"));
  // The literal is split after \x1b because a hex escape takes in the hex digits that follow, and
  // b is one. The control bytes 0x1B and 0x7F are spelled out, while the two UTF-8 bytes stay as
  // they are.
  EXPECT_EQ("a\\x1Bb\\x7F\xC3\xA9", TL_Visible("a\x1b" "b\x7f\xC3\xA9"));
}

// Keeps what the splitter hands over as "number:text", the number being that of the record's first
// line, with "+n" behind it if n bytes were cut off. The text is copied, so the records do not
// depend on the splitter's memory afterwards.
struct Collected : TL_Splitter::Sink {
  std::vector<std::string> records;
  void Record(std::string_view text, size_t cut, long long number) override {
    records.push_back(std::to_string(number) + ":" + std::string(text) + (cut ? "+" + std::to_string(cut) : ""));
  }
};

// A log as the library leaves it: an empty first line, CR LF, no line end
// at the end; a system text's own line ends are CR CR LF.
const char kLog[] =
    "\r\n(\"src\\demo0001.cpp\" 42 WinMain)"
    "\r\nsrc\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.\r\r\n"
    "\r\nsrc\\log.cpp:9: x failed (1): First line.\r\r\nSecond line.\r\r\n"
    "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound"
    "\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER))"
    "\r\nsrc\\log.cpp:9: y failed (2): no line end"
    "\r\n\x01\x02 torn\n(\"p\" 1 LF only)"
    "\r\n(\"src\\gwp.cpp\" 131 result 0 0x000100A2 WM_PAINT map 0x00000000)";

const std::vector<std::string> kRecords = {
    "2:(\"src\\demo0001.cpp\" 42 WinMain)",
    "3:src\\demo0001.cpp:120: CreateWindow failed (1400): Invalid window handle.",
    "5:src\\log.cpp:9: x failed (1): First line. Second line.",
    "8:(\"src\\gwp.cpp\" 77 MsgMapNotFound",
    "9:(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER))",
    "10:src\\log.cpp:9: y failed (2): no line end",
    "11:\x01\x02 torn",
    "12:(\"p\" 1 LF only)",
    "13:(\"src\\gwp.cpp\" 131 result 0 0x000100A2 WM_PAINT map 0x00000000)",
};

TEST(Reader, RecordsStartAtLineFeedsAndSystemTextsKeepTheirLines) {
  Collected whole;
  TL_Splitter splitter(&whole);
  // sizeof counts the zero at the end of the literal, which is no part of the log.
  splitter.Feed(kLog, sizeof kLog - 1);
  // The last record has no line feed to end it, so it comes out here.
  splitter.Flush();
  EXPECT_EQ(kRecords, whole.records);
}

TEST(Reader, TheSameRecordsHoweverTheBytesArrive) {
  // The seed is fixed, so a failing round comes back with the same cuts.
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    Collected pieces;
    TL_Splitter splitter(&pieces);
    size_t at = 0, n = sizeof kLog - 1;
    while (at < n) {
      // Rounds 0 to 19 feed one or two bytes at a time, which can part the CR, CR and LF of one
      // line end; later rounds feed 1 to 40.
      size_t step = 1 + random() % (round < 20 ? 2 : 40);
      if (step > n - at) step = n - at;
      splitter.Feed(kLog + at, step);
      at += step;
    }
    splitter.Flush();
    ASSERT_EQ(kRecords, pieces.records) << "round " << round;
  }
}

TEST(Reader, AnOverlongLineKeepsItsHeadAndCountsTheRest) {
  Collected c;
  TL_Splitter splitter(&c);
  // 5000 bytes over the limit and fed in pieces of 1000, so the line is gathered over many calls.
  std::string line(TL_Splitter::kLimit + 5000, 'x');
  splitter.Feed("\r\n", 2);
  for (size_t at = 0; at < line.size(); at += 1000) splitter.Feed(line.data() + at, std::min<size_t>(1000, line.size() - at));
  // 14 is the length of this literal without its zero. Its line feed ends the long line, and the
  // record behind it has to come out whole: what was cut from one line must not touch the next.
  splitter.Feed("\r\n(\"p\" 1 next)", 14);
  splitter.Flush();
  ASSERT_EQ(2u, c.records.size());
  // The rest counted holds the CR of the line's end.
  EXPECT_EQ("2:" + std::string(TL_Splitter::kLimit, 'x') + "+5001", c.records[0]);
  EXPECT_EQ("3:(\"p\" 1 next)", c.records[1]);
}

// Whatever the bytes, the reader ends, and its records are the same however
// the bytes are cut: torn logs, binary data, lines of CRs.
TEST(Reader, AnyBytesEndWithTheSameRecordsHoweverCut) {
  std::mt19937 random(7);
  // Parts of the log's own syntax, which random bytes alone would seldom form: line ends, quotes,
  // brackets, line numbers and the fields of a message.
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\r\n", "(\"", "\" ", ")", "))", " 12 ", ":3: ",
                                "message 0 0x00000001 \"c\" WM_SIZE 0x00000000 0x00000000", "\x00", "\xFF"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // From 0 to 399, so empty input can occur too. The last piece is added whole, so the bytes may
    // run past this length.
    size_t length = random() % 400;
    while (bytes.size() < length) {
      // Two times in three a piece of the syntax, otherwise a single byte of whatever value.
      if (random() % 3)
        bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
      else
        bytes += (char)(random() % 256);
    }
    // Two splitters read the same bytes, one in a single call and the other in steps of 1 to 7,
    // and have to agree on texts, line numbers and cut counts.
    Collected whole, cut;
    TL_Splitter a(&whole), b(&cut);
    a.Feed(bytes.data(), bytes.size());
    a.Flush();
    for (size_t at = 0; at < bytes.size();) {
      size_t step = std::min<size_t>(1 + random() % 7, bytes.size() - at);
      b.Feed(bytes.data() + at, step);
      at += step;
    }
    b.Flush();
    ASSERT_EQ(whole.records, cut.records) << "round " << round;
    // Drops the number put in front by Collected, which ends at the first colon. The parsed record
    // is not compared; the call just has to return, whatever the text.
    for (const std::string& r : whole.records) TL_Parse(r.substr(r.find(':') + 1));
  }
}

}  // namespace
