// The commands as a user gives them: on and off, a missing log, help and
// bad command lines, colour only on a terminal and never under NO_COLOR.
#include "console.h"
#include "tlcommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testkit.h"
#include "tlkit.h"

#include <string>
#include <vector>

namespace {

using testkit::LogTest;

struct Outcome {
  int status;
  std::string out, err;
};

// Runs TL_Main within the test, with the program's name put in front as argv[0]. The terminal and
// NO_COLOR are parameters, so a test sets them itself. The status stays -1 if TL_Main was not
// reached, as when Output cannot open its file.
Outcome Tracelog(std::vector<const char*> args, bool terminal = false, const char* noColor = nullptr) {
  args.insert(args.begin(), "tracelog");
  Outcome run = {-1, "", ""};
  // Both streams are files open at the same time. run.out and run.status are set inside the outer
  // callback, run.err once it has returned.
  run.err = tlkit::Output([&](FILE* err) {
    run.out = tlkit::Output([&](FILE* out) {
      TL_CONTEXT context = {out, err, terminal, noColor, [] { return false; }};
      run.status = TL_Main((int)args.size(), args.data(), context);
    });
  });
  return run;
}

// The log lies two folders down, and `on` has to make them before the file.
const char kNested[] = "tracelog-nested-dir/sub/log.txt";

TEST_F(LogTest, OnCreatesTheLogAndItsFolderAndOffDeletesIt) {
  Outcome on = Tracelog({"on"});
  EXPECT_EQ(0, on.status);
  EXPECT_TRUE(sandbox.LogExists());
  EXPECT_EQ("", sandbox.Log());
  // Just the start is compared, so the command may print more after the path.
  EXPECT_EQ(0u, on.out.find(std::string("tracing on: ") + testkit::kLogPath)) << on.out;

  // Some content, to show that a second `on` leaves a log as it is and does not empty it.
  sandbox.WriteLog("\r\n(\"p\" 1 kept)");
  Outcome again = Tracelog({"on"});
  EXPECT_EQ(0, again.status);
  EXPECT_EQ(std::string("tracing is on already: ") + testkit::kLogPath + "\n", again.out);
  EXPECT_EQ("\r\n(\"p\" 1 kept)", sandbox.Log());

  Outcome off = Tracelog({"off"});
  EXPECT_EQ(0, off.status);
  EXPECT_FALSE(sandbox.LogExists());
  EXPECT_EQ(std::string("tracing off: ") + testkit::kLogPath + " deleted\n", off.out);
  // Turning off what is off is no error: the status stays 0 and the text says so.
  Outcome offAgain = Tracelog({"off"});
  EXPECT_EQ(0, offAgain.status);
  EXPECT_EQ(std::string("tracing is off already: there is no ") + testkit::kLogPath + "\n", offAgain.out);

  EXPECT_EQ(0, Tracelog({"on", kNested}).status);
  struct stat st;
  EXPECT_EQ(0, stat(kNested, &st));
  EXPECT_EQ(0, Tracelog({"off", kNested}).status);
  EXPECT_NE(0, stat(kNested, &st));
  remove("tracelog-nested-dir/sub");
  remove("tracelog-nested-dir");
}

TEST_F(LogTest, AMissingLogIsAClearErrorWithStatusOne) {
  // Without a path the commands fall back on testkit::kLogPath, where no log stands now. The error
  // goes to the error stream alone, and the output stays empty.
  for (const char* command : {"show", "follow", "summary"}) {
    Outcome run = Tracelog({command});
    EXPECT_EQ(1, run.status) << command;
    EXPECT_EQ("", run.out) << command;
    EXPECT_EQ(std::string("tracelog: there is no log at ") + testkit::kLogPath +
                  " (tracing is off; 'tracelog on' turns it on)\n",
              run.err)
        << command;
  }
  // The error has to name the path given, not the default one.
  Outcome other = Tracelog({"show", "no-such-log.txt"});
  EXPECT_EQ(1, other.status);
  EXPECT_EQ("tracelog: there is no log at no-such-log.txt (tracing is off; 'tracelog on' turns it on)\n", other.err);
  // C:/temp has to exist as a folder, or the error would be that of a missing log.
  Outcome folder = Tracelog({"summary", "C:/temp"});
  EXPECT_EQ(1, folder.status);
  EXPECT_EQ("tracelog: C:/temp is no file\n", folder.err);
}

TEST(Commands, HelpAndCommandLinesItDoesNotUnderstand) {
  Outcome help = Tracelog({"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("usage: tracelog COMMAND [OPTIONS] [PATH]\n"));
  EXPECT_EQ("", help.err);
  // The first row gives no arguments, so TL_Main sees just the program's name. --class meets three
  // different errors: without a value, with a command that does not take it, and ahead of the
  // command.
  const struct {
    std::vector<const char*> args;
    const char* problem;
  } kBad[] = {
      {{}, "which command? on, off, show, follow or summary"},
      {{"list"}, "no command 'list'"},
      {{"show", "--colour", "x"}, "no option --colour"},
      {{"show", "--category", "sound"}, "no category 'sound'"},
      {{"show", "--class"}, "option --class needs a value"},
      {{"summary", "--class", "x"}, "option --class is not one of summary"},
      {{"--class=x", "show"}, "option --class before the command"},
      {{"show", "a.txt", "b.txt"}, "one log at a time"},
      {{"show", "-x"}, "no option -x"},
  };
  for (const auto& c : kBad) {
    Outcome run = Tracelog(c.args);
    // 2 stands for a command line that was not understood, against 1 for a log that is missing or
    // no file.
    EXPECT_EQ(2, run.status) << c.problem;
    EXPECT_EQ(std::string("tracelog: ") + c.problem + "\nTry 'tracelog --help'.\n", run.err);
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
  // This is 0x17. A colour replaces the three foreground bits and keeps the background bit 0x10,
  // and "1" adds intensity: "1;31" gives 0x10 + 0x04 + 0x08 = 0x1C, while "33" without the 1 gives
  // 0x16.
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
    // The filter keeps both records, as both have the path p.
    Outcome run = Tracelog({"show", "--file", "p"}, c.terminal, c.noColor);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
  }
  sandbox.WriteLog(sandbox.Log() + "\r\n(\"p\" 3 torn\r\n\x01\x02");
  Outcome torn = Tracelog({"show"});
  EXPECT_EQ(0, torn.status);
  // Unreadable lines are shown where they stand, with the log's path and line number, and control
  // bytes are spelled out as \x01. Their number goes to the error stream, and the status is still
  // 0.
  EXPECT_EQ(std::string("p:1: error: x failed (5): Access is denied.\np:2: WinMain\n") + testkit::kLogPath +
                ":5: unreadable: (\"p\" 3 torn\n" + testkit::kLogPath + ":6: unreadable: \\x01\\x02\n",
            torn.out);
  EXPECT_EQ(std::string("tracelog: 2 unreadable lines in ") + testkit::kLogPath + "\n", torn.err);
  Outcome summary = Tracelog({"summary"});
  EXPECT_EQ(0, summary.status);
  EXPECT_EQ(0u, summary.out.find(std::string(testkit::kLogPath) +
                                 ": 4 records, 1 failure reports, 2 unreadable (the first at line 5)\n"));
}

}  // namespace
