// A window class for platform tests that records every message its windows
// receive, so that message traffic can be compared with a table. Each test
// registers a class of its own (under Wine classes outlive a test).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace platformtest {

struct Message {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;  // for WM_NCCREATE and WM_CREATE valid only while the message is handled
  int depth;      // how many recorded messages were being handled when it came
};

// A step of expected traffic: which window got what, with which wParam.
struct Step {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  bool operator==(const Step& o) const { return hwnd == o.hwnd && msg == o.msg && wParam == o.wParam; }
};
void PrintTo(const Step& step, std::ostream* out);

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test's own class, registered by SetUp.
  const char* ClassName() const { return className_.c_str(); }
  HWND CreateTop(DWORD style = WS_OVERLAPPEDWINDOW, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                 int width = CW_USEDEFAULT, int height = CW_USEDEFAULT, const char* title = "top");
  HWND CreateChild(HWND parent, int x = 10, int y = 10, int width = 200, int height = 40,
                   DWORD style = WS_CHILD | WS_VISIBLE);

  // The recorded messages among `watched` (all when empty), oldest first.
  std::vector<Step> Traffic(std::initializer_list<UINT> watched = {}) const;
  // All recorded messages as a table: a dot for each level of nesting, the
  // window's label and a colon for a labelled window, the message's name.
  std::vector<std::string> Trace() const;
  void Label(HWND hwnd, const char* label) { labels_.push_back({hwnd, label}); }
  // Records a window of another class too (a STATIC), labelled: its
  // procedure is replaced by one that records and calls the old one through
  // CallWindowProcA.
  void Subclass(HWND hwnd, const char* label);
  // Runs the thread's queue as a program's loop does (TranslateMessage, then
  // DispatchMessageA) until everything in it (paint requests included) has
  // been handled: until a short thread timer, which comes last, expires.
  void Drain();
  std::vector<Message> Recorded(UINT msg) const;
  void Forget() { messages_.clear(); }

  // Answers for messages instead of DefWindowProcA.
  void Answer(UINT msg, LRESULT result) { answers_.push_back({msg, result}); }

 public:  // shared with the window procedure
  static RecorderTest* current;
  std::vector<Message> messages_;
  std::vector<std::pair<UINT, LRESULT>> answers_;
  std::vector<std::pair<HWND, std::string>> labels_;
  std::vector<std::pair<HWND, WNDPROC>> subclassed_;
  int depth_ = 0;
  // Runs for every message before it is answered; it may act on the window.
  std::function<void(const Message&)> onMessage;

 private:
  std::string className_;
  std::vector<HWND> made_;
};

// The messages whose order tests check; Windows sends many more.
extern const std::initializer_list<UINT> kLifeMessages;

}  // namespace platformtest
