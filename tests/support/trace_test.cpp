// The trace of routed messages: both records byte for byte at the build's
// width, their nesting, who answered, and the switch that turns them on.
#include "gwp.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log.h"
#include "logcheck.h"
#include "testkit.h"

#ifndef _WIN32
#include <hostctl.h>
#endif

namespace {

using logcheck::Matches;
using testkit::LogTest;
using testkit::MakeWindow;

// Picks the expected text: values are written with 16 hex digits on a 64-bit build and with 8 on a
// 32-bit one.
const bool k64 = sizeof(UINT_PTR) == 8;

// A null handle comes out as zero at full width, so Hex(nullptr) also serves as the text of a zero
// parameter or result.
std::string Hex(HWND hwnd) { return logcheck::Hex((uintptr_t)hwnd); }

// What the handlers answer.
LRESULT answer;
// A window procedure has no room for a context argument, so the result travels through the global;
// set `answer` before each dispatch.
LRESULT CALLBACK Give(HWND, UINT, WPARAM, LPARAM) { return answer; }

std::vector<UINT> defaulted;  // messages that reached Default
// Notes the message before passing it on, so messages that DefWindowProcA sends in turn are listed
// after the one that caused them.
LRESULT CALLBACK Default(HWND h, UINT m, WPARAM w, LPARAM l) {
  defaulted.push_back(m);
  return DefWindowProcA(h, m, w, l);
}

// A map with one entry. Tests that call GWP_Dispatch themselves delete it afterwards; those that
// give it to GWP_RegisterClass leave it with the class.
MSGMAP* MapOf(UINT msg, WNDPROC handler) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(msg, handler, map);
  return map;
}

// The switch belongs to the process, not to the fixture, so it is turned off again after each
// test. The sandbox is built before SetUp runs and holds no log yet: a test has to enable it
// before any record can appear.
class TraceTest : public testkit::LogTest {
 protected:
  void SetUp() override { GWP_TraceMessages(1); }
  void TearDown() override { GWP_TraceMessages(0); }
};

// The records of one message routed at depth 0 from an empty log: `message`
// ends the "message" record after the class name, `result` the "result"
// record after the handle.
std::string Records(HWND hwnd, const char* className, const std::string& message, const std::string& result) {
  // Both records carry depth 0 and the same handle, and the message record ends as one that came
  // from the message loop. Nested messages need their records spelled out by the test.
  return "\r\n(\"src\\gwp.cpp\" @ message 0 " + Hex(hwnd) + " \"" + className + "\" " + message +
         logcheck::MessageEnd("loop") + "\r\n(\"src\\gwp.cpp\" @ result 0 " + Hex(hwnd) + " " + result +
         logcheck::ResultEnd();
}

// Who answers a case: the handler in the map, the default procedure, or neither, when the default
// is null.
enum Who { kMap, kDefault, kNone };

// One message and the text of its two records at either width. Only the pair that fits the build
// is compared; the numbers are given once and converted to the build's types.
struct FormatCase {
  const char* what;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  Who who;
  LRESULT result;
  const char* message32;  // NAME WPARAM LPARAM
  const char* result32;   // NAME ANSWER RESULT
  const char* message64;
  const char* result64;
};

// On a 32-bit build the casts keep the low half, so 0x123456789ABCDEF0 is expected as 0x9ABCDEF0.
// The top bit is computed from the size of LPARAM: a shift by 31 gives 0x80000000, a shift by 63
// gives 0x8000000000000000.
const FormatCase kFormats[] = {
    {"zeros, a named message, the map answers", WM_TIMER, 0, 0, kMap, 0,
     "WM_TIMER 0x00000000 0x00000000", "WM_TIMER map 0x00000000",
     "WM_TIMER 0x0000000000000000 0x0000000000000000", "WM_TIMER map 0x0000000000000000"},
    {"hex letters in upper case, a number without a name, the default answers", 0x0004, 0xABCDEF01,
     0x7FFFFFFF, kDefault, 0xC0FFEE,
     "#x0004 0xABCDEF01 0x7FFFFFFF", "#x0004 default 0x00C0FFEE",
     "#x0004 0x00000000ABCDEF01 0x000000007FFFFFFF", "#x0004 default 0x0000000000C0FFEE"},
    {"every bit set: negative values are never written with a sign", 0x10000, (WPARAM)-1, -1, kMap, -2,
     "#x10000 0xFFFFFFFF 0xFFFFFFFF", "#x10000 map 0xFFFFFFFE",
     "#x10000 0xFFFFFFFFFFFFFFFF 0xFFFFFFFFFFFFFFFF", "#x10000 map 0xFFFFFFFFFFFFFFFE"},
    {"the top bit alone; nobody answers, so the result is 0", WM_USER, 1, (LPARAM)((UINT_PTR)1 << (8 * sizeof(LPARAM) - 1)),
     kNone, 0,
     "WM_USER 0x00000001 0x80000000", "WM_USER none 0x00000000",
     "WM_USER 0x0000000000000001 0x8000000000000000", "WM_USER none 0x0000000000000000"},
    {"values wider than 32 bits keep every digit", WM_APP, (WPARAM)0x123456789ABCDEF0ull,
     (LPARAM)0xFEDCBA9876543210ull, kDefault, (LRESULT)0x0F1E2D3C4B5A6978ull,
     "WM_APP 0x9ABCDEF0 0x76543210", "WM_APP default 0x4B5A6978",
     "WM_APP 0x123456789ABCDEF0 0xFEDCBA9876543210", "WM_APP default 0x0F1E2D3C4B5A6978"},
};

TEST_F(TraceTest, EachRoutedMessageWritesItsTwoRecordsAtTheFullWidthOfItsValues) {
  // The class uses DefWindowProcA directly, so creating and destroying the window is not routed;
  // only the dispatches below write records.
  WNDCLASSA description = testkit::Description("trace formats", DefWindowProcA);
  ASSERT_NE(RegisterClassA(&description), 0);
  HWND window = MakeWindow("trace formats");
  ASSERT_NE(window, nullptr);
  for (const FormatCase& c : kFormats) {
    // The map holds the message only when it answers; otherwise another one,
    // so the lookup finds nothing and writes nothing.
    MSGMAP* map = c.who == kMap ? MapOf(c.msg, Give) : MapOf(WM_NULL, Give);
    answer = c.result;
    // Emptied for each case, so the comparison sees the two records of this dispatch and nothing
    // from the case before.
    sandbox.WriteLog("");
    // Give is both the mapped handler and the default, so the result is the same either way and
    // only the word "map" or "default" in the record tells the two apart.
    const LRESULT got = GWP_Dispatch(window, c.msg, c.wParam, c.lParam, map, c.who == kNone ? nullptr : Give);
    EXPECT_EQ(got, c.who == kNone ? 0 : c.result) << c.what;
    EXPECT_TRUE(Matches(sandbox.Log(), Records(window, "trace formats", k64 ? c.message64 : c.message32,
                                               k64 ? c.result64 : c.result32)))
        << c.what;
    MSGMAP_Delete(map);
  }
  DestroyWindow(window);
}

TEST_F(TraceTest, AWindowWhoseClassCannotBeReadHasAnEmptyClassName) {
  WNDCLASSA description = testkit::Description("trace gone", DefWindowProcA);
  ASSERT_NE(RegisterClassA(&description), 0);
  HWND window = MakeWindow("trace gone");
  // The handle is now stale: its number can still be written, but the query for its class name
  // fails. Routing must go on regardless and leave an empty name between the quotes.
  DestroyWindow(window);
  MSGMAP* map = MapOf(WM_NULL, Give);
  answer = 1;
  sandbox.EnableLog();
  // The map holds only WM_NULL, so WM_CLOSE falls to the default procedure, which here is Give and
  // returns 1.
  EXPECT_EQ(GWP_Dispatch(window, WM_CLOSE, 0, 0, map, Give), 1);
  EXPECT_TRUE(Matches(sandbox.Log(), Records(window, "", k64 ? "WM_CLOSE 0x0000000000000000 0x0000000000000000"
                                                             : "WM_CLOSE 0x00000000 0x00000000",
                                             k64 ? "WM_CLOSE default 0x0000000000000001"
                                                 : "WM_CLOSE default 0x00000001")));
  MSGMAP_Delete(map);
}

// Nesting through the shared window procedure: a handler that sends a
// message, whose handler sends one that the default procedure answers. The
// records of what a handler does stand between its message's two records.
LRESULT CALLBACK Inner(HWND hwnd, UINT, WPARAM, LPARAM) {
  // A marker written by the handler itself. Its place in the log proves that the message record is
  // written before the handler runs, and not together with the result.
  LOG_Note(SOURCE_PATH, __LINE__, "Inner");
  // Each level adds its own amount to what it got: 0 from the default procedure, 5 here, 6 in
  // Outer. Results swapped between levels would be noticed.
  return SendMessageA(hwnd, WM_USER + 3, 0, 0) + 5;
}
LRESULT CALLBACK Outer(HWND hwnd, UINT, WPARAM, LPARAM) { return SendMessageA(hwnd, WM_USER + 2, 7, 8) + 1; }

TEST_F(TraceTest, AMessageSentByAHandlerIsTracedOneDeeperInsideItsSendersRecords) {
  MSGMAP* map = MapOf(WM_USER + 1, Outer);
  MSGMAP_Add(WM_USER + 2, Inner, map);
  WNDCLASSA description = testkit::Description("trace nesting", GWP_WndProc);
  ASSERT_NE(GWP_RegisterClass(&description, map, DefWindowProcA), 0);
  // Off while the window is made, so that its creation messages are not traced. The first traced
  // message is then the first one sent below.
  GWP_TraceMessages(0);
  HWND window = MakeWindow("trace nesting");
  ASSERT_NE(window, nullptr);
  GWP_TraceMessages(1);

  sandbox.EnableLog();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 6);
  // A second message from outside any handler: it must start at depth 0 again, which shows that
  // the depth was brought back down after the nested run.
  EXPECT_EQ(SendMessageA(window, WM_USER + 3, 0, 0), 0);
  const std::string h = Hex(window), zero = k64 ? "0x0000000000000000" : "0x00000000";
  const std::string seven = k64 ? "0x0000000000000007" : "0x00000007";
  const std::string eight = k64 ? "0x0000000000000008" : "0x00000008";
  const std::string five = k64 ? "0x0000000000000005" : "0x00000005";
  const std::string six = k64 ? "0x0000000000000006" : "0x00000006";
  using logcheck::MessageEnd;
  const std::string done = logcheck::ResultEnd();
  // Records nest like brackets: messages at depth 0, 1 and 2 open in turn, and their results close
  // as 2, 1 and 0. WM_USER is 0x0400, so WM_USER + 1 has no name and is written as #x0401. Only a
  // message sent from inside a handler ends as "nested".
  const std::string expected[] = {
      "(\"src\\gwp.cpp\" @ message 0 " + h + " \"trace nesting\" #x0401 " + zero + " " + zero + MessageEnd("loop"),
      "(\"src\\gwp.cpp\" @ message 1 " + h + " \"trace nesting\" #x0402 " + seven + " " + eight + MessageEnd("nested"),
      "(\"tests\\support\\trace_test.cpp\" @ Inner)",
      "(\"src\\gwp.cpp\" @ message 2 " + h + " \"trace nesting\" #x0403 " + zero + " " + zero + MessageEnd("nested"),
      "(\"src\\gwp.cpp\" @ result 2 " + h + " #x0403 default " + zero + done,
      "(\"src\\gwp.cpp\" @ result 1 " + h + " #x0402 map " + five + done,
      "(\"src\\gwp.cpp\" @ result 0 " + h + " #x0401 map " + six + done,
      "(\"src\\gwp.cpp\" @ message 0 " + h + " \"trace nesting\" #x0403 " + zero + " " + zero + MessageEnd("loop"),
      "(\"src\\gwp.cpp\" @ result 0 " + h + " #x0403 default " + zero + done,
  };
  std::string log;
  for (const std::string& record : expected) log += "\r\n" + record;
  std::vector<int> lines;
  EXPECT_TRUE(Matches(sandbox.Log(), log, &lines));
  // One line number per record. Indexes 0 and 1 are message records, 4 and 5 are the results of
  // depth 2 and depth 1; index 2 is the marker of Inner.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], lines[1]) << "every message record comes from one line of the routing";
  EXPECT_EQ(lines[4], lines[5]) << "and every result record from another";
  EXPECT_NE(lines[0], lines[4]);
  DestroyWindow(window);
}

// The default procedure runs inside its message as a handler does: what it
// sends is one deeper, between the two records of the message it serves.
LRESULT CALLBACK SendsOnward(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // WM_USER + 6 goes back through GWP_WndProc to this same procedure, which passes it to
  // DefWindowProcA and gets 0. Adding 1 makes the outer result differ from the inner one.
  if (msg == WM_USER + 5) return SendMessageA(hwnd, WM_USER + 6, 0, 0) + 1;
  return DefWindowProcA(hwnd, msg, w, l);
}

TEST_F(TraceTest, WhatTheDefaultProcedureSendsIsTracedOneDeeper) {
  WNDCLASSA description = testkit::Description("trace default sends", GWP_WndProc);
  // The map knows only WM_USER, so both messages of this test are answered by the default
  // procedure.
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Give), SendsOnward), 0);
  GWP_TraceMessages(0);
  HWND window = MakeWindow("trace default sends");
  ASSERT_NE(window, nullptr);
  GWP_TraceMessages(1);
  sandbox.EnableLog();
  EXPECT_EQ(SendMessageA(window, WM_USER + 5, 0, 0), 1);
  const std::string h = Hex(window), zero = Hex(nullptr), one = logcheck::Hex(1);
  EXPECT_TRUE(Matches(sandbox.Log(),
                      "\r\n(\"src\\gwp.cpp\" @ message 0 " + h + " \"trace default sends\" #x0405 " + zero + " " + zero +
                          logcheck::MessageEnd("loop") + "\r\n(\"src\\gwp.cpp\" @ message 1 " + h +
                          " \"trace default sends\" #x0406 " + zero + " " + zero + logcheck::MessageEnd("nested") +
                          "\r\n(\"src\\gwp.cpp\" @ result 1 " + h + " #x0406 default " + zero + logcheck::ResultEnd() +
                          "\r\n(\"src\\gwp.cpp\" @ result 0 " + h + " #x0405 default " + one + logcheck::ResultEnd()));
  DestroyWindow(window);
}

// The blank-separated words of each record of the routing in `log`.
std::vector<std::vector<std::string>> RoutingRecords(const std::string& log) {
  // A record yields the quoted source path as word 0, the line as 1, "message" or "result" as 2,
  // the depth as 3 and the handle as 4. After that a message has the class name and the message
  // name, a result the message name and who answered.
  std::vector<std::vector<std::string>> records;
  // The increment steps past the start of the match, so the next search finds the next record.
  // Lines of other source files are skipped.
  for (size_t at = 0; (at = log.find("\r\n(\"src\\gwp.cpp\" ", at)) != std::string::npos; ++at) {
    // The record ends at the first closing parenthesis, so a class name with a parenthesis in it
    // would cut it short.
    const size_t end = log.find(')', at);
    records.emplace_back();
    // Three characters are skipped: the carriage return, the line feed and the opening
    // parenthesis.
    for (size_t word = at + 3; word < end;) {
      // With no blank left before the end, the search gives a later position or npos; the minimum
      // then ends the last word at the parenthesis.
      const size_t blank = std::min(log.find(' ', word), end);
      records.back().push_back(log.substr(word, blank - word));
      word = blank + 1;
    }
  }
  return records;
}

TEST_F(TraceTest, EveryMessageOfAWindowIsTracedFromItsCreationOn) {
  // No blank in this class name: RoutingRecords splits at blanks, and a name of two words would
  // shift the message name from word 6 to word 7.
  WNDCLASSA description = testkit::Description("tracelifetime", GWP_WndProc);
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Give), Default), 0);
  sandbox.EnableLog();
  // Cleared before the window is made, because the count is compared with the records of the
  // window's whole life.
  defaulted.clear();
  HWND window = MakeWindow("tracelifetime");
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);

  // Each message the default procedure got has its "message" record and,
  // after what it led to, its "result" record at the same depth.
  std::vector<std::string> names, open;
  for (const std::vector<std::string>& words : RoutingRecords(sandbox.Log())) {
    ASSERT_GE(words.size(), 7u);
    // The handle is known even for messages that arrive before CreateWindowExA has returned it to
    // the caller.
    EXPECT_EQ(words[4], Hex(window));
    if (words[2] == "message") {
      // `open` is a stack of the messages without a result yet. Its size before the push is the
      // depth a new message must carry: 0 for the first, 1 for one sent while that is served.
      EXPECT_EQ(words[3], std::to_string(open.size()));
      EXPECT_EQ(words[5], "\"tracelifetime\"");
      names.push_back(words[6]);
      open.push_back(words[6]);
    } else {
      ASSERT_EQ(words[2], "result");
      ASSERT_FALSE(open.empty());
      // The result belongs to the message on top of the stack, whose depth is one less than the
      // size, so this is checked before the pop.
      EXPECT_EQ(words[3], std::to_string(open.size() - 1));
      EXPECT_EQ(words[5], open.back());
      EXPECT_EQ(words[6], "default");
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty());
  // As many message records as calls of Default: no message went by untraced and none was traced
  // twice.
  EXPECT_EQ(names.size(), defaulted.size());
  std::vector<std::string> lifetime;
  // Other messages may come in between and are left out; only these four and their order are
  // checked.
  for (const std::string& name : names)
    if (name == "WM_NCCREATE" || name == "WM_CREATE" || name == "WM_DESTROY" || name == "WM_NCDESTROY")
      lifetime.push_back(name);
  EXPECT_EQ(lifetime, (std::vector<std::string>{"WM_NCCREATE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}));
}

TEST_F(LogTest, TheTraceIsOffUntilTurnedOnAndTheSwitchGivesTheSettingBefore) {
  // A fresh process: nobody has touched the switch there yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test program anew for this statement, so earlier tests cannot
  // have touched the switch. In the child the log is on but a dispatch writes nothing; then
  // setting 5 returns 0, setting 0 returns 1 since any nonzero value reads back as 1, and setting
  // 0 again returns 0. One mismatch makes the exit code 2.
  EXPECT_EXIT(
      {
        logcheck::ReportChild();
        MSGMAP* map = MapOf(WM_USER, Give);
        sandbox.EnableLog();
        GWP_Dispatch(nullptr, WM_USER, 0, 0, map, Give);
        const bool quiet = sandbox.Log().empty();
        const int before = GWP_TraceMessages(5);
        const int on = GWP_TraceMessages(0);
        const int off = GWP_TraceMessages(0);
        exit(quiet && before == 0 && on == 1 && off == 0 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), logcheck::Bytes(""));
  GTEST_FLAG_SET(death_test_style, "fast");
}

// The last error that the caller set reaches the handler, and the one the
// handler leaves reaches the caller, whether the records are written or not.
DWORD seenError;
LRESULT CALLBACK FailSomehow(HWND, UINT, WPARAM, LPARAM) {
  // Read first, before another call in this handler could replace it.
  seenError = GetLastError();
  SetLastError(1234);
  return 3;
}

TEST_F(TraceTest, WithoutTheLogNothingIsWrittenAndTheLastErrorIsLeftAlone) {
  WNDCLASSA description = testkit::Description("trace errors", GWP_WndProc);
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, FailSomehow), DefWindowProcA), 0);
  HWND window = MakeWindow("trace errors");
  ASSERT_NE(window, nullptr);
  // The same message twice, first without a log file and then with one; the error values must pass
  // through in both rounds.
  for (bool log : {false, true}) {
    if (log) {
      sandbox.EnableLog();
      GWP_TraceMessages(1);  // turned on again: the log is looked for at once
    }
    // Set right before the send, so that only the routing lies between this value and the handler
    // that reads it.
    SetLastError(87);
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 3);
    EXPECT_EQ(seenError, 87u) << log;
    EXPECT_EQ(GetLastError(), 1234u) << log;
    EXPECT_EQ(sandbox.LogExists(), log) << "the trace never creates the log";
  }
  // One message record and one result record, both from the second round.
  EXPECT_EQ(RoutingRecords(sandbox.Log()).size(), 2u);
  DestroyWindow(window);
}

TEST_F(TraceTest, TheClassNameIsReadOnlyForARecordThatIsWritten) {
  HOST_ONLY();
#ifndef _WIN32
  WNDCLASSA description = testkit::Description("tracereads", DefWindowProcA);
  ASSERT_NE(RegisterClassA(&description), 0);
  HWND window = MakeWindow("tracereads");
  MSGMAP* map = MapOf(WM_NULL, Give);
  answer = 0;
  // The next query of a class name fails: neither the trace without the log
  // nor the log without the trace makes it, the first record written does.
  HostCtl_Fail("GetClassNameA", 0, 1, ERROR_INVALID_WINDOW_HANDLE);
  // The trace is on but there is no log file, so no record is written and the planned failure must
  // not be used up.
  GWP_Dispatch(window, WM_NULL, 0, 0, map, Give);
  sandbox.EnableLog();
  GWP_TraceMessages(0);
  // Now the other way round: the log is there, but the trace is off.
  GWP_Dispatch(window, WM_NULL, 0, 0, map, Give);
  EXPECT_EQ(sandbox.Log(), "");
  // Turned on again after a dispatch that found no log, so that the trace looks for the file at
  // once.
  GWP_TraceMessages(1);
  GWP_Dispatch(window, WM_NULL, 0, 0, map, Give);
  GWP_Dispatch(window, WM_NULL, 0, 0, map, Give);
  const std::vector<std::vector<std::string>> records = RoutingRecords(sandbox.Log());
  ASSERT_EQ(records.size(), 4u);
  // Records 0 and 2 are the message records of the two dispatches, 1 and 3 their results. The
  // failure hit the first query, hence the empty name; the second dispatch asks again and gets the
  // real one, so a failed query is not remembered.
  EXPECT_EQ(records[0][5], "\"\"");
  EXPECT_EQ(records[2][5], "\"tracereads\"");
  HostCtl_Fail("GetClassNameA", 0, 0, 0);
  MSGMAP_Delete(map);
  DestroyWindow(window);
#endif
}

}  // namespace
