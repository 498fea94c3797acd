// The commands as a user gives them: on and off, a missing log, help and
// bad command lines, colour only on a terminal and never under NO_COLOR.
#include "console.h"
#include "logfile.h"
#include "tlcommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testkit.h"
#include "tlkit.h"

#include <string>
#include <vector>

namespace {

using testkit::LogTest;

// What a run of the command leaves behind: its exit status and the text of its two output streams.
struct Outcome {
  int status;
  std::string out, err;
};

// Runs TL_Main in this process with `args` as the user would type them after the program's name.
// Whether the output is a terminal and the value of NO_COLOR are passed in, so the results do not
// depend on where the tests run.
Outcome Tracelog(std::vector<const char*> args, bool terminal = false, const char* noColor = nullptr) {
  args.insert(args.begin(), "tracelog");
  // The status stays -1, which no test expects, unless TL_Main returns.
  Outcome run = {-1, "", ""};
  // The capture of the output is nested in that of the errors, so that both streams are open while
  // the command runs and each text ends up in its own string.
  run.err = tlkit::Output([&](FILE* err) {
    run.out = tlkit::Output([&](FILE* out) {
      TL_CONTEXT context = {out, err, terminal, noColor, [] { return false; }};
      run.status = TL_Main((int)args.size(), args.data(), context);
    });
  });
  return run;
}

// Two folders that do not exist yet, to see that "on" creates the whole path and not just the last
// part.
const char kNested[] = "tracelog-nested-dir/sub/log.txt";

TEST_F(LogTest, OnCreatesTheLogAndItsFolderAndOffDeletesIt) {
  Outcome on = Tracelog({"on"});
  EXPECT_EQ(0, on.status);
  EXPECT_TRUE(sandbox.LogExists());
  EXPECT_EQ("", sandbox.Log());
  // Position 0 means that the output starts with this text; what follows it is not checked here.
  EXPECT_EQ(0u, on.out.find(std::string("tracing on: ") + testkit::kLogPath)) << on.out;

  // A log with content: a second "on" must report that tracing is on and leave the records alone,
  // not start an empty file.
  sandbox.WriteLog("\r\n(\"p\" 1 kept)");
  Outcome again = Tracelog({"on"});
  EXPECT_EQ(0, again.status);
  EXPECT_EQ(std::string("tracing is on already: ") + testkit::kLogPath + "\n", again.out);
  EXPECT_EQ("\r\n(\"p\" 1 kept)", sandbox.Log());

  Outcome off = Tracelog({"off"});
  EXPECT_EQ(0, off.status);
  EXPECT_FALSE(sandbox.LogExists());
  EXPECT_EQ(std::string("tracing off: ") + testkit::kLogPath + " deleted\n", off.out);
  Outcome offAgain = Tracelog({"off"});
  EXPECT_EQ(0, offAgain.status);
  EXPECT_EQ(std::string("tracing is off already: there is no ") + testkit::kLogPath + "\n", offAgain.out);

  EXPECT_EQ(0, Tracelog({"on", kNested}).status);
  struct stat st;
  EXPECT_EQ(0, stat(kNested, &st));
  // "off" deletes only the file. The two folders remain and are removed below, the inner one
  // first, since a folder must be empty to be removed.
  EXPECT_EQ(0, Tracelog({"off", kNested}).status);
  EXPECT_NE(0, stat(kNested, &st));
  remove("tracelog-nested-dir/sub");
  remove("tracelog-nested-dir");
}

TEST_F(LogTest, AMissingLogIsAClearErrorWithStatusOne) {
  for (const char* command : {"show", "summary", "slow", "export"}) {
    Outcome run = Tracelog({command});
    // Status 1 is for a log that cannot be read; a command line that is not understood gives 2, as
    // the tests below expect.
    EXPECT_EQ(1, run.status) << command;
    EXPECT_EQ("", run.out) << command;
    EXPECT_EQ(std::string("tracelog: there is no log at ") + testkit::kLogPath +
                  " (tracing is off; 'tracelog on' turns it on)\n",
              run.err)
        << command;
  }
  // A path on the command line replaces the default one, in the error text too.
  Outcome other = Tracelog({"show", "no-such-log.txt"});
  EXPECT_EQ(1, other.status);
  EXPECT_EQ("tracelog: there is no log at no-such-log.txt (tracing is off; 'tracelog on' turns it on)\n", other.err);
  // A folder exists, so it gets an error of its own and not the one about a missing log.
  Outcome folder = Tracelog({"summary", "C:/temp"});
  EXPECT_EQ(1, folder.status);
  EXPECT_EQ("tracelog: C:/temp is no file\n", folder.err);
}

TEST(Commands, HelpAndCommandLinesItDoesNotUnderstand) {
  Outcome help = Tracelog({"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("usage: tracelog COMMAND [OPTIONS] [LOG]\n"));
  EXPECT_EQ("", help.err);
  // The command line and the text that must follow "tracelog: " in the error. The text "no such
  // thing" in the last row is never expected as output; it marks the row for the loop below.
  const struct {
    std::vector<const char*> args;
    const char* problem;
  } kBad[] = {
      {{}, "which command? on, off, show, follow, summary, slow or export"},
      {{"list"}, "no command 'list'"},
      {{"show", "--bogus"}, "unknown option --bogus"},
      {{"show", "--bogus=1"}, "unknown option --bogus"},
      {{"show", "--category", "sound"},
       "no category 'sound'; the categories: mouse, keyboard (or input), window, nonclient, paint, timer, other"},
      {{"show", "--message", "WM_MOUSEWHEELS"}, "no message 'WM_MOUSEWHEELS'; the closest known: WM_MOUSEWHEEL, WM_MOUSEHWHEEL, WM_MOUSEMOVE"},
      {{"show", "--hwnd", "window"}, "no window handle 'window' (0x00030060)"},
      {{"show", "--thread", "-1"}, "no thread id '-1'"},
      {{"show", "--slower-than", "soon"}, "no time 'soon' (16ms, 500us, 1.5s)"},
      {{"show", "--class"}, "option --class needs a value"},
      {{"on", "--class", "x"}, "option --class is not one of on"},
      {{"summary", "--slower-than", "1ms"}, "option --slower-than is not one of summary"},
      {{"show", "--gap", "1ms"}, "option --gap is not one of show"},
      {{"--class=x", "show"}, "option --class before the command"},
      {{"show", "a.txt", "b.txt"}, "one log at a time"},
      {{"show", "-x"}, "unknown option -x"},
      {{"show", "--class", "\033]2;x\007"}, "no such thing"},
  };
  for (const auto& c : kBad) {
    Outcome run = Tracelog(c.args);
    // The value holds an escape sequence that would change the title of a terminal. It is a valid
    // value for --class, so neither the status nor the message is checked, only that no escape
    // character reaches the error stream.
    if (std::string(c.problem) == "no such thing") {  // a value is no problem, and is never echoed raw
      EXPECT_EQ(std::string::npos, run.err.find('\033'));
      continue;
    }
    // The problem comes first, then the short usage, all on the error stream; the output stays
    // empty so that a pipe gets nothing.
    EXPECT_EQ(2, run.status) << c.problem;
    EXPECT_EQ(std::string("tracelog: ") + c.problem +
                  "\nusage: tracelog on|off|show|follow|summary|slow|export [OPTIONS] [LOG]\nTry 'tracelog --help'.\n",
              run.err);
    EXPECT_EQ("", run.out);
  }
}

TEST(Commands, ColourOnlyOnATerminalAndNeverUnderNoColor) {
  EXPECT_TRUE(TL_UseColour(true, nullptr));
  EXPECT_TRUE(TL_UseColour(true, ""));  // set to nothing is not set
  EXPECT_FALSE(TL_UseColour(true, "1"));
  EXPECT_FALSE(TL_UseColour(false, nullptr));
  EXPECT_FALSE(TL_UseColour(false, "1"));
}

// On a console, the colour marks become the console's text attributes.
TEST(Commands, ColourMarksAsConsoleAttributes) {
  // The background bit 0x10 is there to be kept: a colour code replaces the three foreground bits
  // and nothing else. Code 33 turns grey into red plus green and leaves 0x10; code 1 alone adds
  // intensity to the grey, and "1;31" does both.
  const WORD plain = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | 0x10;  // grey on blue
  const struct {
    const char* codes;
    WORD attributes;
  } kCases[] = {
      {"0", plain},
      {"1", plain | FOREGROUND_INTENSITY},
      {"1;31", 0x10 | FOREGROUND_RED | FOREGROUND_INTENSITY},
      {"33", 0x10 | FOREGROUND_RED | FOREGROUND_GREEN},
      {"35", 0x10 | FOREGROUND_RED | FOREGROUND_BLUE},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.attributes, CON_Attributes(plain, c.codes)) << c.codes;
}

TEST_F(LogTest, ShowAndSummaryReadTheLog) {
  // The two shapes a log can hold: a failure report as plain text, ended by an extra carriage
  // return, and a record in parentheses. Both are shown as file, line and text, and only the
  // report gets the word "error".
  sandbox.WriteLog("\r\np:1: x failed (5): Access is denied.\r\r\n\r\n(\"p\" 2 WinMain)");
  const struct {
    bool terminal;
    const char* noColor;
    const char* out;
  } kCases[] = {
      {false, nullptr, "p:1: error: x failed (5): Access is denied.\np:2: WinMain\n"},
      {true, nullptr, "p:1: \033[1;31merror:\033[0m x failed (5): Access is denied.\np:2: WinMain\n"},
      {true, "1", "p:1: error: x failed (5): Access is denied.\np:2: WinMain\n"},
  };
  for (const auto& c : kCases) {
    // Each case differs only in the terminal and NO_COLOR, so the escape codes around "error:"
    // must appear in the second case alone.
    Outcome run = Tracelog({"show", "--file", "p"}, c.terminal, c.noColor);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
  }
  sandbox.WriteLog(sandbox.Log() + "\r\n(\"p\" 3 torn\r\n\x01\x02");
  Outcome torn = Tracelog({"show"});
  // Unreadable lines do not fail the command. They are shown in place, with control bytes escaped,
  // and their number goes to the error stream.
  EXPECT_EQ(0, torn.status);
  EXPECT_EQ(std::string("p:1: error: x failed (5): Access is denied.\np:2: WinMain\n") + testkit::kLogPath +
                ":5: unreadable: (\"p\" 3 torn\n" + testkit::kLogPath + ":6: unreadable: \\x01\\x02\n",
            torn.out);
  EXPECT_EQ(std::string("tracelog: 2 unreadable lines in ") + testkit::kLogPath + "\n", torn.err);
  Outcome summary = Tracelog({"summary"});
  EXPECT_EQ(0, summary.status);
  // The 4 records include the 2 unreadable ones; the others are the failure report and WinMain.
  EXPECT_EQ(0u, summary.out.find(std::string(testkit::kLogPath) +
                                 ": 4 records, 1 failure reports, 2 unreadable (the first at line 5)\n"));
}

// Every filter is taken by every command that reads the log, follow too.
TEST_F(LogTest, EveryFilterByEveryCommandThatReads) {
  // One message of process 7 and thread 8 that took 20000 microseconds. Each filter below matches
  // it, so a command that ignored or refused one of them would differ only in the refusal;
  // --slower-than further down also checks that a filter can exclude.
  sandbox.WriteLog(
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"MyPanel\" WM_SIZE 0x00000000 0x00640064 7 8 10 loop)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_SIZE map 0x00000000 20000 7 8)");
  // WM_SIZE is message 5, so the name in any case, the decimal number and both hex forms have to
  // find it. The class name matches without regard to case as well.
  const std::vector<std::vector<const char*>> kFilters = {
      {"--file", "gwp.cpp"}, {"--class", "mypanel"}, {"--message", "wm_size"}, {"--message", "5"},
      {"--message", "0x0005"}, {"--message", "#x0005"}, {"--category", "window"}, {"--hwnd", "0x00030060"},
      {"--thread", "8"}, {"--process", "7"}};
  for (const char* command : {"show", "follow", "summary", "slow", "export"}) {
    for (const auto& f : kFilters) {
      Outcome run = Tracelog({command, f[0], f[1]});
      EXPECT_EQ(0, run.status) << command << " " << f[0] << " " << run.err;
      // The export is JSON, where the name stands in quotes; the other commands print it bare.
      EXPECT_NE(std::string::npos, run.out.find(std::string(command) == "export" ? "\"WM_SIZE\"" : "WM_SIZE"))
          << command << " " << f[0] << "\n" << run.out;
    }
  }
  // The message took 20 ms: a limit of 16 ms shows it and one of 25 ms hides it. Just these two
  // commands are tried, since summary, for one, refuses the option.
  for (const char* command : {"show", "follow"}) {
    Outcome run = Tracelog({command, "--slower-than", "16ms"});
    EXPECT_NE(std::string::npos, run.out.find("WM_SIZE")) << command;
    run = Tracelog({command, "--slower-than", "25ms"});
    EXPECT_EQ(std::string::npos, run.out.find("WM_SIZE")) << command;
  }
}

// The examples of the README's "Seeing every message", as a user types them.
TEST_F(LogTest, TheReadmesFilterExamples) {
  // A key message and a paint message from process 4120, and a wheel message from process 4200.
  // The note OnPaint stands between the two records of WM_PAINT and so belongs to that message.
  // The key is logged as WM_KEYFIRST and the wheel as a bare number.
  sandbox.WriteLog(
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"MyPanel\" WM_KEYFIRST 0x00000041 0x001E0001 4120 4128 10 loop)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_KEYFIRST map 0x00000000 30 4120 4128)"
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"MyPanel\" WM_PAINT 0x00000000 0x00000000 4120 4128 100 loop)"
      "\r\n(\"src\\panel.cpp\" 12 OnPaint)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_PAINT map 0x00000000 20000 4120 4128)"
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00040070 \"Other\" #x020A 0x00780000 0x00000000 4200 4208 30000 sent)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00040070 #x020A default 0x00000000 5 4200 4208)");
  // `shown` must appear in the output and `hidden` must not. WM_KEYFIRST and WM_KEYDOWN are the
  // same number, so the log's name is found under either and printed as WM_KEYDOWN; #x020A is
  // printed as WM_MOUSEWHEEL. Repeating --message widens the choice, while different options
  // narrow it: class "mypanel" with category "paint" leaves out the key message of the same class.
  // A note is kept or dropped with the message around it.
  const struct {
    std::vector<const char*> args;
    std::vector<const char*> shown, hidden;
  } kExamples[] = {
      {{"show", "--message", "WM_KEYDOWN"}, {"WM_KEYDOWN"}, {"WM_PAINT", "WM_MOUSEWHEEL"}},
      {{"show", "--message", "wm_keyfirst", "--message", "0x020A"}, {"WM_KEYDOWN", "WM_MOUSEWHEEL"}, {"WM_PAINT"}},
      {{"show", "--class", "mypanel", "--category", "paint"}, {"WM_PAINT", "OnPaint"}, {"WM_KEYDOWN", "WM_MOUSEWHEEL"}},
      {{"show", "--hwnd", "0x00040070"}, {"WM_MOUSEWHEEL"}, {"WM_PAINT"}},
      {{"show", "--process", "4200"}, {"WM_MOUSEWHEEL"}, {"WM_PAINT"}},
      {{"show", "--thread", "4128", "--message", "WM_PAINT"}, {"WM_PAINT", "OnPaint"}, {"WM_KEYDOWN", "WM_MOUSEWHEEL"}},
      {{"show", "--slower-than", "16ms"}, {"WM_PAINT", "OnPaint"}, {"WM_KEYDOWN", "WM_MOUSEWHEEL"}},
      {{"summary", "--class", "MyPanel"}, {"WM_PAINT", "WM_KEYDOWN"}, {"WM_MOUSEWHEEL"}},
      {{"slow", "--gap", "10ms"}, {"WM_PAINT", "20.000 ms"}, {}},
      {{"export"}, {"\"traceEvents\"", "\"WM_PAINT\""}, {}},
  };
  for (const auto& e : kExamples) {
    Outcome run = Tracelog(e.args);
    EXPECT_EQ(0, run.status) << e.args[0] << " " << run.err;
    for (const char* s : e.shown) EXPECT_NE(std::string::npos, run.out.find(s)) << s << "\n" << run.out;
    for (const char* s : e.hidden) EXPECT_EQ(std::string::npos, run.out.find(s)) << s << "\n" << run.out;
  }
}

// Ctrl-C ends every command at once, whatever it was reading.
TEST_F(LogTest, CtrlCEndsEveryCommandAtOnce) {
  sandbox.WriteLog("\r\n(\"p\" 1 note)");
  for (const char* command : {"show", "summary", "slow", "export"}) {
    // The stop is requested before the command starts, so the outcome does not depend on timing.
    // It has to be withdrawn after each run, or the next command would find it still set.
    TL_Stop();
    Outcome run = Tracelog({command});
    TL_Unstop();
    // 130 is the shell's convention for a program ended by Ctrl-C: 128 plus signal number 2.
    EXPECT_EQ(130, run.status) << command;
    EXPECT_EQ("tracelog: interrupted\n", run.err) << command;
  }
  TL_Stop();
  Outcome follow = Tracelog({"follow"});
  TL_Unstop();
  // Ctrl-C is the usual way to leave "follow", so there it counts as success.
  EXPECT_EQ(0, follow.status);
}

TEST_F(LogTest, TimesMissingAreSaidPlainly) {
  // Records that end after the parameters and after the result, without the duration, process and
  // thread numbers that the logs above carry.
  sandbox.WriteLog(
      "\r\n(\"src\\gwp.cpp\" 25 message 0 0x00030060 \"c\" WM_PAINT 0x00000000 0x00000000)"
      "\r\n(\"src\\gwp.cpp\" 35 result 0 0x00030060 WM_PAINT map 0x00000000)");
  Outcome slow = Tracelog({"slow"});
  EXPECT_EQ(std::string(testkit::kLogPath) + ": times are missing: its records were written before they carried them\n",
            slow.out);
  // Without a duration nothing can be said to be slower than 1 ms, so no message is shown, and the
  // error stream tells why the output is empty.
  Outcome show = Tracelog({"show", "--slower-than", "1ms"});
  EXPECT_EQ("", show.out);
  EXPECT_EQ(std::string("tracelog: times are missing: ") + testkit::kLogPath +
                " has records written before they carried them\n",
            show.err);
  Outcome trace = Tracelog({"export"});
  // The export still succeeds and only warns, on the error stream, where the text cannot mix with
  // the JSON.
  EXPECT_EQ(0, trace.status);
  EXPECT_NE(std::string::npos, trace.err.find("times are missing")) << trace.err;
}

}  // namespace
