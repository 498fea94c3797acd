// The message queue and timers: posting, sending, dispatching, the quit
// message, and WM_TIMER. On the host virtual time runs the timers (a wait in
// GetMessageA jumps to the next one); under Wine they are short and real.
#include "recorder.h"

#include <testkit.h>

#include <functional>
#include <string>
#include <vector>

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
      // Waits until something arrives, so a caller needs a message, a timer or a quit pending.
      BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got != -1 && msg.message == WM_PAINT) {
        // The paint request has to be dispatched and not just skipped: until the window is
        // validated GetMessageA would hand it out again and the loop would not end.
        DispatchMessageA(&msg);
        continue;
      }
      // Reached for a quit (FALSE) and an error (-1) as well, so callers that care pass a pointer
      // and check it.
      if (result) *result = got;
      return msg;
    }
  }
};

TEST_F(Queue, PostedMessagesComeInOrderThenTheQuit) {
  HWND hwnd = CreateTop();
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 1, 11, 12));
  EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 2, 21, 22));  // to the thread
  // This sets a quit state on the thread and does not queue a message, which is why the post below
  // still comes out first.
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
  // FALSE is what ends an ordinary message loop; the exit code travels in wParam.
  EXPECT_EQ(FALSE, result);
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ(5u, msg.wParam);
}

TEST_F(Queue, AFilterLeavesOtherMessagesWaiting) {
  HWND hwnd = CreateTop();
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  PostMessageA(hwnd, WM_USER + 5, 0, 0);
  MSG msg;
  // Equal bounds let a single message number through. The older WM_USER + 1 is passed over without
  // being lost, and comes next.
  EXPECT_EQ(TRUE, GetMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5));
  EXPECT_EQ((UINT)WM_USER + 5, msg.message);
  EXPECT_EQ((UINT)WM_USER + 1, Next().message);
}

TEST_F(Queue, APostedQuitEndsTheLoopToo) {
  // Here WM_QUIT is an ordinary queued message, yet GetMessageA returns FALSE for it as it does
  // after PostQuitMessage.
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
  // Has work to do for key messages alone, so it returns FALSE for this one.
  EXPECT_FALSE(TranslateMessage(&msg));
  // Drops the messages of the window's creation, so that the traffic below holds just the
  // dispatched one.
  Forget();
  EXPECT_EQ(42, DispatchMessageA(&msg));
  // A step is the window, the message and its wParam; lParam is checked separately below.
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
  // No message is fetched in this test: the procedure runs inside the call, and its answer of -7
  // comes back with the sign kept.
  EXPECT_EQ(-7, SendMessageA(hwnd, WM_USER + 9, 3, 4));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_USER + 9, 3}}), Traffic());
}

TEST_F(Queue, MessagesOfADestroyedWindowAreDropped) {
  HWND hwnd = CreateTop();
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  DestroyWindow(hwnd);
  // Sent to the thread, so it outlives the window. It also gives Next something to return; had the
  // first message survived, it would come out ahead of this one.
  PostMessageA(nullptr, WM_USER + 2, 0, 0);
  EXPECT_EQ((UINT)WM_USER + 2, Next().message);
}

TEST_F(Queue, TimerZeroOnAWindowIsATimer) {
  HWND hwnd = CreateTop();
  // The return value is not the identifier here: the message below carries 0 in wParam, and
  // KillTimer wants 0 too.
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
  // The second call fails because the first removed the timer; the error is set to 0 before it so
  // that the code read afterwards is this call's own.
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
  // A timer goes on firing until it is killed or its window is destroyed.
  KillTimer(hwnd, 7);
}

TEST_F(Queue, SettingATimerAgainReplacesIt) {
  HWND hwnd = CreateTop();
  EXPECT_EQ(3u, SetTimer(hwnd, 3, 10, nullptr));
  EXPECT_EQ(3u, SetTimer(hwnd, 3, 20, nullptr));
  EXPECT_TRUE(KillTimer(hwnd, 3));
  EXPECT_FALSE(KillTimer(hwnd, 3));  // one timer, not two
}

// A timer procedure gets no context pointer from its caller, so the calls are collected in a
// global. Tests that use it clear it first.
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
  // A WM_TIMER whose lParam is not 0 goes to the timer procedure, so the call has to be looked for
  // in procCalls and not in the window's traffic.
  DispatchMessageA(&msg);
  EXPECT_TRUE(Traffic({WM_TIMER}).empty());  // not the window procedure
  EXPECT_EQ((std::vector<std::pair<HWND, UINT_PTR>>{{hwnd, 4}}), procCalls);
  KillTimer(hwnd, 4);
}

TEST_F(Queue, WindowlessTimerGetsAnIdentifierOfItsOwn) {
  procCalls.clear();
  // Without a window the requested identifier is not used: the system picks one and returns it.
  // That value has to be kept, as it is what wParam carries and what KillTimer needs.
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
  // Due at 10, ahead of the other window's 30. If it outlived its window it would be the first
  // message and the check on hwnd would fail.
  SetTimer(hwnd, 0, 10, nullptr);
  DestroyWindow(hwnd);
  HWND other = CreateTop();
  SetTimer(other, 1, 30, nullptr);
  MSG msg = Next();
  EXPECT_EQ(other, msg.hwnd);
  EXPECT_EQ(1u, msg.wParam);
  KillTimer(other, 1);
}

// What one GetMessageA with a filter returns, then what is left, in order,
// as Wine gives them: PostQuitMessage's quit passes every filter once nothing
// posted does, while a posted WM_QUIT obeys the filters like any posted
// message; a window filter takes the window's children too.
TEST_F(Queue, TheQuitAndTheFilters) {
  HWND wa = CreateTop(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, "a");
  HWND wo = CreateTop(WS_OVERLAPPEDWINDOW, 400, 0, 300, 200, "o");
  HWND child = CreateChild(wa, 10, 10, 50, 30, WS_CHILD);
  // Turns a message into text such as "wa WM_USER+0(0)", with wParam in the brackets, so a whole
  // sequence can be compared and read at once. "thread" stands for a message without a window.
  auto name = [&](const MSG& m) {
    std::string window = m.hwnd == wa ? "wa" : m.hwnd == wo ? "wo" : m.hwnd == child ? "child" : m.hwnd ? "?" : "thread";
    std::string message = m.message == WM_QUIT ? "WM_QUIT" : "WM_USER+" + std::to_string(m.message - WM_USER);
    return window + " " + message + "(" + std::to_string(m.wParam) + ")";
  };
  struct Case {
    const char* name;
    // Run when its case comes up and not while the table is built, so one case's messages do not
    // mix with another's.
    std::function<void()> post;
    HWND filter;
    // Both 0 means no limit on the message number.
    UINT filterMin, filterMax;
    std::vector<std::string> expected;  // the filtered message, then the rest
  };
  const UINT U = WM_USER;
  // In the fourth case the filter takes WM_USER alone, past the WM_QUIT and the WM_USER + 1 posted
  // before it; those two then follow in the order they were posted. With PostQuitMessage the quit
  // comes after the posted messages wherever it was called.
  const Case cases[] = {
      {"PostQuitMessage, a later message in range", [&] { PostQuitMessage(3); PostMessageA(wa, U, 0, 0); }, nullptr, U, U,
       {"wa WM_USER+0(0)", "thread WM_QUIT(3)"}},
      {"posted WM_QUIT, a later message in range", [&] { PostMessageA(nullptr, WM_QUIT, 4, 0); PostMessageA(wa, U, 0, 0); },
       nullptr, U, U, {"wa WM_USER+0(0)", "thread WM_QUIT(4)"}},
      {"posted WM_QUIT to a window, a later message in range",
       [&] { PostMessageA(wa, WM_QUIT, 5, 0); PostMessageA(wa, U, 0, 0); }, nullptr, U, U,
       {"wa WM_USER+0(0)", "wa WM_QUIT(5)"}},
      {"posted WM_QUIT and one out of range before the one in range",
       [&] { PostMessageA(nullptr, WM_QUIT, 4, 0); PostMessageA(wa, U + 1, 0, 0); PostMessageA(wa, U, 0, 0); }, nullptr, U,
       U, {"wa WM_USER+0(0)", "thread WM_QUIT(4)", "wa WM_USER+1(0)"}},
      {"PostQuitMessage, a later message of the window", [&] { PostQuitMessage(3); PostMessageA(wa, U, 0, 0); }, wa, 0, 0,
       {"wa WM_USER+0(0)", "thread WM_QUIT(3)"}},
      {"posted WM_QUIT, a later message of the window",
       [&] { PostMessageA(nullptr, WM_QUIT, 4, 0); PostMessageA(wa, U, 0, 0); }, wa, 0, 0,
       {"wa WM_USER+0(0)", "thread WM_QUIT(4)"}},
      {"PostQuitMessage and a range nothing is in", [&] { PostQuitMessage(3); }, nullptr, U, U, {"thread WM_QUIT(3)"}},
      {"PostQuitMessage and a window with nothing", [&] { PostQuitMessage(3); }, wa, 0, 0, {"thread WM_QUIT(3)"}},
      {"PostQuitMessage, a thread message in range", [&] { PostQuitMessage(3); PostMessageA(nullptr, U + 2, 0, 0); }, nullptr,
       U, U + 5, {"thread WM_USER+2(0)", "thread WM_QUIT(3)"}},
      {"PostQuitMessage twice: one quit, the last code", [&] { PostQuitMessage(3); PostQuitMessage(8); }, nullptr, 0, 0,
       {"thread WM_QUIT(8)"}},
      {"a child's message and another window's", [&] { PostMessageA(wo, U + 6, 0, 0); PostMessageA(child, U + 4, 0, 0); },
       wa, 0, 0, {"child WM_USER+4(0)", "wo WM_USER+6(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.post();
    std::vector<std::string> got;
    MSG msg;
    // A quit returns 0 and is a valid first result here, so just the error value is ruled out.
    ASSERT_NE(-1, GetMessageA(&msg, c.filter, c.filterMin, c.filterMax));
    got.push_back(name(msg));
    // The rest, up to a thread timer, which comes after everything posted and the quit.
    UINT_PTR done = SetTimer(nullptr, 0, 10, nullptr);
    // Compared with -1 and not tested for truth, so the loop goes on past a WM_QUIT and still
    // collects what is queued behind it, as the fourth case needs.
    while (GetMessageA(&msg, nullptr, 0, 0) != -1 && !(msg.message == WM_TIMER && msg.wParam == done))
      got.push_back(name(msg));
    // Otherwise the timer would fire again and turn up among the next case's messages.
    KillTimer(nullptr, done);
    EXPECT_EQ(c.expected, got);
  }
}

// A window filter never hands out another window's paint request, and does
// hand out its children's.
TEST_F(Queue, AWindowFilterGetsOnlyItsOwnPaintRequests) {
  HWND wo = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 300, 300, 200, "o");  // made first: first to paint
  HWND wa = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, "a");
  HWND child = CreateChild(wa, 10, 10, 50, 30);
  // Clears the paint requests from creating visible windows, so those made below are the ones
  // counted.
  Drain();
  InvalidateRect(wo, nullptr, TRUE);
  InvalidateRect(wa, nullptr, TRUE);
  // Keeps the third call from waiting without end: at that point only the other window has
  // painting left, which the filter must not return.
  SetTimer(wa, 1, 100, nullptr);  // what wa gets when nothing else is there
  std::vector<std::string> got;
  auto next = [&](HWND filter) {
    MSG msg;
    if (GetMessageA(&msg, filter, 0, 0) == -1) return;
    std::string window = msg.hwnd == wa ? "wa" : msg.hwnd == wo ? "wo" : msg.hwnd == child ? "child" : "?";
    got.push_back(window + (msg.message == WM_PAINT ? " WM_PAINT" : msg.message == WM_TIMER ? " WM_TIMER" : " other"));
    // Dispatching validates the window, so its paint request does not come back on the next call.
    DispatchMessageA(&msg);
  };
  next(wa);
  // Done after the parent has painted, so this request is the child's own; it is then returned
  // through the parent's filter.
  InvalidateRect(child, nullptr, TRUE);
  next(wa);
  next(wa);
  // Stops the timer before the last call, which has no window filter and is there to show that the
  // other window's request was still waiting.
  KillTimer(wa, 1);
  next(nullptr);
  EXPECT_EQ((std::vector<std::string>{"wa WM_PAINT", "child WM_PAINT", "wa WM_TIMER", "wo WM_PAINT"}), got);
}

TEST_F(Queue, GetMessageForOneWindowLeavesOthersWaiting) {
  HWND a = CreateTop();
  HWND b = CreateTop();
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  MSG msg;
  // The message for the first window is older, but the filter passes over it and leaves it in the
  // queue for the unfiltered call below.
  EXPECT_EQ(TRUE, GetMessageA(&msg, b, 0, 0));
  EXPECT_EQ((UINT)WM_USER + 2, msg.message);
  EXPECT_EQ((UINT)WM_USER + 1, Next().message);
}

}  // namespace
