// Two UI threads: each has its own queue and its own windows. Messages posted
// to another thread's window wait in that thread's queue; a message sent to
// it waits until that thread's loop (or a send of its own) handles it, with
// InSendMessage TRUE meanwhile; only a window's own thread destroys it, and
// its windows go when it ends. Input goes to the thread of the window it is
// for. Traffic is compared as literal tables, lines of the form "thread
// window message(wParam)", " sent" when InSendMessage.
#include "userinput.h"

#include <windows.h>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <hostctl.h>
#endif

#include <stdio.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Table = std::vector<std::string>;

class CrossThread : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts thread B: it makes its window `wb` (titled "b"), then runs its
  // loop until the quit, which wb's WM_DESTROY posts.
  void StartB();
  void JoinB();  // waits for B's end and keeps its exit code
  DWORD exitCodeB = 0;

 public:
  static CrossThread* current;
  HWND MakeWindow(const char* title, DWORD visible = 0);
  void Log(const std::string& what);
  void LogMessage(HWND hwnd, UINT msg, WPARAM wParam);
  Table Lines() {
    std::lock_guard<std::mutex> hold(lock);
    return lines;
  }

  std::mutex lock;
  Table lines;
  DWORD threadA = 0, threadB = 0;
  HWND wa = nullptr, wb = nullptr;
  HANDLE ready = nullptr, threadHandle = nullptr;
  // Runs for each message before DefWindowProcA; returns true with the
  // answer in *result to answer it itself. Set before B starts.
  std::function<bool(HWND, UINT, WPARAM, LRESULT*)> onMessage;
  bool bLeavesItsWindow = false;  // B ends without destroying wb
  bool bShowsItsWindow = false;   // wb is made visible
  std::string className;
};

CrossThread* CrossThread::current = nullptr;

const char* MessageName(UINT msg, char* buffer, size_t size) {
  switch (msg) {
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_TIMER: return "WM_TIMER";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    default: break;
  }
  if (msg >= WM_USER && msg < WM_USER + 100) {
    snprintf(buffer, size, "WM_USER+%u", msg - WM_USER);
    return buffer;
  }
  return nullptr;  // none the tables show
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CrossThread* test = CrossThread::current;
  if (!test) return DefWindowProcA(hwnd, msg, wParam, lParam);
  test->LogMessage(hwnd, msg, wParam);
  LRESULT result = 0;
  if (test->onMessage && test->onMessage(hwnd, msg, wParam, &result)) return result;
  if (msg == WM_DESTROY && hwnd == test->wb) PostQuitMessage(4);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

DWORD WINAPI RunB(LPVOID context) {
  CrossThread* test = (CrossThread*)context;
  test->wb = test->MakeWindow("b", test->bShowsItsWindow ? WS_VISIBLE : 0);
  SetEvent(test->ready);
  if (test->bLeavesItsWindow) return 6;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd) test->LogMessage(nullptr, msg.message, msg.wParam);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  test->Log("quit(" + std::to_string(msg.wParam) + ")");
  return 0;
}

void CrossThread::SetUp() {
#ifndef _WIN32
  HostCtl_Reset();
#endif
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  className = std::string("Cross.") + info->name();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = className.c_str();
  ASSERT_NE(0, RegisterClassA(&wc));
  current = this;
  threadA = GetCurrentThreadId();
  ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  wa = MakeWindow("a");
  ASSERT_NE(nullptr, wa);
}

void CrossThread::TearDown() {
  if (threadHandle) JoinB();
  if (IsWindow(wa)) DestroyWindow(wa);
  CloseHandle(ready);
  current = nullptr;
}

void CrossThread::StartB() {
  wb = nullptr;  // B's window from its first message on
  threadHandle = CreateThread(nullptr, 0, RunB, this, 0, &threadB);
  ASSERT_NE(nullptr, threadHandle);
  ASSERT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(ready, INFINITE));
  ASSERT_NE(nullptr, wb);
}

void CrossThread::JoinB() {
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(threadHandle, INFINITE));
  GetExitCodeThread(threadHandle, &exitCodeB);
  CloseHandle(threadHandle);
  threadHandle = nullptr;
}

// Side by side, so that neither covers the other.
HWND CrossThread::MakeWindow(const char* title, DWORD visible) {
  int x = title[0] == 'a' ? 0 : 300;
  return CreateWindowExA(0, className.c_str(), title, WS_OVERLAPPEDWINDOW | visible, x, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void CrossThread::Log(const std::string& what) {
  std::lock_guard<std::mutex> hold(lock);
  lines.push_back((GetCurrentThreadId() == threadA ? "A " : "B ") + what);
}

void CrossThread::LogMessage(HWND hwnd, UINT msg, WPARAM wParam) {
  char buffer[32];
  const char* name = MessageName(msg, buffer, sizeof buffer);
  if (!name) return;
  // B's window is wb from its creation on, before CreateWindowExA returns it.
  bool onB = GetCurrentThreadId() != threadA;
  const char* window = !hwnd ? "thread" : hwnd == wa ? "wa" : hwnd == wb || (onB && !wb) ? "wb" : "w?";
  char line[96];
  snprintf(line, sizeof line, "%s %s(%u)%s", window, name, (unsigned)wParam, InSendMessage() ? " sent" : "");
  Log(line);
}

const Table kBCloses = {"B wb WM_CLOSE(0)", "B wb WM_DESTROY(0)", "B wb WM_NCDESTROY(0)", "B quit(4)"};

Table Then(Table first, const Table& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(CrossThread, PostsAndSendsReachTheWindowsThreadAndItsLoopOnly) {
  onMessage = [](HWND, UINT msg, WPARAM, LRESULT* result) {
    *result = 101;
    return msg == WM_USER + 1;
  };
  StartB();
  Log("sent, got " + std::to_string(SendMessageA(wb, WM_USER + 1, 1, 0)));
  EXPECT_TRUE(PostMessageA(wb, WM_USER + 2, 2, 0));
  EXPECT_TRUE(PostThreadMessageA(threadB, WM_USER + 3, 3, 0));
  EXPECT_TRUE(PostMessageA(wb, WM_CLOSE, 0, 0));
  JoinB();
  // B's quit was B's alone: A's loop gets A's own message.
  PostMessageA(wa, WM_USER + 5, 5, 0);
  MSG msg;
  EXPECT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
  DispatchMessageA(&msg);
  EXPECT_EQ(Then({"B wb WM_USER+1(1) sent", "A sent, got 101", "B wb WM_USER+2(2)", "B thread WM_USER+3(3)"},
                 Then(kBCloses, {"A wa WM_USER+5(5)"})),
            Lines());
}

// A send answers the sends that come to its thread while it waits, and
// InSendMessage stays TRUE through a send of the thread's own inside them.
TEST_F(CrossThread, TwoThreadsSendingToEachOtherNeverLockUp) {
  onMessage = [this](HWND hwnd, UINT msg, WPARAM, LRESULT* result) {
    if (hwnd == wb && msg == WM_USER + 10) {
      Log("back with " + std::to_string(SendMessageA(wa, WM_USER + 11, 0, 0)));
      *result = 100;
      return true;
    }
    if (hwnd == wa && msg == WM_USER + 11) {
      SendMessageA(wa, WM_USER + 12, 0, 0);
      *result = 111;
      return true;
    }
    return false;
  };
  StartB();
  Log("sent, got " + std::to_string(SendMessageA(wb, WM_USER + 10, 0, 0)));
  Log(InSendMessage() ? "in a send" : "in no send");
  PostMessageA(wb, WM_CLOSE, 0, 0);
  JoinB();
  EXPECT_EQ(Then({"B wb WM_USER+10(0) sent", "A wa WM_USER+11(0) sent", "A wa WM_USER+12(0) sent", "B back with 111",
                  "A sent, got 100", "A in no send"},
                 kBCloses),
            Lines());
}

std::vector<HWND> enumerated;
BOOL CALLBACK Collect(HWND hwnd, LPARAM) {
  enumerated.push_back(hwnd);
  return TRUE;
}

// Every thread finds and reads every window; only its own thread destroys one.
TEST_F(CrossThread, AnotherThreadsWindowIsSeenAndNotDestroyed) {
  StartB();
  EXPECT_TRUE(IsWindow(wb));
  char name[256] = "";
  EXPECT_EQ((int)className.size(), GetClassNameA(wb, name, sizeof name));
  EXPECT_EQ(className, name);
  EXPECT_EQ(wb, FindWindowA(className.c_str(), "b"));
  enumerated.clear();
  EnumWindows(Collect, 0);
  int seen = 0;
  for (HWND hwnd : enumerated) seen += hwnd == wa || hwnd == wb;
  EXPECT_EQ(2, seen);
  DWORD process = 0;
  EXPECT_EQ(threadB, GetWindowThreadProcessId(wb, &process));
  EXPECT_EQ(GetCurrentProcessId(), process);
  EXPECT_EQ(threadA, GetWindowThreadProcessId(wa, nullptr));

  SetLastError(0);
  EXPECT_FALSE(DestroyWindow(wb));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_TRUE(IsWindow(wb));
  EXPECT_TRUE(SetWindowTextW(wb, L"b\x00E9"));  // converted for B's ANSI procedure
  char text[64] = "";
  EXPECT_EQ(2, GetWindowTextA(wb, text, sizeof text));
  EXPECT_STREQ("b\xE9", text);
  PostMessageA(wb, WM_CLOSE, 0, 0);
  JoinB();
  EXPECT_EQ(Then({"B wb WM_SETTEXT(0) sent", "B wb WM_GETTEXT(64) sent"}, kBCloses), Lines());
}

// The windows of a thread that ends go with it, without a message.
TEST_F(CrossThread, AThreadsWindowsEndWithIt) {
  bLeavesItsWindow = true;
  StartB();
  JoinB();
  EXPECT_EQ(6u, exitCodeB);
  EXPECT_FALSE(IsWindow(wb));
  EXPECT_EQ(Table{}, Lines());
  SetLastError(0);
  EXPECT_EQ(0, SendMessageA(wb, WM_USER, 0, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(wb, WM_USER, 0, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

// A timer set on another thread's window runs on that thread.
TEST_F(CrossThread, ATimerRunsOnItsWindowsThread) {
  onMessage = [this](HWND hwnd, UINT msg, WPARAM wParam, LRESULT*) {
    if (msg == WM_TIMER) {
      KillTimer(hwnd, wParam);
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      Log(GetCurrentThreadId() == threadB ? "on B" : "not on B");
    }
    return false;
  };
  StartB();
  EXPECT_EQ(5u, SetTimer(wb, 5, 10, nullptr));
  JoinB();
  EXPECT_EQ(Then({"B wb WM_TIMER(5)", "B on B"}, kBCloses), Lines());
}

// One thread's lines, without the caption's WM_GETTEXT of visible windows.
Table Of(const Table& lines, char thread) {
  Table of;
  for (const std::string& line : lines)
    if (line[0] == thread && line.find("WM_GETTEXT") == std::string::npos) of.push_back(line);
  return of;
}

// A's loop until wa gets `last`.
void PumpUntil(HWND wa, UINT last) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageA(&msg);
    if (msg.hwnd == wa && msg.message == last) return;
  }
}

// Another thread's window taking the activation: the thread that had it
// hears of its loss through sent messages it handles when it next looks at
// its queue, so the other never waits for it; the window's own thread
// activates it. When that window goes, the first thread's window gets the
// activation back the same way.
TEST_F(CrossThread, ActivationPassesBetweenThreadsWithoutWaiting) {
  bool bWasActive = false;
  onMessage = [&](HWND hwnd, UINT msg, WPARAM, LRESULT*) {
    if (hwnd == wb && msg == WM_CLOSE) bWasActive = GetActiveWindow() == wb;
    if (hwnd == wb && msg == WM_NCDESTROY) PostMessageA(wa, WM_USER + 9, 0, 0);
    return false;
  };
  // Under load, Wine's X11 driver may hear of an older focus change of the X
  // server's after wb's activation and deactivate wb itself; nothing here
  // deactivates it, so such a run is taken again with new windows.
  for (int run = 1;; ++run) {
    if (run > 1) {
      DestroyWindow(wa);
      wa = MakeWindow("a");
    }
    ShowWindow(wa, SW_SHOW);
    PostMessageA(wa, WM_USER + 8, 0, 0);
    PumpUntil(wa, WM_USER + 8);
    {
      std::lock_guard<std::mutex> hold(lock);
      lines.clear();  // wa's own showing
    }
    bShowsItsWindow = true;
    StartB();  // A waits for B meanwhile, looking at no message
    Log("B made wb");
    PostMessageA(wa, WM_USER + 8, 0, 0);
    PumpUntil(wa, WM_USER + 8);
    PostMessageA(wb, WM_CLOSE, 0, 0);
    PumpUntil(wa, WM_USER + 9);
    JoinB();
    if (bWasActive) break;
    ASSERT_LT(run, 3) << "wb was no longer active when it closed, three runs running";
  }
  Table lines = Lines();
  EXPECT_EQ((Table{"A B made wb", "A wa WM_NCACTIVATE(0) sent", "A wa WM_ACTIVATE(0) sent",
                   "A wa WM_ACTIVATEAPP(0) sent", "A wa WM_KILLFOCUS(0) sent", "A wa WM_USER+8(0)",
                   "A wa WM_ACTIVATEAPP(1) sent", "A wa WM_NCACTIVATE(1) sent", "A wa WM_ACTIVATE(1) sent",
                   "A wa WM_SETFOCUS(0) sent", "A wa WM_USER+9(0)"}),
            Of(lines, 'A'));
  EXPECT_EQ(Then({"B wb WM_ACTIVATEAPP(1)", "B wb WM_NCACTIVATE(1)", "B wb WM_ACTIVATE(1)", "B wb WM_SETFOCUS(0)",
                  "B wb WM_CLOSE(0)", "B wb WM_NCACTIVATE(0)", "B wb WM_ACTIVATE(0)", "B wb WM_ACTIVATEAPP(0)",
                  "B wb WM_KILLFOCUS(0)", "B wb WM_DESTROY(0)", "B wb WM_NCDESTROY(0)"},
                 {"B quit(4)"}),
            Of(lines, 'B'));
}

// The mouse and the keyboard reach the thread of the window they are for:
// the pointer B's window under it, the keys B's focus. While B handles a key
// its key state stays as of that key, though Shift is up again meanwhile.
// A takes each step once B has taken the last (under load Wine may drop a
// move that comes while B takes keys).
TEST_F(CrossThread, InputGoesToTheThreadOfItsWindow) {
  HANDLE taken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE shiftReleased = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  bool pointed = false;
  onMessage = [&](HWND hwnd, UINT msg, WPARAM wParam, LRESULT*) {
    if (hwnd != wb) return false;
    if (msg == WM_MOUSEMOVE && !pointed) {  // Wine may add a move where the pointer already is
      pointed = true;
      Log("the pointer over wb");
      SetEvent(taken);
    }
    if (msg == WM_KEYDOWN && wParam == 'A') {
      SetEvent(taken);
      WaitForSingleObject(shiftReleased, INFINITE);
      Log(GetKeyState(VK_SHIFT) < 0 ? "Shift down" : "Shift up");
    }
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && wParam == VK_SHIFT) SetEvent(taken);
    return false;
  };
  auto taking = [taken](const char* what) {
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(taken, 5000)) << "B took no " << what;
  };
  bShowsItsWindow = true;
  StartB();
  platformtest::MoveMouse(400, 50);  // over wb's client area
  taking("WM_MOUSEMOVE");
  // Under Wine the X11 driver sets the modifiers to the X server's when wb
  // gains X's focus: if that comes late (under load), it lets go of the Shift
  // that SendInput pressed. Nothing here lets go of it before "A down", so
  // the keys of such a run are taken again.
  size_t keysFrom = Lines().size();
  for (int run = 1;; ++run) {
    platformtest::KeyDown(VK_SHIFT);
    taking("Shift down");
    platformtest::Type('A');
    taking("A down");
    bool shiftHeld = GetAsyncKeyState(VK_SHIFT) < 0;
    platformtest::KeyUp(VK_SHIFT);
    SetEvent(shiftReleased);
    taking("Shift up");
    if (shiftHeld || run == 3) {
      EXPECT_TRUE(shiftHeld) << "the Shift pressed was let go of before B took A, three runs running";
      break;
    }
    std::lock_guard<std::mutex> hold(lock);
    lines.resize(keysFrom);
  }
  platformtest::ReleaseInput();
  PostMessageA(wb, WM_CLOSE, 0, 0);  // a posted message comes before input: only once B has all of it
  JoinB();
  CloseHandle(taken);
  CloseHandle(shiftReleased);
  Table inputB;
  for (const std::string& line : Of(Lines(), 'B'))
    if (line.find("ACTIVATE") == std::string::npos && line.find("FOCUS") == std::string::npos)
      inputB.push_back(line);
  EXPECT_EQ(Then({"B the pointer over wb", "B wb WM_KEYDOWN(16)", "B wb WM_KEYDOWN(65)", "B Shift down",
                  "B wb WM_CHAR(65)", "B wb WM_KEYUP(65)", "B wb WM_KEYUP(16)"},
                 kBCloses),
            inputB);
}

// A thread focuses only windows of its own.
TEST_F(CrossThread, AnotherThreadsWindowTakesNoFocus) {
  StartB();
  SetFocus(wa);
  SetLastError(0);
  EXPECT_EQ(nullptr, SetFocus(wb));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_EQ(wa, GetFocus());
  PostMessageA(wb, WM_CLOSE, 0, 0);
  JoinB();
  EXPECT_EQ(kBCloses, Of(Lines(), 'B')) << "B heard of no activation or focus";
}

DWORD WINAPI WaitsForReady(LPVOID test) {
  WaitForSingleObject(((CrossThread*)test)->ready, INFINITE);
  return 0;
}

// A thread has a queue once it makes a window or asks for its messages;
// before, what is posted to it is refused.
TEST_F(CrossThread, PostingToAThreadWithoutAQueueFails) {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitsForReady, this, 0, &id);
  ASSERT_NE(nullptr, thread);
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 0, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_THREAD_ID, GetLastError());
  SetEvent(ready);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(0x7FFFF0, WM_USER, 0, 0));  // no thread at all
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  EXPECT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0));
  MSG msg;
  EXPECT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ((UINT)WM_USER + 1, msg.message);
}

}  // namespace
