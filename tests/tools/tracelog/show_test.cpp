// `tracelog show` and `follow`: the lines a log becomes, message pairing,
// filters, decoded parameters, times, colour and escaping, bounded memory,
// and a log that grows, vanishes, is replaced or written anew.
#include "logfile.h"
#include "logshow.h"
#include "msgcategory.h"
#include "msgtable.h"

#include <gtest/gtest.h>

#include "testkit.h"
#include "tlkit.h"

#include <random>
#include <string>
#include <vector>

namespace {

using testkit::LogTest;
using tlkit::Lines;
using tlkit::Output;

// Runs a whole log through the same chain the tool uses: the reader splits and parses the bytes,
// TL_Show pairs and filters the records, TL_Output writes to the file that Output captures. The
// name "log.txt" turns up in lines that report an unreadable piece. slowerThan is in microseconds,
// and 0 sets no threshold.
std::vector<std::string> Show(const std::string& log, const TL_FILTER& filter = TL_FILTER(), bool colour = false,
                              uint64_t slowerThan = 0) {
  return Lines(Output([&](FILE* file) {
    TL_Output out(file);
    TL_Show show(&out, filter, colour, "log.txt", slowerThan);
    TL_Reader reader(&show);
    reader.Feed(log.data(), log.size());
    // The order matters: Flush hands on whatever the reader still holds of an unfinished tail, and
    // Finish then settles the messages still waiting for a result. The other way round, the tail
    // would reach a show that had already finished.
    reader.Flush();
    show.Finish();
  }));
}

// Builds one message record as the trace writes it, with the line break in front and none behind,
// so records can be joined by +. timed goes in verbatim and needs its own leading space: " 40 41
// 1000 loop" is process 40, thread 41, time 1000 and how the message came.
std::string Message(int depth, const char* hwnd, const char* cls, const char* name, const char* wp = "0x00000000",
                    const char* lp = "0x00000000", const char* timed = "") {
  return "\r\n(\"src\\gwp.cpp\" 120 message " + std::to_string(depth) + " " + hwnd + " \"" + cls + "\" " + name +
         " " + wp + " " + lp + timed + ")";
}

// The matching result record. It names the window but not its class, so a result that stands alone
// can't be shown with one. Here timed starts with the handler's time in microseconds, then process
// and thread: " 17250 40 41".
std::string Result(int depth, const char* hwnd, const char* name, const char* answer, const char* result = "0x00000000",
                   const char* timed = "") {
  return "\r\n(\"src\\gwp.cpp\" 131 result " + std::to_string(depth) + " " + hwnd + " " + name + " " + answer + " " +
         result + timed + ")";
}

// Two window handles at the 32-bit width, eight hex digits. kW is the main window in most logs and
// kC the second one, which the window filter below names as the number 0x100C4.
const char kW[] = "0x000100A2";
const char kC[] = "0x000100C4";

// The creation of a window as Wine sends it, a message to a child in between,
// a handler that never returned, and the records around them.
std::string CreationLog() {
  return "\r\n(\"src\\hello.cpp\" 40 WinMain)" + Message(0, kW, "hello", "WM_GETMINMAXINFO", "0x00000000", "0x0019F9E8") +
         Result(0, kW, "WM_GETMINMAXINFO", "default") + Message(0, kW, "hello", "WM_NCCREATE") +
         Result(0, kW, "WM_NCCREATE", "default", "0x00000001") + Message(0, kW, "hello", "WM_CREATE") +
         Message(1, kC, "Static", "WM_SETTEXT") + Message(2, kW, "hello", "WM_PARENTNOTIFY") +
         Result(2, kW, "WM_PARENTNOTIFY", "none") + Result(1, kC, "WM_SETTEXT", "map", "0x00000001") +
         "\r\nsrc\\hello.cpp:55: CreateWindow failed (1400): Invalid window handle.\r\r\n" +
         Result(0, kW, "WM_CREATE", "map") + "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound" +
         "\r\n(\"src\\gwp.cpp\" 77 WindowMessage #x0004))" + Message(0, kW, "hello", "WM_PAINT") +
         "\r\n(\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"hel" + Message(0, kW, "hello", "WM_TIMER", "0x00000001");
}

TEST(Show, EachRecordOnOneLineAndEachMessageWithItsResult) {
  // Lines stand in the order of the messages, not of the results: WM_CREATE comes before the two
  // messages nested in it although its result is written last. The failure is indented by one step
  // because WM_CREATE is still open when it is logged. The two records of MsgMapNotFound become
  // one line.
  const std::vector<std::string> expected = {
      "src/hello.cpp:40: WinMain",
      "0x000100A2 \"hello\" WM_GETMINMAXINFO 0x00000000 0x0019F9E8 -> default 0x00000000",
      "0x000100A2 \"hello\" WM_NCCREATE 0x00000000 0x00000000 -> default 0x00000001",
      "0x000100A2 \"hello\" WM_CREATE 0x00000000 0x00000000 -> map 0x00000000",
      "  0x000100C4 \"Static\" WM_SETTEXT 0x00000000 0x00000000 -> map 0x00000001",
      "    0x000100A2 \"hello\" WM_PARENTNOTIFY 0x00000000 0x00000000 -> none 0x00000000",
      "  src/hello.cpp:55: error: CreateWindow failed (1400): Invalid window handle.",
      "src/gwp.cpp:77: MsgMapNotFound #x0004",
      "0x000100A2 \"hello\" WM_PAINT 0x00000000 0x00000000 -> no result",
      "log.txt:18: unreadable: (\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"hel",
      "0x000100A2 \"hello\" WM_TIMER 0x00000001 0x00000000 (id 1) -> no result",
  };
  EXPECT_EQ(expected, Show(CreationLog()));
}

TEST(Show, SixtyFourBitValuesAndResultsWithoutTheirMessage) {
  // Sixteen digits, as a 64-bit build writes them; the width is kept in the output. The WM_SIZE
  // lParam 0x012C0190 holds the width in its low word, 0x190 = 400, and the height in its high
  // word, 0x12C = 300. The WM_MOVE result has no message before it, so it gets a line of its own
  // marked "<-".
  const char w[] = "0x00000000000100A2";
  std::string log = Message(0, w, "x", "WM_SIZE", "0x0000000000000000", "0x00000000012C0190") +
                    Result(0, w, "WM_SIZE", "default", "0x0000000000000000") +
                    Result(0, w, "WM_MOVE", "map", "0xFFFFFFFFFFFFFFFF");
  const std::vector<std::string> expected = {
      "0x00000000000100A2 \"x\" WM_SIZE 0x0000000000000000 0x00000000012C0190 (restored 400 x 300) -> default "
      "0x0000000000000000",
      "<- 0x00000000000100A2 WM_MOVE -> map 0xFFFFFFFFFFFFFFFF (no message record)",
  };
  EXPECT_EQ(expected, Show(log));
}

// The records with process, thread and time: the handler's time on each
// result, sent and posted apart, the program's own records with the handler
// that wrote them.
TEST(Show, TimesWhereFromAndTheHandlersOwnRecords) {
  // The record of S_OnSetText carries no process or thread. It is placed by where it stands,
  // between the message and the result of WM_SETTEXT at depth 1, and so is indented to depth 2.
  // Times below a millisecond stay in us, while 17250 becomes 17.250 ms. In 0x00640032 the low
  // word 0x32 is x 50 and the high word 0x64 is y 100.
  std::string log = Message(0, kW, "clock", "WM_TIMER", "0x00000001", "0x00000000", " 40 41 1000 loop") +
                    Message(1, kW, "clock", "WM_SETTEXT", "0x00000000", "0x0063FAF0", " 40 41 1010 nested") +
                    "\r\n(\"src\\demo0001.cpp\" 99 S_OnSetText)" +
                    Result(1, kW, "WM_SETTEXT", "default", "0x00000001", " 35 40 41") +
                    Result(0, kW, "WM_TIMER", "map", "0x00000000", " 17250 40 41") +
                    Message(0, kW, "clock", "WM_NCHITTEST", "0x00000000", "0x00640032", " 40 42 20000 sent") +
                    Result(0, kW, "WM_NCHITTEST", "default", "0x00000002", " 3 40 42");
  const std::vector<std::string> expected = {
      "0x000100A2 \"clock\" WM_TIMER 0x00000001 0x00000000 (id 1) -> map 0x00000000 (17.250 ms) loop 40/41",
      "  0x000100A2 \"clock\" WM_SETTEXT 0x00000000 0x0063FAF0 -> default 0x00000001 (35 us) nested 40/41",
      "    src/demo0001.cpp:99: S_OnSetText",
      "0x000100A2 \"clock\" WM_NCHITTEST 0x00000000 0x00640032 (x 50, y 100) -> default 0x00000002 (HTCAPTION) (3 us) "
      "sent 40/42",
  };
  EXPECT_EQ(expected, Show(log));
}

// Two programs' windows interleaved at one depth, without thread ids and
// with them: each message finds its own result.
TEST(Show, InterleavedWindowsAtOneDepth) {
  const std::vector<std::string> expected = {
      "0x000100A2 \"a\" WM_PAINT 0x00000000 0x00000000 -> map 0x00000000",
      "0x000100C4 \"b\" WM_PAINT 0x00000000 0x00000000 -> default 0x00000000",
  };
  // Both messages are open at depth 0 before either result arrives, so depth alone can't tell the
  // results apart; without ids the window handle has to. The second message must not close the
  // first as "no result", which is what a new message at the same depth of the same window does in
  // the creation log.
  std::string untimed = Message(0, kW, "a", "WM_PAINT") + Message(0, kC, "b", "WM_PAINT") +
                        Result(0, kW, "WM_PAINT", "map") + Result(0, kC, "WM_PAINT", "default");
  EXPECT_EQ(expected, Show(untimed));
  std::string timed = Message(0, kW, "a", "WM_PAINT", "0x00000000", "0x00000000", " 1 2 10 loop") +
                      Message(0, kC, "b", "WM_PAINT", "0x00000000", "0x00000000", " 3 4 11 loop") +
                      Result(0, kW, "WM_PAINT", "map", "0x00000000", " 5 1 2") +
                      Result(0, kC, "WM_PAINT", "default", "0x00000000", " 5 3 4");
  std::vector<std::string> lines = Show(timed);
  ASSERT_EQ(2u, lines.size());
  // Both results took 5 us, so the ids at the end are what shows that each line kept its own
  // thread: 1/2 for the first window and 3/4 for the second.
  EXPECT_EQ(expected[0] + " (5 us) loop 1/2", lines[0]);
  EXPECT_EQ(expected[1] + " (5 us) loop 3/4", lines[1]);
}

// Reduces shown lines to what the filter tests compare: the message name for a message line, and
// the text after the location for other records. A line must hold something besides spaces, since
// substr throws when find_first_not_of finds nothing.
std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (std::string line : lines) {
    line = line.substr(line.find_first_not_of(' '));
    size_t quote = line.find("\" ");
    // Both conditions are needed. The unreadable line also contains a quote followed by a space,
    // after gwp.cpp, and without the check for 0x it would be cut down to "120". With it,
    // "log.txt:18: unreadable: ..." loses just its first word.
    if (line.compare(0, 2, "0x") == 0 && quote != std::string::npos)
      names.push_back(line.substr(quote + 2, line.find(' ', quote + 2) - quote - 2));
    else
      names.push_back(line.substr(line.find(' ') + 1));
  }
  return names;
}

TEST(Show, FiltersBySourceFileClassNameCategoryWindowThreadAndProcess) {
  // Failures and unreadable pieces pass the filters in the table below, so these two texts appear
  // in the expected list of each case.
  const std::string failure = "error: CreateWindow failed (1400): Invalid window handle.";
  const std::string torn = "unreadable: (\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"hel";
  // Makes a filter from plain lists; an empty list or a category of 0 sets no condition.
  // Conditions of different kinds must all hold, while several entries of one kind are
  // alternatives.
  auto filter = [](std::vector<std::string> files, std::vector<std::string> classes, std::vector<const char*> names,
                   int categories) {
    TL_FILTER f;
    f.files = files;
    f.classes = classes;
    // Turns what a user would type into a message number: a name in any case, hex or decimal.
    // "wm_create" and "1" both give WM_CREATE, and "0x000F" gives WM_PAINT.
    for (const char* n : names) f.messages.push_back(TL_UserMessage(n));
    f.categories = categories;
    return f;
  };
  struct Case {
    const char* what;
    TL_FILTER filter;
    std::vector<std::string> names;  // the message names and records shown, failures always
  };
  TL_FILTER byWindow, byThread;
  // The number of kC, which received just WM_SETTEXT in the creation log.
  byWindow.hwnds = {0x100C4};
  byThread.threads = {41};
  // A file filter goes by the file that wrote the record: message records come from src\gwp.cpp,
  // so hello.cpp hides all of them. It matches whole path parts from the end, which is why llo.cpp
  // finds nothing. Class, name and category filters also drop WinMain, which has none of these,
  // but MsgMapNotFound passes TL_OTHER through its number 0x0004.
  Case cases[] = {
      {"a file by its tail", filter({"hello.cpp"}, {}, {}, 0), {"WinMain", failure, torn}},
      {"a file by its path, either slash", filter({"src\\gwp.cpp"}, {}, {}, 0),
       {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_CREATE", "WM_SETTEXT", "WM_PARENTNOTIFY", failure,
        "MsgMapNotFound #x0004", "WM_PAINT", torn, "WM_TIMER"}},
      {"not a part of a name", filter({"llo.cpp"}, {}, {}, 0), {failure, torn}},
      {"a class, in any case", filter({}, {"static"}, {}, 0), {"WM_SETTEXT", failure, torn}},
      {"two names", filter({}, {}, {"WM_PAINT", "wm_create"}, 0),
       {"WM_CREATE", failure, "WM_PAINT", torn}},
      {"by number", filter({}, {}, {"0x000F", "1"}, 0), {"WM_CREATE", failure, "WM_PAINT", torn}},
      {"painting", filter({}, {}, {}, TL_PAINT), {failure, "WM_PAINT", torn}},
      {"window management", filter({}, {}, {}, TL_WINDOW),
       {"WM_GETMINMAXINFO", "WM_CREATE", "WM_SETTEXT", "WM_PARENTNOTIFY", failure, torn}},
      {"non-client and timer", filter({}, {}, {}, TL_NONCLIENT | TL_TIMER), {"WM_NCCREATE", failure, torn, "WM_TIMER"}},
      {"other, and numbers without a name", filter({}, {}, {}, TL_OTHER), {failure, "MsgMapNotFound #x0004", torn}},
      {"a class and a category", filter({}, {"hello"}, {}, TL_WINDOW),
       {"WM_GETMINMAXINFO", "WM_CREATE", "WM_PARENTNOTIFY", failure, torn}},
      {"a class and a name: both hold", filter({}, {"Static"}, {"WM_PAINT"}, 0), {failure, torn}},
      {"a window", byWindow, {"WM_SETTEXT", failure, torn}},
      {"a thread, which records without ids never match", byThread, {failure, torn}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, Names(Show(CreationLog(), c.filter))) << c.what;
}

TEST(Show, ThreadAndProcessFiltersOnTimedRecords) {
  // OnPaint and OnSize are written without ids and must follow the message whose handler they
  // stand in: OnPaint goes with thread 8, OnSize with process 9.
  std::string log = Message(0, kW, "a", "WM_PAINT", "0x00000000", "0x00000000", " 7 8 10 loop") +
                    "\r\n(\"src\\a.cpp\" 1 OnPaint)" + Result(0, kW, "WM_PAINT", "map", "0x00000000", " 5 7 8") +
                    Message(0, kC, "b", "WM_SIZE", "0x00000000", "0x00000000", " 9 10 20 loop") +
                    "\r\n(\"src\\b.cpp\" 1 OnSize)" + Result(0, kC, "WM_SIZE", "map", "0x00000000", " 5 9 10");
  TL_FILTER thread, process, both;
  thread.threads = {8};
  process.processes = {9};
  // Thread 8 belongs to process 7 and process 9 has thread 10, so no record meets both conditions
  // and nothing is left.
  both.threads = {8};
  both.processes = {9};
  EXPECT_EQ((std::vector<std::string>{"WM_PAINT", "OnPaint"}), Names(Show(log, thread)));
  EXPECT_EQ((std::vector<std::string>{"WM_SIZE", "OnSize"}), Names(Show(log, process)));
  EXPECT_EQ(std::vector<std::string>{}, Names(Show(log, both)));
}

// Only what took longer, with what it led to.
TEST(Show, SlowerThanShowsTheSlowHandlersAndWhatTheyLedTo) {
  // The threshold is 16000 us. WM_PAINT with 900 is dropped. WM_TIMER with 20000 is kept and
  // brings along what ran inside it, even WM_SETTEXT with just 10. WM_SIZE with 17005 and the
  // nested WM_MOVE with 17000 are each slow in their own right, and each must still be shown once.
  std::string log = Message(0, kW, "a", "WM_PAINT", "0x00000000", "0x00000000", " 1 2 0 loop") +
                    Result(0, kW, "WM_PAINT", "map", "0x00000000", " 900 1 2") +
                    Message(0, kW, "a", "WM_TIMER", "0x00000001", "0x00000000", " 1 2 1000 loop") +
                    Message(1, kW, "a", "WM_SETTEXT", "0x00000000", "0x00000000", " 1 2 1001 nested") +
                    "\r\n(\"src\\a.cpp\" 5 OnSetText)" + Result(1, kW, "WM_SETTEXT", "default", "0x00000001", " 10 1 2") +
                    "\r\nsrc\\a.cpp:6: x failed (5): Access denied.\r\r\n" +
                    Result(0, kW, "WM_TIMER", "map", "0x00000000", " 20000 1 2") +
                    Message(0, kW, "a", "WM_SIZE", "0x00000000", "0x00000000", " 1 2 30000 loop") +
                    Message(1, kW, "a", "WM_MOVE", "0x00000000", "0x00000000", " 1 2 30001 nested") +
                    Result(1, kW, "WM_MOVE", "default", "0x00000000", " 17000 1 2") +
                    Result(0, kW, "WM_SIZE", "map", "0x00000000", " 17005 1 2");
  EXPECT_EQ((std::vector<std::string>{"WM_TIMER", "WM_SETTEXT", "OnSetText", "error: x failed (5): Access denied.",
                                      "WM_SIZE", "WM_MOVE"}),
            Names(Show(log, TL_FILTER(), false, 16000)));
}

TEST(Show, DecodedParameters) {
  // Coordinates are signed words: in 0xFFF6FFEC the low word 0xFFEC is -20 and the high word
  // 0xFFF6 is -10. The wheel's 0xFF88 is -120 in the same way. For WM_KEYUP the 0xC1 at the top of
  // lParam sets bits 31, 30 and 24, hence up, was down and extended. WM_SYSCOMMAND ignores the low
  // four bits, so 0xF063 is SC_CLOSE. An empty text means that nothing is added, as for a pointer.
  const struct {
    const char* name;
    const char* wp;
    const char* lp;
    const char* decoded;
  } kCases[] = {
      {"WM_SIZE", "0x00000002", "0x01E00280", " (maximized 640 x 480)"},
      {"WM_MOVE", "0x00000000", "0xFFF6FFEC", " (x -20, y -10)"},
      {"WM_WINDOWPOSCHANGED", "0x00000000", "0x0019FA3C", ""},
      {"WM_LBUTTONDOWN", "0x00000009", "0x00140010", " (x 16, y 20, MK_LBUTTON|MK_CONTROL)"},
      {"WM_MOUSEMOVE", "0x00000000", "0x00000000", " (x 0, y 0, no keys)"},
      {"#x020A", "0xFF880000", "0x00C80064", " (delta -120, no keys, x 100, y 200)"},
      {"#x020B", "0x00010020", "0x00000000", " (XBUTTON1, MK_XBUTTON1, x 0, y 0)"},
      {"WM_NCLBUTTONDOWN", "0x00000002", "0x00140010", " (HTCAPTION, x 16, y 20)"},
      {"WM_KEYFIRST", "0x0000000D", "0x001C0001", " (VK_RETURN, repeat 1, scan 0x1C)"},
      {"WM_KEYUP", "0x00000070", "0xC13B0001", " (VK_F1, repeat 1, scan 0x3B, extended, was down, up)"},
      {"WM_SYSKEYDOWN", "0x00000041", "0x20000001", " ('A', repeat 1, scan 0x00, alt)"},
      {"WM_CHAR", "0x00000061", "0x001E0001", " ('a', repeat 1, scan 0x1E)"},
      {"WM_CHAR", "0x0000001B", "0x00010001", " ('\\x1B', repeat 1, scan 0x01)"},
      {"WM_COMMAND", "0x00000065", "0x00000000", " (id 101, menu)"},
      {"WM_COMMAND", "0x000003EA", "0x000200B4", " (id 1002, code 0, control 0x000200B4)"},
      {"WM_TIMER", "0x00000007", "0x00000000", " (id 7)"},
      {"WM_ACTIVATE", "0x00010002", "0x00000000", " (WA_CLICKACTIVE, minimized, other 0x00000000)"},
      {"WM_SHOWWINDOW", "0x00000001", "0x00000003", " (shown, SW_PARENTOPENING)"},
      {"WM_SYSCOMMAND", "0x0000F063", "0x00140010", " (SC_CLOSE, x 16, y 20)"},
      {"WM_SYSCOMMAND", "0x0000F100", "0x00000073", " (SC_KEYMENU)"},
      {"WM_SETCURSOR", "0x000100A2", "0x02000001", " (window 0x000100A2, HTCLIENT, mouse 0x0200)"},
      {"WM_PAINT", "0x00000000", "0x00000000", ""},
  };
  for (const auto& c : kCases) {
    // The result is added so that the line ends in a known answer. One line must come out, since
    // message and result are joined.
    std::vector<std::string> lines = Show(Message(0, kW, "x", c.name, c.wp, c.lp) + Result(0, kW, c.name, "map"));
    ASSERT_EQ(1u, lines.size()) << c.name;
    std::string line = lines[0];
    // The wanted text runs from the parameters up to the arrow without a gap. A case with nothing
    // decoded therefore fails if any text is put between lParam and "-> map".
    std::string want = std::string(c.wp) + " " + c.lp + c.decoded + " -> map";
    EXPECT_NE(std::string::npos, line.find(want)) << line;
  }
}

// Each range of the category table, with the numbers just outside it.
TEST(Show, CategoriesOfMessagesWithEachRangesNeighbours) {
  // Both ends of a range stand here with the numbers next to them, so a bound moved by one is
  // caught. The mouse range is an example: 0x0200 and 0x020E are inside, 0x01FF and 0x020F are
  // TL_OTHER. Ranges may also touch: 0x0080 is TL_WINDOW, 0x0081 to 0x0086 are TL_NONCLIENT and
  // 0x0087 is TL_KEYBOARD.
  const struct {
    uint32_t msg;
    int category;
  } kCases[] = {
      {0x0000, TL_OTHER},     {0x0001, TL_WINDOW},    {0x0003, TL_WINDOW},    {0x0004, TL_OTHER},
      {0x0005, TL_WINDOW},    {0x0006, TL_WINDOW},    {0x0007, TL_KEYBOARD},  {0x0008, TL_KEYBOARD},
      {0x0009, TL_OTHER},     {0x000A, TL_WINDOW},    {0x000B, TL_PAINT},     {0x000C, TL_WINDOW},
      {0x000E, TL_WINDOW},    {0x000F, TL_PAINT},     {0x0010, TL_WINDOW},    {0x0013, TL_WINDOW},
      {0x0014, TL_PAINT},     {0x0015, TL_PAINT},     {0x0016, TL_WINDOW},    {0x0017, TL_OTHER},
      {0x0018, TL_WINDOW},    {0x0019, TL_OTHER},     {0x001B, TL_OTHER},     {0x001C, TL_WINDOW},
      {0x001D, TL_OTHER},     {0x001E, TL_OTHER},     {0x001F, TL_WINDOW},    {0x0020, TL_MOUSE},
      {0x0021, TL_MOUSE},     {0x0022, TL_WINDOW},    {0x0023, TL_OTHER},     {0x0024, TL_WINDOW},
      {0x0025, TL_OTHER},     {0x0026, TL_PAINT},     {0x0027, TL_PAINT},     {0x0028, TL_OTHER},
      {0x002F, TL_OTHER},     {0x0030, TL_WINDOW},    {0x0033, TL_WINDOW},    {0x0034, TL_OTHER},
      {0x0036, TL_OTHER},     {0x0037, TL_WINDOW},    {0x0038, TL_OTHER},     {0x0045, TL_OTHER},
      {0x0046, TL_WINDOW},    {0x0047, TL_WINDOW},    {0x0048, TL_OTHER},     {0x004F, TL_OTHER},
      {0x0050, TL_KEYBOARD},  {0x0051, TL_KEYBOARD},  {0x0052, TL_OTHER},     {0x007B, TL_OTHER},
      {0x007C, TL_WINDOW},    {0x007D, TL_WINDOW},    {0x007E, TL_PAINT},     {0x007F, TL_WINDOW},
      {0x0080, TL_WINDOW},    {0x0081, TL_NONCLIENT}, {0x0086, TL_NONCLIENT}, {0x0087, TL_KEYBOARD},
      {0x0088, TL_PAINT},     {0x0089, TL_OTHER},     {0x009F, TL_OTHER},     {0x00A0, TL_NONCLIENT},
      {0x00AD, TL_NONCLIENT}, {0x00AE, TL_OTHER},     {0x00FE, TL_OTHER},     {0x00FF, TL_KEYBOARD},
      {0x0100, TL_KEYBOARD},  {0x0109, TL_KEYBOARD},  {0x010A, TL_OTHER},     {0x010C, TL_OTHER},
      {0x010D, TL_KEYBOARD},  {0x010F, TL_KEYBOARD},  {0x0110, TL_OTHER},     {0x0112, TL_OTHER},
      {0x0113, TL_TIMER},     {0x0114, TL_OTHER},     {0x0117, TL_OTHER},     {0x0118, TL_TIMER},
      {0x0119, TL_OTHER},     {0x0131, TL_OTHER},     {0x0132, TL_PAINT},     {0x0138, TL_PAINT},
      {0x0139, TL_OTHER},     {0x01FF, TL_OTHER},     {0x0200, TL_MOUSE},     {0x020E, TL_MOUSE},
      {0x020F, TL_OTHER},     {0x0210, TL_WINDOW},    {0x0211, TL_OTHER},     {0x0213, TL_OTHER},
      {0x0214, TL_WINDOW},    {0x0215, TL_MOUSE},     {0x0216, TL_WINDOW},    {0x0217, TL_OTHER},
      {0x0230, TL_OTHER},     {0x0231, TL_WINDOW},    {0x0232, TL_WINDOW},    {0x0233, TL_OTHER},
      {0x0280, TL_OTHER},     {0x0281, TL_KEYBOARD},  {0x0291, TL_KEYBOARD},  {0x0292, TL_OTHER},
      {0x029F, TL_OTHER},     {0x02A0, TL_NONCLIENT}, {0x02A1, TL_MOUSE},     {0x02A2, TL_NONCLIENT},
      {0x02A3, TL_MOUSE},     {0x02A4, TL_OTHER},     {0x0311, TL_OTHER},     {0x0312, TL_KEYBOARD},
      {0x0313, TL_OTHER},     {0x0316, TL_OTHER},     {0x0317, TL_PAINT},     {0x0318, TL_PAINT},
      {0x0319, TL_OTHER},     {0x0400, TL_OTHER},     {0xC000, TL_OTHER},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.category, TL_CategoryOf(c.msg)) << std::hex << c.msg;
}

// Every byte of the log reaches the output escaped, in every field, with
// colour and without; the only ESC in the output starts the reader's own marks.
TEST(Show, EveryByteOfTheLogIsEscapedInEveryField) {
  // Contains a sequence that sets a terminal's title, one that hides text, a bare carriage return
  // and 0x9B, the single-byte form of ESC [. There is no line feed in it, so it does not break a
  // record into two lines.
  const std::string evil = "\033]2;PWNED-BY-LOG\007\033[8m\r\x9B";
  // The bytes go into the path and text of a note, a class name, the path and text of a failure, a
  // torn piece and the path of an unfinished MsgMapNotFound. The message and its result share a
  // line, which makes five lines in all.
  std::string log = "\r\n(\"src\\" + evil + "evil.cpp\" 7 note" + evil + ")" +
                    "\r\n(\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"" + evil + "\" WM_PAINT 0x00000000 0x00000000)" +
                    "\r\n(\"src\\gwp.cpp\" 131 result 0 0x000100A2 WM_PAINT map 0x00000000)" +
                    "\r\nsrc\\" + evil + ":3: x failed (5): " + evil + "\r\r\n" + "\r\n" + evil + "(\"torn" +
                    "\r\n(\"src\\" + evil + "\" 9 MsgMapNotFound";
  for (bool colour : {false, true}) {
    std::vector<std::string> lines = Show(log, TL_FILTER(), colour);
    ASSERT_EQ(5u, lines.size());
    for (const std::string& line : lines) {
      for (size_t at = 0; at < line.size(); ++at) {
        unsigned char c = (unsigned char)line[at];
        if (c == 0x1B) {
          // Takes the text from ESC up to the next m. If there is no m, the result can't equal one
          // of the listed marks and the check fails. The loop does not skip the mark: its
          // remaining characters are printable and pass the other branch.
          std::string mark = line.substr(at, line.find('m', at) + 1 - at);
          EXPECT_TRUE(mark == "\033[0m" || mark == "\033[1m" || mark == "\033[1;31m" || mark == "\033[33m" ||
                      mark == "\033[35m")
              << line;
          EXPECT_TRUE(colour) << line;
        } else {
          // Printable ASCII alone is allowed, so DEL and all bytes from 0x80 up have to be escaped
          // too.
          EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
        }
      }
    }
    // The backslash after src is turned into a slash as a path separator, but the backslashes that
    // the escaping adds must stay as they are.
    EXPECT_NE(std::string::npos, lines[0].find("src/\\x1B]2;PWNED-BY-LOG\\x07\\x1B[8m\\x0D\\x9Bevil.cpp:7:"));
  }
}

// A message that never returns, then records of 60 KB: what is queued behind
// it goes out long before the end, so memory stays bounded.
TEST(Show, QueuedLinesAreBoundedWhateverTheLog) {
  // Each 0x01 byte is shown as the four characters \x01, the widest an escaped byte gets, so the
  // notes put the greatest load on the queue.
  std::string note = "\r\n(\"p\" 1 " + std::string(60000, '\x01') + ")";
  std::string path = "tracelog-bounded.tmp";
  // Binary mode, so that ftell below counts the bytes written, with no line ends translated.
  FILE* file = fopen(path.c_str(), "w+b");
  ASSERT_NE(nullptr, file);
  {
    // The block ends the lives of the reader, show and output before the file they write to is
    // closed.
    TL_Output out(file);
    TL_Show show(&out, TL_FILTER(), false, "log");
    TL_Reader reader(&show);
    std::string head = Message(0, kW, "x", "WM_PAINT");
    // WM_PAINT never gets its result, so its line stays undecided and the notes that follow have
    // to queue behind it.
    reader.Feed(head.data(), head.size());
    for (int i = 0; i < 2000; ++i) reader.Feed(note.data(), note.size());
    // Measured before the reader is flushed and show is finished, because those would write out
    // the rest and hide a queue that had kept everything. TL_Output is flushed first so that its
    // own buffer is not mistaken for the queue.
    out.Flush();
    // 2000 lines of what is shown of each note (2048 bytes, four times wider escaped).
    EXPECT_GT(ftell(file), 1000L * TL_Show::kShown * 4);
    reader.Flush();
    show.Finish();
  }
  fclose(file);
  remove(path.c_str());
}

TEST(Show, ColourMarksFailuresUnreadableLinesAndMissingResults) {
  std::string log = Message(0, kW, "x", "WM_PAINT") + "\r\np:1: x failed (5): Access is denied.\r\r\n" + "\r\n(\"p";
  const std::vector<std::string> expected = {
      "0x000100A2 \"x\" \033[1mWM_PAINT\033[0m 0x00000000 0x00000000 -> \033[33mno result\033[0m",
      "  p:1: \033[1;31merror:\033[0m x failed (5): Access is denied.",
      "log.txt:5: \033[35munreadable:\033[0m (\"p",
  };
  EXPECT_EQ(expected, Show(log, TL_FILTER(), true));
}

// Whatever mix of records, pieces of them and bytes, in whatever pieces and
// with follow's pauses anywhere: show ends, and writes no more lines than
// records and results that came late.
TEST(Show, AnyMixOfRecordsAndPiecesEnds) {
  // The seed is fixed, so each run goes through the same rounds and the round number in a failed
  // check is enough to find the log again.
  std::mt19937 random(3);
  const char* hwnds[] = {kW, kC};
  const char* names[] = {"WM_PAINT", "WM_TIMER", "#x0004"};
  const char* answers[] = {"map", "default", "none"};
  for (int round = 0; round < 300; ++round) {
    std::string log;
    for (int n = random() % 60; n > 0; --n) {
      // With three depths, two windows and three names, messages and results often match by
      // chance, and just as well come too early, twice or not at all.
      int depth = random() % 3;
      const char* h = hwnds[random() % 2];
      const char* name = names[random() % 3];
      switch (random() % 8) {
        case 0: case 1: log += Message(depth, h, "c", name); break;
        case 2: case 3: log += Result(depth, h, name, answers[random() % 3]); break;
        case 4: log += "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound"; break;
        // Either the second half of a MsgMapNotFound pair or a lone closing bracket. Neither
        // depends on what was added before, so halves turn up without their partner.
        case 5: log += random() % 2 ? "\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER))" : ")"; break;
        case 6: log += "\r\np:1: x failed (5): Access is denied.\r\r\n"; break;
        // One to five copies of a single random byte, which may be a line break, a quote or a
        // zero.
        default: log += std::string(1 + random() % 5, (char)(random() % 256)); break;
      }
    }
    long long records = 0, late = 0;
    std::vector<std::string> lines = Lines(Output([&](FILE* file) {
      TL_Output out(file);
      // Odd rounds use colour and every third round a threshold of 5 us, although these records
      // carry no times, so both settings are tried on the same kind of log.
      TL_Show show(&out, TL_FILTER(), round % 2 == 1, "log", round % 3 == 0 ? 5 : 0);
      TL_Reader reader(&show);
      for (size_t at = 0; at < log.size();) {
        // At least 1 byte and at most 50, cut to what is left, so the loop always moves on and
        // ends exactly at the end of the log.
        size_t step = std::min<size_t>(1 + random() % 50, log.size() - at);
        reader.Feed(log.data() + at, step);
        at += step;
        if (random() % 4 == 0) {
          // Stands in for a pause in follow: the splitter gives up what it holds, then show is
          // told that nothing more is coming for now. A result that arrives after this may find
          // its message already written.
          reader.Splitter().Flush();
          show.Idle();
        }
      }
      reader.Flush();
      show.Finish();
      // Read after the last flush so that the final records are counted, and inside the lambda
      // because the reader is gone once it returns.
      records = reader.Records();
    }));
    // A result whose message is not waiting is written as a line with "<- ". These are counted on
    // top of the records to make the upper bound.
    for (const std::string& line : lines) late += line.find("<- ") != std::string::npos;
    ASSERT_LE((long long)lines.size(), records + late) << "round " << round;
  }
}

// follow, driven by its step: the test writes to the log between the looks.
class Follow : public LogTest {
 protected:
  // Runs follow on the test log without threads or waiting. Follow calls the lambda between its
  // looks; each call carries out one step, and the call after the last step returns false, which
  // ends follow. An empty step is a look that finds nothing changed.
  std::vector<std::string> Run(const std::vector<std::function<void()>>& steps, const TL_FILTER& filter = TL_FILTER()) {
    return Lines(Output([&](FILE* file) {
      TL_Output out(file);
      TL_Show show(&out, filter, false, testkit::kLogPath);
      // Lives outside the lambda so that it keeps its place from one call to the next.
      size_t next = 0;
      TL_Follow(testkit::kLogPath, &show, [&] {
        if (next == steps.size()) return false;
        steps[next++]();
        return true;
      });
    }));
  }
  // Opens and closes the file each time, so the bytes are in it before follow looks again. Binary
  // mode keeps the carriage returns as given.
  void Append(const std::string& bytes) {
    FILE* f = fopen(testkit::kLogPath, "ab");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  // Bytes written in place: the same file, from its start.
  void Rewrite(const std::string& bytes) {
    // This mode needs an existing file and does not empty it. The new bytes must be at least as
    // long as the old ones, or the old end would remain behind them.
    FILE* f = fopen(testkit::kLogPath, "r+b");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  // Another file put in the log's place, made while the first still exists.
  void Replace(const std::string& bytes) {
    // While both files exist they can't share an identity, so the new one is sure to differ from
    // the old in whatever the file system uses to tell files apart.
    std::string other = std::string(testkit::kLogPath) + ".new";
    FILE* f = fopen(other.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    // The old log has to go first, since rename on Windows does not replace an existing file.
    remove(testkit::kLogPath);
    ASSERT_EQ(0, rename(other.c_str(), testkit::kLogPath));
  }
  // The line follow writes about the log itself, as opposed to a record from it.
  std::string Note(const char* what) { return std::string("tracelog: ") + testkit::kLogPath + what; }
};

TEST_F(Follow, ALogThatGrowsVanishesAndComesBack) {
  sandbox.WriteLog("\r\n(\"src\\hello.cpp\" 40 WinMain)" + Message(0, kW, "hello", "WM_CREATE"));
  // Follow does not hold back an open message for good: WM_CREATE is shown as pending, and its
  // result later gets a line of its own with "<-". MsgMapNotFound is different and waits until the
  // last bracket completes it. The empty step after the removal checks that the loss is reported
  // once, not at each look.
  std::vector<std::string> lines = Run({
      [&] { Append(Message(1, kC, "Static", "WM_SETTEXT") + Result(1, kC, "WM_SETTEXT", "map")); },
      [&] { Append(Result(0, kW, "WM_CREATE", "map")); },
      [] {},  // nothing new
      [&] { Append("\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER)"); },
      [&] { Append(")"); },
      [&] { sandbox.RemoveLog(); },
      [] {},
      [&] { sandbox.WriteLog("\r\n(\"src\\hello.cpp\" 40 WinMain)"); },
      [&] { Append("\r\n(\"src\\hello.cpp\" 41 again)"); },
  });
  const std::vector<std::string> expected = {
      "src/hello.cpp:40: WinMain",
      "0x000100A2 \"hello\" WM_CREATE 0x00000000 0x00000000 -> (pending)",
      "  0x000100C4 \"Static\" WM_SETTEXT 0x00000000 0x00000000 -> map 0x00000000",
      "<- 0x000100A2 WM_CREATE -> map 0x00000000",
      "src/gwp.cpp:77: MsgMapNotFound WM_TIMER",
      Note(" is gone; waiting for it"),
      Note(" is back; reading it from the start"),
      "src/hello.cpp:40: WinMain",
      "src/hello.cpp:41: again",
  };
  EXPECT_EQ(expected, lines);
}

// Between two looks the log was cut short, replaced by another file, or
// written anew past where follow had read: each is noticed and said, and
// nothing of the new log is skipped.
TEST_F(Follow, ALogReplacedOrWrittenAnewIsReadFromItsStart) {
  // The first log is 24 bytes and the second 60, so after the rewrite the file has grown and its
  // size alone would suggest an append; reading on from byte 24 would lose B1 and B2. The
  // replacement has 24 bytes again, fewer than 60, yet must be called replaced and not cut short.
  // The last log has 11 bytes in the same file and is the one cut short.
  const std::string a = "\r\n(\"p\" 1 A1)\r\n(\"p\" 1 A2)";
  const std::string b = "\r\n(\"p\" 2 B1)\r\n(\"p\" 2 B2)\r\n(\"p\" 2 B3)\r\n(\"p\" 2 B4)\r\n(\"p\" 2 B5)";
  sandbox.WriteLog(a);
  std::vector<std::string> lines = Run({
      [&] { Rewrite(b); },               // the same file, refilled past the old end
      [&] { Replace(a); },               // another file
      [&] { sandbox.WriteLog("\r\n(\"p\" 3 C)"); },  // shorter
  });
  const std::vector<std::string> expected = {
      "p:1: A1", "p:1: A2",
      Note(" was written anew; reading it from the start"),
      "p:2: B1", "p:2: B2", "p:2: B3", "p:2: B4", "p:2: B5",
      Note(" was replaced; reading it from the start"),
      "p:1: A1", "p:1: A2",
      Note(" was cut short; reading it from the start"),
      "p:3: C",
  };
  EXPECT_EQ(expected, lines);
}

// A record is shown once whole: one another writer is halfway through is
// held until its rest comes.
TEST_F(Follow, ARecordWrittenInHalvesIsShownOnceWhole) {
  // The record is cut in the middle of its text and the failure in the middle of the word
  // "failed", after 20 bytes. Neither first half may be shown or called unreadable at the look
  // that finds it.
  std::string record = "\r\n(\"src\\x.cpp\" 5 " + std::string(10000, 'r') + ")";
  std::string failure = "\r\nsrc\\x.cpp:6: x failed (5): Access denied.\r\r\n";
  // Creates the log empty, so that follow has no reason to say it is waiting and the two records
  // are the whole output.
  sandbox.WriteLog("");
  std::vector<std::string> lines = Run({
      [&] { Append(record.substr(0, 5000)); },
      [&] { Append(record.substr(5000)); },
      [&] { Append(failure.substr(0, 20)); },
      [&] { Append(failure.substr(20)); },
      [] {}, [] {},
  });
  ASSERT_EQ(2u, lines.size());
  // Just the start is compared, because a text this long is not shown in full.
  EXPECT_EQ(0u, lines[0].find("src/x.cpp:5: rrrr"));
  EXPECT_EQ("src/x.cpp:6: error: x failed (5): Access denied.", lines[1]);
}

TEST_F(Follow, ALogNotThereYetIsWaitedFor) {
  // The first look finds no log and says so, the empty step must not repeat it, and the log's
  // arrival is announced before its first record.
  std::vector<std::string> lines = Run({[] {}, [&] { sandbox.WriteLog("\r\n(\"p\" 1 first)"); }});
  const std::vector<std::string> expected = {Note(" is not there yet; waiting for it"), Note(" is there now"),
                                             "p:1: first"};
  EXPECT_EQ(expected, lines);
}

// A file past 4 GiB: seeking and reading at 64-bit offsets in every build.
TEST_F(LogTest, OffsetsPastFourGigabytes) {
  // The 11 puts the offset off any round boundary. Cut to 32 bits it would become 65547, so a
  // build that loses the upper half would seek to the wrong place and read zeros instead of the
  // record.
  const unsigned long long beyond = (4ull << 30) + 65536 + 11;
  const char* path = "tracelog-sparse.tmp";
  {
    // Just creates the file, because the mode used below to write at an offset needs one that
    // exists.
    FILE* f = fopen(path, "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
  }
  TL_File file;
  // Grown by writing at the offset: sparse where the file system allows.
  FILE* f = fopen(path, "r+b");
  ASSERT_NE(nullptr, f);
#ifdef _WIN32
  // On Windows long has 32 bits even in 64-bit builds, so plain fseek can't take this offset.
  ASSERT_EQ(0, _fseeki64(f, (long long)beyond, SEEK_SET));
#else
  ASSERT_EQ(0, fseeko(f, (off_t)beyond, SEEK_SET));
#endif
  fputs("\r\n(\"p\" 1 far)", f);
  fclose(f);
  TL_LOOK look = TL_Look(path);
  // The record is 13 bytes long: the line break's 2 and 11 for the text in brackets.
  EXPECT_EQ(beyond + 13, look.size);
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.Seek(beyond));
  char text[13];
  ASSERT_EQ(sizeof text, file.Read(text, sizeof text));
  EXPECT_EQ("\r\n(\"p\" 1 far)", std::string(text, sizeof text));
  // Closed before the removal, since Windows may refuse to delete a file that is still open.
  file.Close();
  remove(path);
}

}  // namespace
