#include "recorder.h"

#ifndef _WIN32
#include <hostctl.h>
#endif

namespace platformtest {

RecorderTest* RecorderTest::current = nullptr;

const std::initializer_list<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                                   WM_CLOSE, WM_DESTROY, WM_NCDESTROY};

namespace {

const char* Name(UINT msg) {
  switch (msg) {
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_CREATE: return "WM_CREATE";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_TIMER: return "WM_TIMER";
    case WM_SETTEXT: return "WM_SETTEXT";
    default: return nullptr;
  }
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RecorderTest* test = RecorderTest::current;
  if (!test) return DefWindowProcA(hwnd, msg, wParam, lParam);
  Message m{hwnd, msg, wParam, lParam};
  test->messages_.push_back(m);
  if (test->onMessage) test->onMessage(m);
  for (const auto& answer : test->answers_)
    if (answer.first == msg) return answer.second;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void PrintTo(const Step& step, std::ostream* out) {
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
  for (HWND hwnd : made_)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  current = nullptr;
}

HWND RecorderTest::CreateTop(DWORD style, int x, int y, int width, int height, const char* title) {
  HWND hwnd = CreateWindowExA(0, ClassName(), title, style, x, y, width, height, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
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

std::vector<Message> RecorderTest::Recorded(UINT msg) const {
  std::vector<Message> found;
  for (const Message& m : messages_)
    if (m.msg == msg) found.push_back(m);
  return found;
}

}  // namespace platformtest
