// The library's own trace read back: a window created, a message sent from
// its handler, the window destroyed, all traced into the log and then shown
// and counted by the reader without a line it cannot read.
#include "gwp.h"
#include "logshow.h"
#include "logsummary.h"
#include "msgmap.h"

#include <gtest/gtest.h>

#include "testkit.h"
#include "tlkit.h"

#include <string>
#include <vector>

namespace {

const char kClass[] = "tracelog roundtrip";

// A value as the trace writes it: 0x and upper-case hex at the build's width.
std::string Hex(uintptr_t value) {
  std::string hex = "0x";
  for (int shift = (int)sizeof value * 8 - 4; shift >= 0; shift -= 4) hex += "0123456789ABCDEF"[(value >> shift) & 15];
  return hex;
}

LRESULT CALLBACK OnCreate(HWND hwnd, UINT, WPARAM, LPARAM) {
  SendMessageA(hwnd, WM_USER, 1, 2);  // routed while WM_CREATE is: depth 1
  return 0;
}

LRESULT CALLBACK OnUser(HWND, UINT, WPARAM, LPARAM) { return 7; }

using testkit::LogTest;

TEST_F(LogTest, TheLibrarysTraceReadsBackWhole) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_CREATE, OnCreate, map);
  MSGMAP_Add(WM_USER, OnUser, map);
  WNDCLASSA wc = testkit::Description(kClass, GWP_WndProc);
  ASSERT_NE(0, GWP_RegisterClass(&wc, map, DefWindowProcA));
  sandbox.EnableLog();
  GWP_TraceMessages(1);
  HWND hwnd = testkit::MakeWindow(kClass);
  ASSERT_NE(nullptr, hwnd);
  DestroyWindow(hwnd);
  GWP_TraceMessages(0);
  std::string log = sandbox.Log();

  TL_Summary summary;
  TL_Reader counting(&summary);
  counting.Feed(log.data(), log.size());
  counting.Flush();
  EXPECT_EQ(0, summary.bad);
  ASSERT_EQ(1u, summary.classes.Rows());
  EXPECT_EQ(kClass, std::string(summary.classes.Key(0)));
  auto counts = [&](UINT msg) { return *summary.names.Find(std::string_view((const char*)&msg, sizeof msg)); };
  EXPECT_EQ(1, counts(WM_CREATE).messages);
  EXPECT_EQ(1, counts(WM_CREATE).map);
  EXPECT_EQ(1, counts(WM_USER).map);
  EXPECT_EQ(1, counts(WM_NCCREATE).byDefault);
  EXPECT_EQ(1, counts(WM_NCDESTROY).byDefault);

  std::vector<std::string> lines = tlkit::Lines(tlkit::Output([&](FILE* file) {
    TL_FILTER filter;
    filter.messages = {WM_CREATE, WM_USER};
    TL_Output out(file);
    TL_Show show(&out, filter, false, "log");
    TL_Reader reader(&show);
    reader.Feed(log.data(), log.size());
    reader.Flush();
    show.Finish();
  }));
  ASSERT_EQ(2u, lines.size()) << log;
  std::string create = lines[0];
  std::string user = lines[1];
  // The records carry who wrote them and when; the time varies, the rest not.
  std::string who = std::to_string(GetCurrentProcessId()) + "/" + std::to_string(GetCurrentThreadId());
  std::string head = Hex((uintptr_t)hwnd) + " \"" + kClass + "\" WM_CREATE " + Hex(0) + " ";
  std::string answer = " -> map " + Hex(0) + " (";
  // A handler's time in any unit (a slow machine may take a millisecond).
  auto endsWithTimeThen = [](const std::string& line, const std::string& rest) {
    for (const char* unit : {" us", " ms", " s"}) {
      const std::string end = unit + (") " + rest);
      if (line.size() > end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) return true;
    }
    return false;
  };
  EXPECT_EQ(head, create.substr(0, head.size()));
  ASSERT_NE(std::string::npos, create.find(answer)) << create;
  EXPECT_TRUE(endsWithTimeThen(create, "loop " + who)) << create;
  std::string shown = "  " + Hex((uintptr_t)hwnd) + " \"" + kClass + "\" WM_USER " + Hex(1) + " " + Hex(2) + " -> map " + Hex(7) + " (";
  EXPECT_EQ(shown, user.substr(0, shown.size()));
  EXPECT_TRUE(endsWithTimeThen(user, "nested " + who)) << user;
}

}  // namespace
