// `tracelog show` and `follow`: the lines a log becomes, message pairing,
// filters, colour, and a log that grows, vanishes and comes back.
#include "logshow.h"
#include "msgcategory.h"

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

// Checks the text that `tracelog show` and `follow` write, by building small logs in memory and
// comparing the output line by line. Show feeds a whole log through TL_Splitter into TL_Show and
// returns what was written as separate lines. Message, Result and CreationLog build the input in
// the form the traced program writes it. One test feeds random mixtures in random pieces and
// checks a bound on the number of lines. The Follow fixture hands TL_Follow a list of steps that
// change the log on disk between its looks.
std::vector<std::string> Show(const std::string& log, const TL_FILTER& filter = TL_FILTER(), bool colour = false) {
  return Lines(Output([&](FILE* out) {
    TL_Show show(out, filter, colour, "log.txt");
    TL_Splitter splitter(&show);
    splitter.Feed(log.data(), log.size());
    // Flush comes before Finish, so that a last piece the splitter still holds reaches show before
    // show is told that the log is over.
    splitter.Flush();
    show.Finish();
  }));
}

// Builds one message record, led by its own line break so that calls can be joined with +. The
// depth becomes indentation in the expected lines, two blanks for each level: depth 2 puts four
// more blanks before the handle.
std::string Message(int depth, const char* hwnd, const char* cls, const char* name, const char* wp = "0x00000000",
                    const char* lp = "0x00000000") {
  return "\r\n(\"src\\gwp.cpp\" 120 message " + std::to_string(depth) + " " + hwnd + " \"" + cls + "\" " + name +
         " " + wp + " " + lp + ")";
}

// Builds the record that answers a Message of the same depth, handle and name. It carries no class
// and a different source line, 131 instead of 120, which tells a result printed on its own from
// one joined to its message.
std::string Result(int depth, const char* hwnd, const char* name, const char* answer, const char* result = "0x00000000") {
  return "\r\n(\"src\\gwp.cpp\" 131 result " + std::to_string(depth) + " " + hwnd + " " + name + " " + answer + " " +
         result + ")";
}

// Handles of the parent, class "hello", and of its child, class "Static", in the creation log.
const char kW[] = "0x000100A2";
const char kC[] = "0x000100C4";

// The creation of a window as Wine sends it, a message to a child in between,
// a handler that never returned, and the records around them.
std::string CreationLog() {
  // WM_CREATE stays open at depth 0 while the child's WM_SETTEXT at depth 1 and the parent's
  // WM_PARENTNOTIFY at depth 2 are answered, innermost first. WM_PAINT gets no result before the
  // next message at its depth, and the record cut off at "hel" has no closing bracket.
  // MsgMapNotFound holds a second record inside its brackets, hence the two closing ones.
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
  const std::vector<std::string> expected = {
      "src/hello.cpp:40: WinMain",
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_GETMINMAXINFO 0x00000000 0x0019F9E8 -> default 0x00000000",
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_NCCREATE 0x00000000 0x00000000 -> default 0x00000001",
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_CREATE 0x00000000 0x00000000 -> map 0x00000000",
      "src/gwp.cpp:120:   0x000100C4 \"Static\" WM_SETTEXT 0x00000000 0x00000000 -> map 0x00000001",
      "src/gwp.cpp:120:     0x000100A2 \"hello\" WM_PARENTNOTIFY 0x00000000 0x00000000 -> none 0x00000000",
      "src/hello.cpp:55: error: CreateWindow failed (1400): Invalid window handle.",
      "src/gwp.cpp:77: MsgMapNotFound #x0004",
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_PAINT 0x00000000 0x00000000 -> no result",
      "log.txt:18: unreadable: (\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"hel",
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_TIMER 0x00000001 0x00000000 -> no result",
  };
  EXPECT_EQ(expected, Show(CreationLog()));
}

TEST(Show, SixtyFourBitValuesAndResultsWithoutTheirMessage) {
  const char w[] = "0x00000000000100A2";
  // WM_SIZE is already answered when the WM_MOVE result arrives, so that result has no message to
  // join and gets a line of its own. The 16-digit values must come out at the width they had in
  // the log.
  std::string log = Message(0, w, "x", "WM_SIZE", "0x0000000000000000", "0x00000000012C0190") +
                    Result(0, w, "WM_SIZE", "default", "0x0000000000000000") +
                    Result(0, w, "WM_MOVE", "map", "0xFFFFFFFFFFFFFFFF");
  const std::vector<std::string> expected = {
      "src/gwp.cpp:120: 0x00000000000100A2 \"x\" WM_SIZE 0x0000000000000000 0x00000000012C0190 -> default "
      "0x0000000000000000",
      "src/gwp.cpp:131: <- 0x00000000000100A2 WM_MOVE -> map 0xFFFFFFFFFFFFFFFF (no message record)",
  };
  EXPECT_EQ(expected, Show(log));
}

TEST(Show, FiltersBySourceFileClassNameAndCategory) {
  struct Case {
    const char* what;
    TL_FILTER filter;
    std::vector<std::string> names;  // the message names and records shown, failures always
  };
  // Reduces an output line to what the cases compare. A message line gives the word after the
  // quoted class, so `"hello" WM_PAINT 0x00000000` gives WM_PAINT. Another line loses its place,
  // the part up to the first blank.
  auto Names = [](const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
      size_t quote = line.find("\" ");
      // An unreadable line repeats the raw record, whose quoted file name would otherwise pass for
      // a class.
      bool message = quote != std::string::npos && line.find("unreadable:") == std::string::npos;
      names.push_back(!message ? line.substr(line.find(' ') + 1)
                                                 : line.substr(quote + 2, line.find(' ', quote + 2) - quote - 2));
    }
    return names;
  };
  // The failure report and the torn line are expected in each case below, because no filter hides
  // them.
  const std::string failure = "error: CreateWindow failed (1400): Invalid window handle.";
  const std::string torn = "unreadable: (\"src\\gwp.cpp\" 120 message 0 0x000100A2 \"hel";
  // The filter's members are source files, classes, message names and a mask of categories; an
  // empty list or 0 sets no limit. Different members must match together: class "hello" with
  // TL_WINDOW leaves out the WM_SETTEXT sent to "Static". Within one list a single match is
  // enough.
  Case cases[] = {
      {"a file by its tail", {{"hello.cpp"}, {}, {}, 0}, {"WinMain", failure, torn}},
      {"a file by its path, either slash", {{"src\\gwp.cpp"}, {}, {}, 0},
       {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_CREATE", "WM_SETTEXT", "WM_PARENTNOTIFY", failure,
        "MsgMapNotFound #x0004", "WM_PAINT", torn, "WM_TIMER"}},
      {"not a part of a name", {{"llo.cpp"}, {}, {}, 0}, {failure, torn}},
      {"a class", {{}, {"Static"}, {}, 0}, {"WM_SETTEXT", failure, torn}},
      {"two names", {{}, {}, {"WM_PAINT", "WM_CREATE"}, 0}, {"WM_CREATE", failure, "WM_PAINT", torn}},
      {"painting", {{}, {}, {}, TL_PAINT}, {failure, "WM_PAINT", torn}},
      {"window management", {{}, {}, {}, TL_WINDOW},
       {"WM_GETMINMAXINFO", "WM_CREATE", "WM_SETTEXT", "WM_PARENTNOTIFY", failure, torn}},
      {"non-client and timer", {{}, {}, {}, TL_NONCLIENT | TL_TIMER}, {"WM_NCCREATE", failure, torn, "WM_TIMER"}},
      {"other, and names the table lacks", {{}, {}, {}, TL_OTHER}, {failure, "MsgMapNotFound #x0004", torn}},
      {"a class and a category", {{}, {"hello"}, {}, TL_WINDOW},
       {"WM_GETMINMAXINFO", "WM_CREATE", "WM_PARENTNOTIFY", failure, torn}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, Names(Show(CreationLog(), c.filter))) << c.what;
}

TEST(Show, CategoriesOfMessagesAsSpyToolsGroupThem) {
  // A message may be given by name or as "#x" and its hexadecimal number, so #x020A, the mouse
  // wheel, must land with the mouse messages. A word that is no message name falls to TL_OTHER.
  const struct {
    const char* name;
    int category;
  } kCases[] = {{"WM_MOUSEMOVE", TL_MOUSE},       {"#x020A", TL_MOUSE},         {"WM_SETCURSOR", TL_MOUSE},
                {"WM_KEYFIRST", TL_KEYBOARD},     {"WM_CHAR", TL_KEYBOARD},     {"WM_SETFOCUS", TL_KEYBOARD},
                {"WM_IME_SETCONTEXT", TL_KEYBOARD}, {"WM_SIZE", TL_WINDOW},     {"WM_WINDOWPOSCHANGED", TL_WINDOW},
                {"WM_NCHITTEST", TL_NONCLIENT},   {"WM_NCLBUTTONDOWN", TL_NONCLIENT}, {"WM_PAINT", TL_PAINT},
                {"WM_ERASEBKGND", TL_PAINT},      {"WM_CTLCOLORSTATIC", TL_PAINT}, {"WM_TIMER", TL_TIMER},
                {"WM_COMMAND", TL_OTHER},         {"WM_USER", TL_OTHER},        {"#xC000", TL_OTHER},
                {"WM_NULL", TL_OTHER},            {"NOT_A_NAME", TL_OTHER}};
  for (const auto& c : kCases) EXPECT_EQ(c.category, TL_Category(c.name)) << c.name;
}

TEST(Show, ColourMarksFailuresUnreadableLinesAndMissingResults) {
  std::string log = Message(0, kW, "x", "WM_PAINT") + "\r\np:1: x failed (5): Access is denied.\r\r\n" + "\r\n(\"p";
  // Bold marks the message name, yellow a missing result, red a failure and magenta an unreadable
  // line. Each mark is closed at once by a reset, so the text after it stays plain.
  const std::vector<std::string> expected = {
      "src/gwp.cpp:120: 0x000100A2 \"x\" \033[1mWM_PAINT\033[0m 0x00000000 0x00000000 -> \033[33mno result\033[0m",
      "p:1: \033[1;31merror:\033[0m x failed (5): Access is denied.",
      "log.txt:5: \033[35munreadable:\033[0m (\"p",
  };
  EXPECT_EQ(expected, Show(log, TL_FILTER(), true));
}

// Whatever mix of records, pieces of them and bytes, in whatever pieces and
// with follow's pauses anywhere: show ends, and writes no more lines than
// records and results that came late.
TEST(Show, AnyMixOfRecordsAndPiecesEnds) {
  // The fixed seed gives the same rounds on each run, so the round number in a failure message is
  // enough to find the log again.
  std::mt19937 random(3);
  const char* hwnds[] = {kW, kC};
  const char* names[] = {"WM_PAINT", "WM_TIMER", "#x0004"};
  const char* answers[] = {"map", "default", "none"};
  for (int round = 0; round < 300; ++round) {
    std::string log;
    // Up to 59 pieces; with none the log is empty, which must end cleanly too.
    for (int n = random() % 60; n > 0; --n) {
      int depth = random() % 3;
      const char* h = hwnds[random() % 2];
      const char* name = names[random() % 3];
      switch (random() % 8) {
        case 0: case 1: log += Message(depth, h, "c", name); break;
        case 2: case 3: log += Result(depth, h, name, answers[random() % 3]); break;
        // This record is left open. The pieces of the next case may close it, or a stray bracket
        // may arrive with nothing open.
        case 4: log += "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound"; break;
        case 5: log += random() % 2 ? "\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER))" : ")"; break;
        case 6: log += "\r\np:1: x failed (5): Access is denied.\r\r\n"; break;
        default: log += std::string(1 + random() % 5, (char)(random() % 256)); break;
      }
    }
    // Declared outside the lambda because show, which counts the records, is gone once Output
    // returns.
    long long records = 0, late = 0;
    std::vector<std::string> lines = Lines(Output([&](FILE* out) {
      TL_Show show(out, TL_FILTER(), round % 2 == 1, "log");
      TL_Splitter splitter(&show);
      for (size_t at = 0; at < log.size();) {
        // Pieces of 1 to 50 bytes cut records at arbitrary points; the minimum keeps the last
        // piece inside the log.
        size_t step = std::min<size_t>(1 + random() % 50, log.size() - at);
        splitter.Feed(log.data() + at, step);
        at += step;
        // After about one piece in four the log seems to pause. Messages still waiting may then be
        // written as pending, and their results come later on "<- " lines.
        if (random() % 4 == 0) {
          splitter.Flush();
          show.Idle();
        }
      }
      splitter.Flush();
      show.Finish();
      records = show.Records();
    }));
    for (const std::string& line : lines) late += line.find("<- ") != std::string::npos;
    // An upper bound and not an equality, since a result joined to its message adds no line.
    ASSERT_LE((long long)lines.size(), records + late) << "round " << round;
  }
}

// follow, driven by its step: the test writes to the log between the looks.
class Follow : public LogTest {
 protected:
  // Runs TL_Follow with a callback that performs one step per call and returns false when none is
  // left, which ends the following. The log is looked at once before the first step and again
  // after each one, so what a step writes is seen before the next step changes it.
  std::vector<std::string> Run(const std::vector<std::function<void()>>& steps) {
    return Lines(Output([&](FILE* out) {
      TL_Show show(out, TL_FILTER(), false, testkit::kLogPath);
      size_t next = 0;
      TL_Follow(testkit::kLogPath, &show, [&] {
        if (next == steps.size()) return false;
        steps[next++]();
        return true;
      });
    }));
  }
  // Writes the old contents again with the new bytes behind them, so to the follower the log has
  // just grown.
  void Append(const std::string& bytes) { sandbox.WriteLog(sandbox.Log() + bytes); }
};

TEST_F(Follow, ALogThatGrowsVanishesAndComesBack) {
  sandbox.WriteLog("\r\n(\"src\\hello.cpp\" 40 WinMain)" + Message(0, kW, "hello", "WM_CREATE"));
  std::string gone = std::string("tracelog: ") + testkit::kLogPath + " is gone; waiting for it";
  std::string back = std::string("tracelog: ") + testkit::kLogPath + " is back; reading it from the start";
  // WM_CREATE is unanswered at the first look, so it is printed as pending and its result later
  // gets its own line. WM_SETTEXT and its result arrive in one step and share a line. The
  // MsgMapNotFound record lacks its last bracket for one step and must still come out once and
  // whole. The log stays away for two looks but is reported gone once.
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
      "src/gwp.cpp:120: 0x000100A2 \"hello\" WM_CREATE 0x00000000 0x00000000 -> (pending)",
      "src/gwp.cpp:120:   0x000100C4 \"Static\" WM_SETTEXT 0x00000000 0x00000000 -> map 0x00000000",
      "src/gwp.cpp:131: <- 0x000100A2 WM_CREATE -> map 0x00000000",
      "src/gwp.cpp:77: MsgMapNotFound WM_TIMER",
      gone,
      back,
      "src/hello.cpp:40: WinMain",
      "src/hello.cpp:41: again",
  };
  EXPECT_EQ(expected, lines);
}

TEST_F(Follow, ALogEmptiedMeanwhileIsReadFromItsStart) {
  sandbox.WriteLog("\r\n(\"src\\hello.cpp\" 40 WinMain)\r\n(\"src\\hello.cpp\" 41 WinMain)");
  // The log shrinks from 60 bytes to 13 in one step, so the place reached in the old text lies
  // beyond the end of the new one.
  std::vector<std::string> lines = Run({[&] { sandbox.WriteLog("\r\n(\"p\" 1 new)"); }});
  const std::vector<std::string> expected = {
      "src/hello.cpp:40: WinMain",
      "src/hello.cpp:41: WinMain",
      std::string("tracelog: ") + testkit::kLogPath + " was emptied; reading it from the start",
      "p:1: new",
  };
  EXPECT_EQ(expected, lines);
}

}  // namespace
