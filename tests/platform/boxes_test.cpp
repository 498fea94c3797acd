// Message boxes as windows with a modal loop of their own, and finding
// top-level windows: FindWindowA, EnumWindows, GetDlgItem.
#include "recorder.h"

#include <testkit.h>

#include <ctype.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platformtest::RecorderTest;
using platformtest::Step;

// Checks how a message box and the top-level windows appear to code running beside them. In the
// box tests MessageBoxA blocks the test and pumps the queue itself, so the answer has to come from
// the fixture window's onMessage handler, which a timer wakes while the box is up. The handler
// finds the box by class and caption, notes what it sees in a string and posts the answer; the
// checks follow once MessageBoxA has returned. The finding tests rely on z-order: the window
// created or activated last comes first.
const char kCaption[] = "Boxes test";
const char kText[] = "\nsrc\\log.cpp:12: S_OnCreate failed (8): no memory";

// The LPARAM carries the address of the caller's int. Returning FALSE ends the enumeration and
// makes EnumWindows itself return FALSE.
BOOL CALLBACK StopAtFirst(HWND, LPARAM calls) {
  ++*(int*)calls;
  return FALSE;
}

// A snapshot in the order of enumeration, topmost first; it must be taken again after a window is
// made, shown or destroyed.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EXPECT_TRUE(EnumWindows(testkit::CollectWindow, (LPARAM)&all));
  return all;
}

bool Listed(const std::vector<HWND>& windows, HWND hwnd) {
  return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

class MessageBoxLoop : public RecorderTest {};

// Measured under Wine: what was posted and a timer both reach their window
// while the box is up; the timer's handler finds the box and answers it
// (under Wine IDOK to IDNO, IDTRYAGAIN and IDCONTINUE end the box).
TEST_F(MessageBoxLoop, RunsTheQueueUntilAHandlerAnswersIt) {
  struct Answering {
    const char* how;
    UINT msg;
    std::vector<WPARAM> wParams;  // posted in turn; none: the box is destroyed
    int answer;
  };
  const Answering cases[] = {
      {"OK pressed", WM_COMMAND, {IDOK}, IDOK},
      {"closed, which a box with OK alone answers as Cancel", WM_CLOSE, {0}, IDCANCEL},
      {"a command that is no answer, then No, which this box does not show", WM_COMMAND, {100, 7}, 7},
      {"0 answers nothing, then IDOK", WM_COMMAND, {0, IDOK}, IDOK},
      {"IDCLOSE and IDHELP answer nothing, then IDTRYAGAIN", WM_COMMAND, {IDCLOSE, IDHELP, IDTRYAGAIN}, IDTRYAGAIN},
      {"IDCONTINUE, the last answer", WM_COMMAND, {IDCONTINUE}, IDCONTINUE},
      {"one past it answers nothing, then IDCANCEL", WM_COMMAND, {IDCONTINUE + 1, IDCANCEL}, IDCANCEL},
      {"IDTIMEOUT answers nothing, then IDABORT", WM_COMMAND, {IDTIMEOUT, IDABORT}, IDABORT},
      {"an answer with a notification code is returned whole", WM_COMMAND, {MAKEWPARAM(IDOK, 1)}, 0x10001},
      {"destroyed", 0, {}, 0},
  };
  testkit::TestAnswersBoxes answers;
  for (const Answering& c : cases) {
    HWND top = CreateTop();
    ASSERT_NE(nullptr, top);
    Forget();
    std::string seen;
    onMessage = [&](const platformtest::Message& m) {
      if (m.hwnd != top || m.msg != WM_TIMER) return;
      // A timer repeats until it is killed; a second WM_TIMER would break the expected traffic of
      // one.
      KillTimer(top, 7);
      HWND box = FindWindowA("#32770", kCaption);
      if (!box) return;
      HWND text = GetDlgItem(box, 0xFFFF);
      seen = testkit::ClassOf(box) + " \"" + testkit::TextOf(box) + "\" " +
             (IsWindowVisible(box) ? "shown" : "hidden") +
             (text && GetParent(text) == box ? ", text child" : ", no text child") +
             (Listed(TopLevelWindows(), box) ? ", listed" : ", not listed");
      char body[256] = "";
      GetWindowTextA(text, body, sizeof body);
      EXPECT_STREQ(kText, body) << c.how;
      // Posted, not sent, so the box's own loop takes the answers in turn after this handler
      // returns. With 100 and then 7, the 100 leaves the box up and the 7 ends it, so MessageBoxA
      // returns 7.
      for (WPARAM wParam : c.wParams) PostMessageA(box, c.msg, wParam, 0);
      if (c.wParams.empty()) DestroyWindow(box);
    };
    // Nothing pumps messages between here and MessageBoxA, so only the box's loop can deliver this
    // message and the timer.
    PostMessageA(top, WM_USER, 1, 2);
    SetTimer(top, 7, 100, nullptr);
    EXPECT_EQ(c.answer, MessageBoxA(nullptr, kText, kCaption, MB_OK)) << c.how;
    EXPECT_EQ("#32770 \"Boxes test\" shown, text child, listed", seen) << c.how;
    EXPECT_EQ((std::vector<Step>{{top, WM_USER, 1}, {top, WM_TIMER, 7}}), Traffic({WM_USER, WM_TIMER})) << c.how;
    EXPECT_EQ(nullptr, FindWindowA("#32770", kCaption)) << "gone once answered: " << c.how;
    // The handler holds references to this turn's top, seen and c, so it must go before they do.
    onMessage = nullptr;
  }
}

// Measured under Wine: a quit that is pending ends the box at once, which
// answers 1, and the quit stays for the program's own loop.
TEST_F(MessageBoxLoop, APendingQuitEndsItAndStays) {
  testkit::TestAnswersBoxes answers;
  PostQuitMessage(5);
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, kText, kCaption, MB_OK));
  EXPECT_EQ(nullptr, FindWindowA("#32770", kCaption));
  MSG msg = {};
  // GetMessageA returns 0 on WM_QUIT and still fills in msg, whose wParam is the 5 given to
  // PostQuitMessage. Had the box swallowed the quit, this loop would go on waiting.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
  }
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ(5u, msg.wParam);
}

class FindingWindows : public RecorderTest {};

TEST_F(FindingWindows, ByClassAndTitleWithoutRegardToCaseTopmostFirst) {
  HWND older = CreateTop(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, "Find me");
  HWND newer = CreateTop(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, "other");
  HWND child = CreateChild(older);
  ASSERT_TRUE(older && newer && child);
  SetWindowTextA(child, "inner");
  std::string upper = ClassName();
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);

  EXPECT_EQ(older, FindWindowA(ClassName(), "Find me"));
  EXPECT_EQ(older, FindWindowA(upper.c_str(), "FIND ME"));
  // A null title matches any title, so the topmost window of the class is found, which is the
  // newer one until it is destroyed below.
  EXPECT_EQ(newer, FindWindowA(ClassName(), nullptr));
  EXPECT_EQ(newer, FindWindowA(ClassName(), "other"));
  EXPECT_EQ(nullptr, FindWindowA(ClassName(), "Find"));
  EXPECT_EQ(nullptr, FindWindowA(ClassName(), "inner")) << "a child is no top-level window";
  EXPECT_EQ(nullptr, FindWindowA("Boxes.NoSuchClass", nullptr));
  DestroyWindow(newer);
  EXPECT_EQ(older, FindWindowA(ClassName(), nullptr));
}

TEST_F(FindingWindows, EnumWindowsListsTopLevelWindowsTopmostFirstAndStopsWhenAsked) {
  HWND older = CreateTop();
  HWND newer = CreateTop();
  HWND child = CreateChild(older);
  std::vector<HWND> all = TopLevelWindows();
  // Captures the list by reference, so after all is filled again it gives positions in the new
  // list. A missing window would get the position past the end, hence the check that both are
  // listed before positions are compared.
  auto at = [&](HWND hwnd) { return std::find(all.begin(), all.end(), hwnd) - all.begin(); };
  ASSERT_TRUE(Listed(all, older) && Listed(all, newer));
  EXPECT_LT(at(newer), at(older));
  EXPECT_FALSE(Listed(all, child));
  ShowWindow(older, SW_SHOWNORMAL);  // activated, so on top
  all = TopLevelWindows();
  EXPECT_LT(at(older), at(newer));
  EXPECT_EQ(older, FindWindowA(ClassName(), nullptr));

  int calls = 0;
  // At least two top-level windows exist here, so a count of 1 shows that FALSE stopped the
  // enumeration.
  EXPECT_FALSE(EnumWindows(StopAtFirst, (LPARAM)&calls));
  EXPECT_EQ(1, calls);
}

TEST(ProcessId, IsTheSameForEveryCall) {
  DWORD id = GetCurrentProcessId();
  EXPECT_NE(0u, id);
  EXPECT_EQ(id, GetCurrentProcessId());
}

}  // namespace
