// Reading the log back: every kind of line into its fields, torn and foreign
// lines as bad ones, and the bytes of a file cut into records however they
// arrive.
#include "logreader.h"
#include "msgtable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Gives the four time fields and elapsed as one bracketed group, or nothing for an untimed record,
// so expected texts of untimed lines need no placeholder.
std::string Times(const TL_RECORD& r) {
  if (!r.timed) return "";
  // Both timed kinds share this form, and a field the line doesn't carry shows as its empty value.
  // A message ends in elapsed 0. A result has time 0 and an empty how, which leaves two blanks:
  // "1234 4120 4128" on the line becomes "[4120 4128 0  1234]", with elapsed moved from first to
  // last.
  return " [" + std::to_string(r.pid) + " " + std::to_string(r.tid) + " " + std::to_string(r.time) + " " +
         std::string(r.how) + " " + std::to_string(r.elapsed) + "]";
}

// Flattens a record into one line of text, so a case compares a single string and a failure prints
// the fields that differ. The name of a TL_NOTFOUND is left out here; Kinds adds it where a test
// needs it.
std::string Describe(const TL_RECORD& r) {
  // A string_view can't be joined to a std::string with +, so each field is copied into a string
  // first.
  auto s = [](std::string_view v) { return std::string(v); };
  switch (r.kind) {
    case TL_LIST: return "list " + s(r.path) + " " + s(r.line) + " |" + s(r.words) + "|";
    case TL_MESSAGE:
      // Bars around the class show where it starts and ends: it may hold blanks, as |My Class|, or
      // be empty, as ||.
      return "message " + std::to_string(r.depth) + " " + s(r.hwnd) + " |" + s(r.cls) + "| " + s(r.name) + " " +
             s(r.wparam) + " " + s(r.lparam) + Times(r);
    case TL_RESULT:
      return "result " + std::to_string(r.depth) + " " + s(r.hwnd) + " " + s(r.name) + " " + s(r.answer) + " " +
             s(r.result) + Times(r);
    // Open means the line ended without its own ")", as a MsgMapNotFound does when its inner
    // record follows on the next line.
    case TL_NOTFOUND: return "nested " + s(r.path) + " " + s(r.line) + (r.open ? " open" : " closed");
    // An inner line closes the outer record when it ends in "))": the first ")" is its own and the
    // second belongs to the MsgMapNotFound before it.
    case TL_INNER: return "inner " + s(r.path) + " " + s(r.line) + " " + s(r.name) + (r.closes ? " closes" : "");
    case TL_FAILURE: return "failure " + s(r.path) + " " + s(r.line) + " |" + s(r.words) + "|";
    case TL_BAD: return "bad";
  }
  // Reached for a kind that has no case above; no expected text is "?", so such a record fails its
  // comparison.
  return "?";
}

// One line of the log without its line end, and the text Describe must give for it.
struct LineCase {
  const char* line;
  const char* fields;
};

// In the raw strings the outermost parentheses are delimiters and not part of the line: R"(("p" 5
// MsgMapNotFound)" is the line ("p" 5 MsgMapNotFound with no ")", hence open, and one more ")"
// makes it closed. Paths may hold the very characters that end them: in "C:\x "y".cpp" -1 the path
// runs on to the quote before the number, and in C:\a:b\c.cpp:9: to the colon before it.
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
    // With the process, thread, time and where-from fields.
    {R"(("src\gwp.cpp" 25 message 0 0x00030060 "hellotrace" WM_TIMER 0x00000001 0x00000000 4120 4128 98765432101 loop))",
     "message 0 0x00030060 |hellotrace| WM_TIMER 0x00000001 0x00000000 [4120 4128 98765432101 loop 0]"},
    {R"(("src\gwp.cpp" 25 message 1 0x00030060 "a b" WM_SETTEXT 0x00000000 0x0063FAF0 1 2 3 nested))",
     "message 1 0x00030060 |a b| WM_SETTEXT 0x00000000 0x0063FAF0 [1 2 3 nested 0]"},
    {R"(("src\gwp.cpp" 25 message 0 0x00030060 "c" WM_NULL 0x00000000 0x00000000 1 2 18446744073709551615 sent))",
     "message 0 0x00030060 |c| WM_NULL 0x00000000 0x00000000 [1 2 18446744073709551615 sent 0]"},
    {R"(("src\gwp.cpp" 35 result 0 0x00030060 WM_TIMER map 0x00000000 1234 4120 4128))",
     "result 0 0x00030060 WM_TIMER map 0x00000000 [4120 4128 0  1234]"},
    {R"(("src\gwp.cpp" 25 message 0 0x00030060 "c" WM_NULL 0x00000000 0x00000000 1 2 18446744073709551616 sent))", "bad"},
    {R"(("src\gwp.cpp" 25 message 0 0x00030060 "c" WM_NULL 0x00000000 0x00000000 1 2 3 posted))", "bad"},
    {R"(("src\gwp.cpp" 25 message 0 0x00030060 "c" WM_NULL 0x00000000 0x00000000 4294967296 2 3 loop))", "bad"},
    {R"(("src\gwp.cpp" 35 result 0 0x00030060 WM_TIMER map 0x00000000 1234 4120))", "bad"},
    {R"(("src\gwp.cpp" 35 result 0 0x00030060 WM_TIMER map 0x00000000 x 4120 4128))", "bad"},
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
  // The lines go straight to TL_Parse, with no splitter or reader before it, so each is judged
  // alone. Limits come in pairs: time 18446744073709551615 is the largest 64-bit value and is
  // read, one more is bad; a process id of 4294967296 no longer fits 32 bits and is bad.
  for (const LineCase& c : kLines) EXPECT_EQ(c.fields, Describe(TL_Parse(c.line))) << c.line;
}

TEST(Reader, PlacesInTheFormEditorsLink) {
  // Backslashes become slashes and the line number is set between colons; a negative number is
  // kept as it stands.
  EXPECT_EQ("src/demo0001.cpp:42:", TL_Place("src\\demo0001.cpp", "42"));
  EXPECT_EQ("examples/hello/hello.cpp:-1:", TL_Place("examples\\hello\\hello.cpp", "-1"));
  // The literal is split after \x1b because a hex escape takes in as many hex digits as follow,
  // and the letter b is one. Bytes of 0x80 and above are escaped singly, so a two-byte UTF-8
  // character shows as two escapes.
  EXPECT_EQ("a\\x1Bb\\x7F\\xC3\\xA9", TL_Visible("a\x1b" "b\x7f\xC3\xA9"));
}

// Keeps each line the splitter hands on as "number:text". A line that was cut adds "+", the count
// of bytes left out, "|" and the tail; for an uncut line the tail is not looked at.
struct Collected : TL_Splitter::Sink {
  std::vector<std::string> records;
  void Line(std::string_view text, std::string_view tail, uint64_t cut, long long number) override {
    // The views are copied into strings here, so the records don't depend on how long the splitter
    // keeps its buffers.
    records.push_back(std::to_string(number) + ":" + std::string(text) +
                      (cut ? "+" + std::to_string(cut) + "|" + std::string(tail) : ""));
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
  // The -1 leaves out the literal's closing NUL, which would otherwise be a byte of the last
  // record.
  splitter.Feed(kLog, sizeof kLog - 1);
  // The last record has no line feed after it, so without Flush it would still be waiting.
  splitter.Flush();
  EXPECT_EQ(kRecords, whole.records);
}

TEST(Reader, TheSameRecordsHoweverTheBytesArrive) {
  // A fixed seed gives the same cuts on each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    Collected pieces;
    TL_Splitter splitter(&pieces);
    size_t at = 0, n = sizeof kLog - 1;
    while (at < n) {
      // The first 20 rounds feed one or two bytes at a time, which puts cuts inside many of the CR
      // LF and CR CR LF sequences; the later ones feed 1 to 40 bytes.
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
  // The head takes kLimit bytes and the other 5000 are counted as cut. The CR before the next line
  // feed takes one place in the tail but is not counted, so the tail has kTail - 1 letters while
  // the count stays at 5000.
  std::string line(TL_Splitter::kLimit + 5000, 'x');
  splitter.Feed("\r\n", 2);
  // Fed in steps of 1000, so the line passes the limit in the middle of a run of feeds and not
  // within a single one.
  for (size_t at = 0; at < line.size(); at += 1000) splitter.Feed(line.data() + at, std::min<size_t>(1000, line.size() - at));
  splitter.Feed("\r\n(\"p\" 1 next)", 14);
  splitter.Flush();
  ASSERT_EQ(2u, c.records.size());
  // The tail is the line's last bytes but the CR of its end.
  EXPECT_EQ("2:" + std::string(TL_Splitter::kLimit, 'x') + "+5000|" + std::string(TL_Splitter::kTail - 1, 'x'),
            c.records[0]);
  // The line after an overlong one must start afresh, with its own number and no count carried
  // over.
  EXPECT_EQ("3:(\"p\" 1 next)", c.records[1]);
}

// Whatever the bytes, the reader ends, and its records are the same however
// the bytes are cut: torn logs, binary data, lines of CRs.
TEST(Reader, AnyBytesEndWithTheSameRecordsHoweverCut) {
  std::mt19937 random(7);
  // Fragments of real records and line ends, so that random joins often come close to valid lines,
  // which plain random bytes would hardly do.
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\r\n", "(\"", "\" ", ")", "))", " 12 ", ":3: ",
                                "message 0 0x00000001 \"c\" WM_SIZE 0x00000000 0x00000000", "\x00", "\xFF"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // The length may be 0: then one splitter is fed zero bytes and the other is never fed, and
    // both must give the same on Flush.
    size_t length = random() % 400;
    while (bytes.size() < length) {
      // About two draws in three take a fragment and the rest add a single byte of any value.
      if (random() % 3)
        bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
      else
        bytes += (char)(random() % 256);
    }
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
    // Nothing is compared here: TL_Parse only has to return for each text. The number before the
    // first colon was added by Collected and is taken off again.
    for (const std::string& r : whole.records) TL_Parse(r.substr(r.find(':') + 1));
  }
}

// What a reader hands on, one line a record: its kind, line and fields.
struct Kinds : TL_Reader::Sink {
  std::vector<std::string> records;
  // Long words are replaced by their size and the count cut off, so a 300 KB report compares as a
  // short text. For a MsgMapNotFound the name of its inner record is added; when there is none,
  // the text ends in a blank.
  void Record(const TL_RECORD& r) override {
    std::string d = Describe(r);
    if (r.kind == TL_LIST || r.kind == TL_FAILURE) d = d.substr(0, d.find('|')) + "(" + std::to_string(r.words.size()) + "+" + std::to_string(r.cut) + ")";
    if (r.kind == TL_NOTFOUND) d += " " + std::string(r.name);
    records.push_back(std::to_string(r.number) + ": " + d);
  }
};

// Feeds the log in pieces of the given size, the last one shorter, and flushes. The piece must be
// above 0, or the loop would never move on.
std::vector<std::string> ReadBack(const std::string& log, size_t piece) {
  Kinds kinds;
  TL_Reader reader(&kinds);
  for (size_t at = 0; at < log.size(); at += piece) reader.Feed(log.data() + at, std::min(piece, log.size() - at));
  reader.Flush();
  return kinds.records;
}

// A record of any length is what it is, however the reads fall: a note of
// 70,000 characters and a failure report of 300 KB with its CR CR LF.
TEST(Reader, LongRecordsAreWhatTheyAreWhereverTheReadsFall) {
  std::string log = "\r\n(\"src\\n.cpp\" 1 " + std::string(70000, 'n') + ")" +
                    "\r\nsrc\\f.cpp:2: x failed (8): " + std::string(300000, 'f') + "\r\r\n" +
                    "\r\n(\"p\" 3 after)";
  // The head holds 65536 bytes of the line. The note's place takes 15 of them, leaving 65521
  // letters; the other 4479 and the closing ")" make 4480 cut. The report's place takes 13,
  // leaving 65523 of its 300014 characters and 234491 cut. The note is still a list though its ")"
  // lies beyond the head.
  const std::vector<std::string> expected = {
      "2: list src\\n.cpp 1 (65521+4480)",
      "3: failure src\\f.cpp 2 (65523+234491)",
      "5: list p 3 (5+0)",
  };
  // The first size takes the whole log, about 370 KB, in one feed; 65536 equals the length of the
  // head; 4093 and 7 put the cuts at places unrelated to the records.
  for (size_t piece : {(size_t)1 << 20, (size_t)65536, (size_t)4093, (size_t)7}) EXPECT_EQ(expected, ReadBack(log, piece)) << piece;
}

// The ")" that closes a MsgMapNotFound may come after other writers'
// records, on the line of whichever record was last; or on its own.
TEST(Reader, ASplitRecordClosedAfterOtherWritersRecordsReadsExactly) {
  const std::string other = "(\"src\\gwp.cpp\" 25 message 0 0x00010002 \"b\" WM_TIMER 0x00000001 0x00000000)";
  const std::string result = "(\"src\\gwp.cpp\" 35 result 0 0x00010002 WM_TIMER map 0x00000000)";
  std::string log = "\r\n(\"a\" 7 MsgMapNotFound\r\n" + other + "\r\n(\"a\" 7 WindowMessage WM_PAINT)\r\n" + result +
                    ")" +                                                    // closed after another's result
                    "\r\n(\"a\" 8 MsgMapNotFound\r\n(\"a\" 8 WindowMessage #x0004)\r\n)" +  // on its own
                    "\r\n(\"a\" 9 MsgMapNotFound\r\n(\"a\" 9 WindowMessage WM_SIZE))" +     // the usual way
                    "\r\n(\"a\" 10 MsgMapNotFound)" +                                        // no inner record
                    "\r\n(\"a\" 11 MsgMapNotFound\r\n(\"a\" 12 note))" +  // no inner record, closed after another
                    "\r\n(\"a\" 20 MsgMapNotFound\r\n(\"a\" 21 MsgMapNotFound\r\n(\"a\" 20 WindowMessage WM_PAINT)" +
                    "\r\n(\"a\" 21 WindowMessage WM_SIZE)\r\n" + result + "))";  // two writers' closes on one record
  const std::vector<std::string> expected = {
      "3: message 0 0x00010002 |b| WM_TIMER 0x00000001 0x00000000",
      "2: nested a 7 closed WM_PAINT",
      "5: result 0 0x00010002 WM_TIMER map 0x00000000",
      "6: nested a 8 closed #x0004",
      "9: nested a 9 closed WM_SIZE",
      "11: nested a 10 closed ",
      "12: nested a 11 closed ",
      "13: list a 12 (4+0)",
      "14: nested a 20 closed WM_PAINT",
      "15: nested a 21 closed WM_SIZE",
      "18: result 0 0x00010002 WM_TIMER map 0x00000000",
  };
  EXPECT_EQ(expected, ReadBack(log, 1 << 20));
  // Pieces of three bytes also part the closing parentheses from the record they stand behind.
  EXPECT_EQ(expected, ReadBack(log, 3));
}

// Sizes and counts are 64-bit in every build: a line of 4 GiB, 64 KB and
// 11 bytes keeps its head and counts the rest exactly.
TEST(Reader, ALineOfFourGigabytesCountsItsRestIn64Bits) {
  Collected c;
  TL_Splitter splitter(&c);
  std::string mb(1 << 20, 'x');
  splitter.Feed("\r\n", 2);
  // The same megabyte is fed 4096 times, which makes 4294967296 bytes without the test holding a
  // line of that size.
  for (int i = 0; i < 4096; ++i) splitter.Feed(mb.data(), mb.size());
  std::string rest(65536 + 11, 'x');
  splitter.Feed(rest.data(), rest.size());
  splitter.Feed("\r\n(\"p\" 1 next)", 14);
  splitter.Flush();
  ASSERT_EQ(2u, c.records.size());
  // Of the 4294967296 + 65547 bytes the head keeps 65536, which leaves 4294967307. A 32-bit count
  // would wrap and show 11.
  EXPECT_EQ("2:" + std::string(TL_Splitter::kLimit, 'x') + "+4294967307|" + std::string(TL_Splitter::kTail - 1, 'x'),
            c.records[0]);
}

// A stretch of records with nothing held over: the parallel readers cut
// the log only where a fresh reader would read on the same way.
TEST(Reader, NeutralOnlyWhereNothingIsHeldOrOwed) {
  Kinds kinds;
  TL_Reader reader(&kinds);
  EXPECT_TRUE(reader.Neutral());
  // The steps go to one reader in turn, so each starts from what the earlier ones left and their
  // order matters. An open MsgMapNotFound is owed its inner record and its ")"; the inner record
  // alone doesn't settle it, the ")" on the next line does. A failure report ending in CR CR LF is
  // held because its system text may go on in the next line, and the empty line ends it.
  const struct {
    const char* bytes;
    bool neutral;
  } kSteps[] = {
      {"\r\n(\"p\" 1 note)\r\n", true},   {"(\"a\" 7 MsgMapNotFound\r\n", false},
      {"(\"a\" 7 WindowMessage WM_PAINT)\r\n", false}, {")\r\n", true},
      {"src\\x.cpp:1: x failed (5): a\r\r\n", false},  {"\r\n", true},
  };
  for (const auto& step : kSteps) {
    reader.Feed(step.bytes, strlen(step.bytes));
    EXPECT_EQ(step.neutral, reader.Neutral()) << step.bytes;
  }
}

}  // namespace
