// The message queue and timers: posting, sending, dispatching, the quit
// message, and WM_TIMER. On the host virtual time runs the timers (a wait in
// GetMessageA jumps to the next one); under Wine they are short and real.
#include "recorder.h"

#include <testkit.h>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;
using platformtest::Step;

class Queue : public RecorderTest {
 protected:
  // The next message that is not a paint request (visible windows under Wine
  // get those), with GetMessageA's result.
  MSG Next(BOOL* result = nullptr) {
    MSG msg = {};
    for (;;) {
      BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got != -1 && msg.message == WM_PAINT) {
        DispatchMessageA(&msg);
        continue;
      }
      if (result) *result = got;
      return msg;
    }
  }
};

TEST_F(Queue, PostedMessagesComeInOrderThenTheQuit) {
  HWND hwnd = CreateTop();
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 1, 11, 12));
  EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 2, 21, 22));  // to the thread
  PostQuitMessage(5);
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 3, 31, 32));  // posted after the quit, still before it

  BOOL result;
  MSG msg = Next(&result);
  EXPECT_EQ(TRUE, result);
  EXPECT_EQ(hwnd, msg.hwnd);
  EXPECT_EQ((UINT)WM_USER + 1, msg.message);
  EXPECT_EQ(11u, msg.wParam);
  EXPECT_EQ(12, msg.lParam);
  msg = Next(&result);
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ((UINT)WM_USER + 2, msg.message);
  msg = Next(&result);
  EXPECT_EQ((UINT)WM_USER + 3, msg.message);
  msg = Next(&result);
  EXPECT_EQ(FALSE, result);
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ(5u, msg.wParam);
}

TEST_F(Queue, AFilterLeavesOtherMessagesWaiting) {
  HWND hwnd = CreateTop();
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  PostMessageA(hwnd, WM_USER + 5, 0, 0);
  MSG msg;
  EXPECT_EQ(TRUE, GetMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5));
  EXPECT_EQ((UINT)WM_USER + 5, msg.message);
  EXPECT_EQ((UINT)WM_USER + 1, Next().message);
}

TEST_F(Queue, APostedQuitEndsTheLoopToo) {
  PostMessageA(nullptr, WM_QUIT, 9, 0);
  BOOL result;
  MSG msg = Next(&result);
  EXPECT_EQ(FALSE, result);
  EXPECT_EQ(9u, msg.wParam);
}

TEST_F(Queue, DispatchCallsTheWindowProcedureAndReturnsItsResult) {
  HWND hwnd = CreateTop();
  Answer(WM_USER + 7, 42);
  PostMessageA(hwnd, WM_USER + 7, 1, 2);
  MSG msg = Next();
  EXPECT_FALSE(TranslateMessage(&msg));
  Forget();
  EXPECT_EQ(42, DispatchMessageA(&msg));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_USER + 7, 1}}), Traffic());
  EXPECT_EQ(2, Recorded(WM_USER + 7)[0].lParam);
  // A thread message has no window procedure to go to.
  MSG threadMsg = {nullptr, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_EQ(0, DispatchMessageA(&threadMsg));
}

TEST_F(Queue, SendCallsTheProcedureAtOnce) {
  HWND hwnd = CreateTop();
  Answer(WM_USER + 9, -7);
  Forget();
  EXPECT_EQ(-7, SendMessageA(hwnd, WM_USER + 9, 3, 4));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_USER + 9, 3}}), Traffic());
}

TEST_F(Queue, MessagesOfADestroyedWindowAreDropped) {
  HWND hwnd = CreateTop();
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  DestroyWindow(hwnd);
  PostMessageA(nullptr, WM_USER + 2, 0, 0);
  EXPECT_EQ((UINT)WM_USER + 2, Next().message);
}

TEST_F(Queue, TimerZeroOnAWindowIsATimer) {
  HWND hwnd = CreateTop();
  EXPECT_EQ(1u, SetTimer(hwnd, 0, 20, nullptr));  // Wine's answer for identifier 0
  MSG msg = Next();
  EXPECT_EQ(hwnd, msg.hwnd);
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_EQ(0u, msg.wParam);
  EXPECT_EQ(0, msg.lParam);
  Forget();
  EXPECT_EQ(0, DispatchMessageA(&msg));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_TIMER, 0}}), Traffic());
  EXPECT_TRUE(KillTimer(hwnd, 0));
  SetLastError(0);
  EXPECT_FALSE(KillTimer(hwnd, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

TEST_F(Queue, TimerComesAfterWhatIsPosted) {
  HWND hwnd = CreateTop();
  EXPECT_EQ(7u, SetTimer(hwnd, 7, 10, nullptr));
  PostMessageA(hwnd, WM_USER, 0, 0);
  EXPECT_EQ((UINT)WM_USER, Next().message);
  MSG msg = Next();
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_EQ(7u, msg.wParam);
  KillTimer(hwnd, 7);
}

TEST_F(Queue, SettingATimerAgainReplacesIt) {
  HWND hwnd = CreateTop();
  EXPECT_EQ(3u, SetTimer(hwnd, 3, 10, nullptr));
  EXPECT_EQ(3u, SetTimer(hwnd, 3, 20, nullptr));
  EXPECT_TRUE(KillTimer(hwnd, 3));
  EXPECT_FALSE(KillTimer(hwnd, 3));  // one timer, not two
}

std::vector<std::pair<HWND, UINT_PTR>> procCalls;
void CALLBACK OnTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  (void)time;
  if (msg == WM_TIMER) procCalls.push_back({hwnd, id});
}

TEST_F(Queue, TimerProcedureGetsTheDispatch) {
  procCalls.clear();
  HWND hwnd = CreateTop();
  EXPECT_EQ(4u, SetTimer(hwnd, 4, 10, OnTimer));
  MSG msg = Next();
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_NE(0, msg.lParam);  // the procedure, or under Wine a token for it
  Forget();
  DispatchMessageA(&msg);
  EXPECT_TRUE(Traffic({WM_TIMER}).empty());  // not the window procedure
  EXPECT_EQ((std::vector<std::pair<HWND, UINT_PTR>>{{hwnd, 4}}), procCalls);
  KillTimer(hwnd, 4);
}

TEST_F(Queue, WindowlessTimerGetsAnIdentifierOfItsOwn) {
  procCalls.clear();
  UINT_PTR id = SetTimer(nullptr, 0, 10, OnTimer);
  ASSERT_NE(0u, id);
  MSG msg = Next();
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_EQ(id, msg.wParam);
  DispatchMessageA(&msg);
  EXPECT_EQ((std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, id}}), procCalls);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Queue, TimersDieWithTheirWindow) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 10, nullptr);
  DestroyWindow(hwnd);
  HWND other = CreateTop();
  SetTimer(other, 1, 30, nullptr);
  MSG msg = Next();
  EXPECT_EQ(other, msg.hwnd);
  EXPECT_EQ(1u, msg.wParam);
  KillTimer(other, 1);
}

TEST_F(Queue, GetMessageForOneWindowLeavesOthersWaiting) {
  HWND a = CreateTop();
  HWND b = CreateTop();
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  MSG msg;
  EXPECT_EQ(TRUE, GetMessageA(&msg, b, 0, 0));
  EXPECT_EQ((UINT)WM_USER + 2, msg.message);
  EXPECT_EQ((UINT)WM_USER + 1, Next().message);
}

}  // namespace
