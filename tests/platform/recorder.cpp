/*
 * Records window messages into the running test and turns the record into values a test can
 * compare. A message reaches RecordingProc or, for a subclassed window, SubclassProc. Both hand it
 * to Record, which notes it, runs the test's hook and gets an answer while the nesting depth is
 * raised. The procedures find the test through RecorderTest::current, so SetUp has to set it
 * before the first window is made, and only one test can record at a time. Traffic, Trace and
 * Recorded only read what has been gathered.
 */
#include "recorder.h"

#include <stdio.h>

#ifndef _WIN32
#include <hostctl.h>
#endif

namespace platformtest {

// Static because Windows calls a window procedure without any test object; null outside the span
// from SetUp to TearDown.
RecorderTest* RecorderTest::current = nullptr;

const std::initializer_list<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                                   WM_CLOSE, WM_DESTROY, WM_NCDESTROY};

namespace {

// The name of a message the tests know, or null.
const char* Name(UINT msg) {
  switch (msg) {
// One token yields both the case and its string, so the two can't disagree, and a name listed
// twice fails to compile as a duplicate case.
#define NAME(m) \
  case m:       \
    return #m;
    NAME(WM_NCCREATE) NAME(WM_CREATE) NAME(WM_SIZE) NAME(WM_MOVE) NAME(WM_SHOWWINDOW) NAME(WM_CLOSE)
    NAME(WM_DESTROY) NAME(WM_NCDESTROY) NAME(WM_TIMER) NAME(WM_SETTEXT) NAME(WM_GETTEXT) NAME(WM_PAINT)
    NAME(WM_ERASEBKGND) NAME(WM_NCPAINT) NAME(WM_NCCALCSIZE) NAME(WM_GETMINMAXINFO) NAME(WM_WINDOWPOSCHANGING)
    NAME(WM_WINDOWPOSCHANGED) NAME(WM_ACTIVATEAPP) NAME(WM_NCACTIVATE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS)
    NAME(WM_KILLFOCUS) NAME(WM_QUERYOPEN) NAME(WM_CHILDACTIVATE) NAME(WM_PARENTNOTIFY) NAME(WM_CTLCOLORSTATIC)
    NAME(WM_USER) NAME(WM_STYLECHANGING) NAME(WM_STYLECHANGED) NAME(WM_GETTEXTLENGTH) NAME(WM_KEYDOWN) NAME(WM_KEYUP)
    NAME(WM_CHAR) NAME(WM_SYSKEYDOWN) NAME(WM_SYSKEYUP) NAME(WM_SYSCHAR) NAME(WM_MOUSEMOVE) NAME(WM_LBUTTONDOWN)
    NAME(WM_LBUTTONUP) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP) NAME(WM_MBUTTONDOWN) NAME(WM_MBUTTONUP)
    NAME(WM_NCHITTEST) NAME(WM_SETCURSOR) NAME(WM_MOUSEACTIVATE) NAME(WM_NCMOUSEMOVE) NAME(WM_CONTEXTMENU)
    NAME(WM_COMMAND)
#undef NAME
    default: return nullptr;
  }
}

// Only Wine's display driver sends these; the host leaves them out, so the
// tables leave them out on both targets.
bool DriverOnly(UINT msg) {
  return msg == WM_GETICON || msg == WM_QUERYNEWPALETTE || msg == WM_IME_SETCONTEXT || msg == WM_IME_NOTIFY ||
         msg == WM_IME_SELECT;
}

// Records the message, then lets `handle` answer it unless the test answers
// for the windows of its own class.
LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool ownClass,
               const std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>& handle) {
  RecorderTest* test = RecorderTest::current;
  bool recorded = !DriverOnly(msg);
  // Takes the depth before it is raised: a message from outside gets 0, one sent while that is
  // handled gets 1. The local copy stays valid when nested messages make messages_ grow and move.
  Message m{hwnd, msg, wParam, lParam, test->depth_};
  if (recorded) {
    test->messages_.push_back(m);
    ++test->depth_;
  }
  LRESULT result = 0;
  bool answered = false;
  // Runs with the depth already raised, so what the hook causes is shown nested under this
  // message. It runs for the unrecorded driver messages too.
  if (test->onMessage) test->onMessage(m);
  // The first answer given for a message wins. A flag tells that one was found, as 0 is a valid
  // result.
  for (const auto& given : test->answers_)
    if (ownClass && given.first == msg && !answered) {
      result = given.second;
      answered = true;
    }
  if (!answered) result = handle(hwnd, msg, wParam, lParam);
  if (recorded) --test->depth_;
  return result;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // With no test current the window still needs default handling, but there is nowhere to record.
  if (!RecorderTest::current) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return Record(hwnd, msg, wParam, lParam, true, DefWindowProcA);
}

// A subclassed window's messages, handed on to the procedure it had.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RecorderTest* test = RecorderTest::current;
  WNDPROC original = nullptr;
  // The loop has no break, so the latest entry for a handle decides. Entries stay in the list
  // after their window is gone.
  for (const auto& entry : test ? test->subclassed_ : decltype(test->subclassed_){})
    if (entry.first == hwnd) original = entry.second;
  if (!original) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return Record(hwnd, msg, wParam, lParam, false, [original](HWND h, UINT m, WPARAM w, LPARAM l) {
    return CallWindowProcA(original, h, m, w, l);
  });
}

}  // namespace

void PrintTo(const Step& step, std::ostream* out) {
  // Unnamed messages print in hex without padding: 0x401 gives "#401" here, while Trace writes
  // "#0401".
  const char* name = Name(step.msg);
  *out << (void*)step.hwnd << " ";
  if (name)
    *out << name;
  else
    *out << "#" << std::hex << step.msg << std::dec;
  *out << "(" << step.wParam << ")";
}

void RecorderTest::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Gives for example "Rec.Traffic.CreatedVisible". Nothing here unregisters a class, so the name
  // has to differ for each test.
  className_ = std::string("Rec.") + info->test_suite_name() + "." + info->name();
#ifndef _WIN32
  HostCtl_Reset();  // a fresh window system on virtual time, so timers need no waiting
#endif
  current = this;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = className_.c_str();
  ASSERT_NE(0, RegisterClassA(&wc));
}

void RecorderTest::TearDown() {
  // A test may have destroyed its windows already, hence the IsWindow check. The pointer is
  // cleared last because destruction still sends messages through Record.
  for (HWND hwnd : made_)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  current = nullptr;
}

void RecorderTest::Subclass(HWND hwnd, const char* label) {
  Label(hwnd, label);
  // Listed before the procedure is swapped, so that SubclassProc finds the old one from its first
  // message on.
  subclassed_.push_back({hwnd, (WNDPROC)GetWindowLongPtrA(hwnd, GWLP_WNDPROC)});
  ASSERT_NE(nullptr, subclassed_.back().second);
  ASSERT_EQ((LONG_PTR)subclassed_.back().second, SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)SubclassProc));
}

HWND RecorderTest::CreateTop(DWORD style, int x, int y, int width, int height, const char* title) {
  HWND hwnd = CreateWindowExA(0, ClassName(), title, style, x, y, width, height, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // Only top windows are kept for TearDown, since destroying a parent destroys its children.
  if (hwnd) made_.push_back(hwnd);
  return hwnd;
}

HWND RecorderTest::CreateChild(HWND parent, int x, int y, int width, int height, DWORD style) {
  return CreateWindowExA(0, ClassName(), "child", style, x, y, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

std::vector<Step> RecorderTest::Traffic(std::initializer_list<UINT> watched) const {
  std::vector<Step> steps;
  for (const Message& m : messages_) {
    bool wanted = watched.size() == 0;
    for (UINT w : watched) wanted = wanted || w == m.msg;
    if (wanted) steps.push_back({m.hwnd, m.msg, m.wParam});
  }
  return steps;
}

std::vector<std::string> RecorderTest::Trace() const {
  std::vector<std::string> lines;
  for (const Message& m : messages_) {
    // Depth 2 in a window labelled "b" gives "..b:WM_KILLFOCUS". Labels are looked up now, so one
    // given after the message came still applies.
    std::string line(m.depth, '.');
    for (const auto& label : labels_)
      if (label.first == m.hwnd) line += label.second + ":";
    const char* name = Name(m.msg);
    char number[16];
    snprintf(number, sizeof number, "#%04X", m.msg);
    lines.push_back(line + (name ? name : number));
  }
  return lines;
}

void RecorderTest::Drain() {
  // Without a window SetTimer ignores the id passed and returns a new one, which the loop compares
  // with wParam.
  UINT_PTR done = SetTimer(nullptr, 0, 10, nullptr);
  ASSERT_NE(0u, done);
  MSG msg;
  // Also ends on WM_QUIT (0) and on an error (-1).
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == done) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, done);
}

std::vector<Message> RecorderTest::Recorded(UINT msg) const {
  std::vector<Message> found;
  for (const Message& m : messages_)
    if (m.msg == msg) found.push_back(m);
  return found;
}

}  // namespace platformtest
