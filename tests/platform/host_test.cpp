// The host layer's own controls: fault injection, virtual time and the idle
// hook, calendar time, inspection, reset, and Ctrl-C.
#include "recorder.h"

#include <hostctl.h>
#include <testkit.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <thread>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;
using platformtest::Step;

// Works the host layer's controls and checks that ordinary window calls follow them: chosen calls
// fail, the clock moves by hand or by waiting, and windows, timers and message boxes can be
// inspected and cleared. The cases mostly use a recording fixture that makes windows and passes
// their messages to a handler set by the test. The threaded cases add a second loop and record
// what happened on both threads in one shared list, reached through a global pointer. Waits that
// nothing can end are expected to abort and so run as death tests. Signals and process ids are
// checked with a real SIGINT and a real fork.
class Faults : public RecorderTest {};

TEST_F(Faults, SkipThenFailThenSucceedAgain) {
  HWND parent = CreateTop();
  // The numbers are the calls to let through, then the calls to fail. The parent was made before
  // the fault was set and does not count, so the first child passes, the second fails and the
  // third passes.
  HostCtl_Fail("CreateWindowExA", 1, 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_NE(nullptr, CreateChild(parent));  // skipped
  SetLastError(0);
  EXPECT_EQ(nullptr, CreateChild(parent));  // failed
  EXPECT_EQ((DWORD)ERROR_NOT_ENOUGH_MEMORY, GetLastError());
  EXPECT_NE(nullptr, CreateChild(parent));  // the fault is used up
}

TEST_F(Faults, ALabelInsideCreateFailsWhileTheWindowIsMade) {
  // Starts as a non-null value, so that null at the end proves the handler ran and its call
  // failed.
  HWND label = (HWND)1;
  onMessage = [&](const Message& m) {
    if (m.msg == WM_CREATE)
      label = CreateWindowExA(0, "STATIC", "time goes here", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, m.hwnd,
                              nullptr, nullptr, nullptr);
  };
  // Only -1 as the answer to WM_CREATE abandons the window, so 3 lets the creation go on.
  Answer(WM_CREATE, 3);
  // The outer creation is the call let through. It is counted before WM_CREATE goes out, so the
  // label made inside that message is the second call and fails.
  HostCtl_Fail("CreateWindowExA", 1, 1, ERROR_NOT_ENOUGH_MEMORY);
  HWND hwnd = CreateTop();
  EXPECT_NE(nullptr, hwnd);
  EXPECT_EQ(nullptr, label);
  HostWindow info;
  ASSERT_TRUE(HostCtl_Inspect(hwnd, &info));
  EXPECT_TRUE(info.children.empty());
}

TEST_F(Faults, EveryCallChecksAndCountZeroClears) {
  HWND hwnd = CreateTop();
  HostCtl_Fail("GetClassNameA", 0, 100, ERROR_ACCESS_DENIED);
  char name[64];
  EXPECT_EQ(0, GetClassNameA(hwnd, name, sizeof name));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  // Most of the 100 failures are still unused here, so the success that follows comes from the
  // count of zero.
  HostCtl_Fail("GetClassNameA", 0, 0, 0);
  EXPECT_NE(0, GetClassNameA(hwnd, name, sizeof name));

  MSG msg;
  HostCtl_Fail("GetMessageA", 0, 1, ERROR_INVALID_HANDLE);
  // GetMessageA reports failure as -1, apart from the 0 of WM_QUIT, which is why the loops here
  // test for > 0.
  EXPECT_EQ(-1, GetMessageA(&msg, nullptr, 0, 0));
  HostCtl_Fail("RegisterClassA", 0, 1, ERROR_NOT_ENOUGH_MEMORY);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Faults.Fresh";
  EXPECT_EQ(0, RegisterClassA(&wc));
  // The same name registers now, so the failed call left no class behind.
  EXPECT_NE(0, RegisterClassA(&wc));
  HostCtl_Fail("FormatMessageA", 0, 1, ERROR_NOT_ENOUGH_MEMORY);
  char* text = nullptr;
  // The call is given the address of text to store a buffer it allocates; text still null
  // afterwards shows there is nothing to free.
  EXPECT_EQ(0u, FormatMessageA(0x1100, nullptr, 1400, 0x400, (LPSTR)&text, 0, nullptr));
  EXPECT_EQ(nullptr, text);
  HostCtl_Fail("MessageBoxA", 0, 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(0, MessageBoxA(nullptr, "t", "c", MB_OK));
  EXPECT_TRUE(HostCtl_MessageBoxes().empty());
}

TEST_F(Faults, InternalWorkDoesNotUseThemUp) {
  HWND hwnd = CreateTop();
  // WM_CLOSE destroys through DefWindowProcA without calling DestroyWindow.
  HostCtl_Fail("DestroyWindow", 0, 1, ERROR_ACCESS_DENIED);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // The fault is still unused after the close, so this direct call takes it.
  EXPECT_FALSE(DestroyWindow(CreateTop()));
}

class VirtualTime : public RecorderTest {
 protected:
  // Takes one message without dispatching it, so the window's procedure does not see it. WM_QUIT
  // makes GetMessageA return 0 and is a valid result here; only -1 counts as failure.
  MSG Next() {
    MSG msg = {};
    EXPECT_NE(-1, GetMessageA(&msg, nullptr, 0, 0));
    return msg;
  }
};

TEST_F(VirtualTime, StartsAtZeroAndMovesOnlyWhenAdvanced) {
  EXPECT_EQ(0u, HostCtl_Now());
  HostCtl_Advance(2997);
  EXPECT_EQ(2997u, HostCtl_Now());
}

TEST_F(VirtualTime, AWaitJumpsToTheNextTimer) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 2997, nullptr);
  MSG msg = Next();
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  EXPECT_EQ(2997u, HostCtl_Now());
  EXPECT_EQ(2997u, msg.time);
  // The timer counts on from 2997, when its first message was taken, so this wait ends at 2997 +
  // 2997 = 5994.
  Next();
  EXPECT_EQ(5994u, HostCtl_Now());
}

TEST_F(VirtualTime, ALateTimerYieldsOneMessageAndCountsOnFromWhenTaken) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 100, nullptr);
  HostCtl_Advance(1000);  // ten intervals
  EXPECT_EQ((UINT)WM_TIMER, Next().message);
  // Nothing more is pending: a posted marker comes next, then the timer 100 ms on.
  PostMessageA(hwnd, WM_USER, 0, 0);
  EXPECT_EQ((UINT)WM_USER, Next().message);
  // Nothing is ready at 1000, so this wait moves the clock to 1100. If the missed intervals were
  // kept, it would return at 1000 already.
  EXPECT_EQ((UINT)WM_TIMER, Next().message);
  EXPECT_EQ(1100u, HostCtl_Now());
}

TEST_F(VirtualTime, QuitComesBeforeADueTimer) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 10, nullptr);
  HostCtl_Advance(50);
  PostQuitMessage(0);
  EXPECT_EQ((UINT)WM_QUIT, Next().message);
  // The quit is delivered once and then gone; the timer, due since 10, was only held back by it.
  EXPECT_EQ((UINT)WM_TIMER, Next().message);
}

TEST_F(VirtualTime, AKilledTimerLeavesNothingPending) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 500, nullptr);
  HostCtl_Advance(100);
  // Timer 1 has been due since 10 when it is killed at 100, and still gives no message: the next
  // one is timer 2's at 500.
  KillTimer(hwnd, 1);
  MSG msg = Next();
  EXPECT_EQ(2u, msg.wParam);
  EXPECT_EQ(500u, HostCtl_Now());
}

TEST_F(VirtualTime, IntervalsBelowTenMillisecondsAreTen) {
  HWND hwnd = CreateTop();
  // An interval of 0 is raised to Windows' USER_TIMER_MINIMUM of 10, so a loop cannot spin with
  // the clock standing still.
  SetTimer(hwnd, 0, 0, nullptr);
  Next();
  EXPECT_EQ(10u, HostCtl_Now());
}

struct Script {
  HWND hwnd;
  int idles = 0;
};

// The first run only counts, so the wait goes on to the timer at 2997; the wait after that timer
// finds nothing ready, runs the hook again and gets the WM_CLOSE it posts.
void CloseOnSecondIdle(void* context) {
  Script* script = (Script*)context;
  if (++script->idles == 2) PostMessageA(script->hwnd, WM_CLOSE, 0, 0);
}

TEST_F(VirtualTime, TheIdleHookActsAsTheUser) {
  Script script;
  script.hwnd = CreateTop();
  // The default handling of WM_CLOSE destroys the window, and the quit posted here then ends the
  // loop below.
  onMessage = [](const Message& m) {
    if (m.msg == WM_DESTROY) PostQuitMessage(0);
  };
  HostCtl_SetIdleHook(CloseOnSecondIdle, &script);
  SetTimer(script.hwnd, 0, 2997, nullptr);
  // The hook posts nothing the first time, so the wait jumps to the timer.
  MSG msg;
  int timers = 0;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) ++timers;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(2, script.idles);
  EXPECT_EQ(1, timers);
  EXPECT_FALSE(IsWindow(script.hwnd));
}

void AdvanceBy500(void*) { HostCtl_Advance(500); }

TEST_F(VirtualTime, AHookThatMovesTheClockDrivesTheTimers) {
  HWND hwnd = CreateTop();
  HostCtl_SetIdleHook(AdvanceBy500, nullptr);
  SetTimer(hwnd, 0, 1200, nullptr);
  EXPECT_EQ((UINT)WM_TIMER, Next().message);
  // The hook runs at 0, 500 and 1000 and moves the clock by 500 each time. After each run the wait
  // looks again, and at 1500 it finds the timer that was due at 1200.
  EXPECT_EQ(1500u, HostCtl_Now());
}

TEST_F(VirtualTime, NothingToWaitForAborts) {
  // The statement runs in a child process, so its abort does not end the test program; the text is
  // matched against the child's stderr.
  EXPECT_DEATH(
      {
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
      },
      "GetMessageA would wait forever");
}

TEST_F(VirtualTime, ATimerTheFilterRefusesIsNothingToWaitFor) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 10, nullptr);
  HostCtl_Advance(50);
  // The timer is due, 50 being past 10, but the range from WM_USER to WM_USER leaves WM_TIMER out,
  // so it cannot end this wait.
  EXPECT_DEATH(
      {
        MSG msg;
        GetMessageA(&msg, nullptr, WM_USER, WM_USER);
      },
      "GetMessageA would wait forever");
}

TEST_F(VirtualTime, CalendarFollowsTheClockOnlyWhenSet) {
  time_t real = time(nullptr);
  EXPECT_GE(time(nullptr), real);
  HostCtl_SetCalendar(1700000000);
  EXPECT_EQ(1700000000, time(nullptr));
  HostCtl_Advance(2997);
  time_t out = 0;
  // 2997 ms add two whole seconds; the rest is cut off, not rounded up to 1700000003.
  EXPECT_EQ(1700000002, time(&out));
  EXPECT_EQ(1700000002, out);
  HostCtl_SetVirtualTime(false);
  // A present-day clock is well past the calendar set above, so reaching real shows that time()
  // has left that calendar.
  EXPECT_GE(time(nullptr), real);
  HostCtl_Reset();
  EXPECT_GE(time(nullptr), real);
}

// Without a window the layer chooses the id itself, from 0x7FFF down. Passing an id it gave out
// before replaces that timer, so three calls leave two timers.
TEST_F(VirtualTime, ThreadTimersCountDownFromTheTop) {
  EXPECT_EQ(0x7FFFu, SetTimer(nullptr, 0, 10, nullptr));
  EXPECT_EQ(0x7FFEu, SetTimer(nullptr, 0, 10, nullptr));
  EXPECT_EQ(0x7FFEu, SetTimer(nullptr, 0x7FFE, 20, nullptr));  // an existing one is replaced
  EXPECT_EQ((std::vector<UINT_PTR>{0x7FFF, 0x7FFE}), HostCtl_Timers(nullptr));
}

// One virtual clock for every thread: it moves while all of them wait, to the
// first deadline among them, and each thread's timers fire on that thread.
class ThreadedTime : public RecorderTest {
 public:
  struct Fired {
    std::string who;
    DWORD at;
  };
  std::vector<Fired> fired;  // guarded by the window system: appended by whoever handles a timer
  HWND wb = nullptr;
  HANDLE ready = nullptr;
  // Lets thread functions outside the class name the fixture's window class.
  std::string className() const { return ClassName(); }
};

// Window procedures and thread functions here that get no context reach the running test through
// this. A test must set it before it starts such a thread, and it is valid only during that test.
ThreadedTime* threadedTime = nullptr;

// B's window closes itself at its second timer.
LRESULT CALLBACK TimedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The count outlives the window, so WM_CREATE, which comes before any timer, sets it back for
  // the next one.
  static int ticks = 0;
  if (msg == WM_TIMER) {
    threadedTime->fired.push_back({"B", HostCtl_Now()});
    if (++ticks == 2) DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_CREATE) ticks = 0;
  // This runs on B's thread, so the quit ends B's loop and leaves A's alone.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

DWORD WINAPI TimedLoop(LPVOID) {
  WNDCLASSA wc = testkit::Description("ThreadedTime.B", TimedProc);
  RegisterClassA(&wc);
  threadedTime->wb = testkit::MakeWindow("ThreadedTime.B");
  SetTimer(threadedTime->wb, 1, 300, nullptr);
  // Signalled only once the window and its timer exist, so B's deadline at 300 already counts when
  // A's waits let the clock move.
  SetEvent(threadedTime->ready);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

TEST_F(ThreadedTime, TimersOfEachThreadFireOnItAsTheSharedClockReachesThem) {
  threadedTime = this;
  ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWND wa = CreateTop();
  SetTimer(wa, 1, 500, nullptr);
  HANDLE b = CreateThread(nullptr, 0, TimedLoop, nullptr, 0, nullptr);
  WaitForSingleObject(ready, INFINITE);
  // A takes its own timer twice, B its own twice meanwhile (at 300 and 600).
  MSG msg;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(wa, msg.hwnd);
    // The clock cannot move while A is running, so this is still the time at which the timer was
    // taken.
    fired.push_back({"A", HostCtl_Now()});
  }
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(b, INFINITE));
  CloseHandle(b);
  CloseHandle(ready);
  std::vector<std::string> seen;
  for (const Fired& f : fired) seen.push_back(f.who + " " + std::to_string(f.at));
  // The clock stops at each deadline in turn: 300 for B, 500 for A, 600 for B, whose window then
  // goes, and 1000 for A.
  EXPECT_EQ((std::vector<std::string>{"B 300", "A 500", "B 600", "A 1000"}), seen);
  EXPECT_EQ(1000u, HostCtl_Now());
}

DWORD WINAPI WaitsForMessages(LPVOID) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  // The loop ends at WM_QUIT, whose wParam is the exit code; the time-out test below posts 7 and
  // reads it back from the thread.
  return (DWORD)msg.wParam;
}

// A wait's time-out is a deadline on the clock like a timer's; a thread that
// waits for messages only never moves it.
TEST_F(ThreadedTime, AWaitTimesOutOnTheClockWhileTheOtherThreadWaits) {
  DWORD id = 0;
  HANDLE b = CreateThread(nullptr, 0, WaitsForMessages, nullptr, 0, &id);
  // B has no deadline, so the clock goes straight to A's at 250. It can do so only while B waits
  // too, which puts B inside GetMessageA by the time this returns.
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(b, 250));
  EXPECT_EQ(250u, HostCtl_Now());
  HostCtl_Advance(50);
  // A time-out of 0 returns at once and does not move the clock, which stays at 250 + 50 = 300.
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(b, 0));
  EXPECT_EQ(300u, HostCtl_Now());
  EXPECT_TRUE(PostThreadMessageA(id, WM_QUIT, 7, 0));  // B has its queue: it waited in GetMessageA
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(b, INFINITE));
  DWORD code = 0;
  GetExitCodeThread(b, &code);
  EXPECT_EQ(7u, code);
  CloseHandle(b);
}

TEST_F(ThreadedTime, EveryThreadWaitingForNothingEndsTheTest) {
  // A waits for B's end and B for a message nobody posts; with no deadline on either side, no step
  // of the clock helps. B is started inside the statement because a forked child has only the
  // thread that forked.
  EXPECT_DEATH(
      {
        HANDLE b = CreateThread(nullptr, 0, WaitsForMessages, nullptr, 0, nullptr);
        WaitForSingleObject(b, INFINITE);
      },
      "would wait forever");
}

// The hook acts as a user who waits until the program has done with the
// last step on every thread: B handles what A posted it before A's hook
// runs, on real time as on virtual time.
LRESULT CALLBACK NotesItsWork(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) {
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // work that gives A every chance to go first
    threadedTime->fired.push_back({"B handled", HostCtl_Now()});
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The window class must be registered before this thread starts. The test does that once on its
// own thread, since classes belong to the whole process.
DWORD WINAPI NotesItsWorkInALoop(LPVOID) {
  threadedTime->wb = testkit::MakeWindow("ThreadedTime.Notes");
  SetEvent(threadedTime->ready);
  return WaitsForMessages(nullptr);
}

// Ends both loops: WM_CLOSE destroys B's window, whose WM_DESTROY quits B, and PostQuitMessage
// quits the thread whose wait runs the hook, which is A.
void ClosesEverything(void*) {
  threadedTime->fired.push_back({"hook", HostCtl_Now()});
  PostMessageA(threadedTime->wb, WM_CLOSE, 0, 0);
  PostQuitMessage(0);
}

TEST_F(ThreadedTime, TheIdleHookWaitsForEveryThreadOfTheProgram) {
  threadedTime = this;
  WNDCLASSA wc = testkit::Description("ThreadedTime.Notes", NotesItsWork);
  RegisterClassA(&wc);
  for (bool virtualTime : {true, false}) {
    HostCtl_SetVirtualTime(virtualTime);
    fired.clear();
    ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE b = CreateThread(nullptr, 0, NotesItsWorkInALoop, nullptr, 0, nullptr);
    WaitForSingleObject(ready, INFINITE);
    PostMessageA(wb, WM_USER, 0, 0);
    // Set after the post, so that the hook cannot run before B has been given its work.
    HostCtl_SetIdleHook(ClosesEverything, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    // Taken away before A waits for B's end, so that the hook cannot run again and add a second
    // line.
    HostCtl_SetIdleHook(nullptr, nullptr);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(b, INFINITE));
    CloseHandle(b);
    CloseHandle(ready);
    std::vector<std::string> seen;
    // Only the names are compared, because the times differ from run to run on real time.
    for (const Fired& f : fired) seen.push_back(f.who);
    EXPECT_EQ((std::vector<std::string>{"B handled", "hook"}), seen) << (virtualTime ? "virtual" : "real") << " time";
  }
}

// A send to a thread that waits without looking at its messages locks up on
// Windows too: the layer says so instead of hanging.
DWORD WINAPI MakesAWindowAndWaits(LPVOID context) {
  ThreadedTime* test = (ThreadedTime*)context;
  test->wb = testkit::MakeWindow(test->className().c_str());
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // wb must be stored before this, because A sends to it as soon as it wakes.
  SetEvent(test->ready);
  WaitForSingleObject(never, INFINITE);
  return 0;
}

TEST_F(ThreadedTime, ASendToAThreadThatNeverLooksEndsTheTest) {
  // B waits for an event nobody sets and handles no messages meanwhile, while A waits for B's
  // answer, so neither can go on.
  EXPECT_DEATH(
      {
        ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        CreateThread(nullptr, 0, MakesAWindowAndWaits, this, 0, nullptr);
        WaitForSingleObject(ready, INFINITE);
        SendMessageA(wb, WM_USER, 0, 0);
      },
      "SendMessageA.* would wait forever");
}

class Inspection : public RecorderTest {};

TEST_F(Inspection, ShowsWindowsTimersAndProperties) {
  HWND top = CreateTop(WS_OVERLAPPEDWINDOW, 5, 6, 300, 200, "src\\demo0001.cpp");
  HWND label = CreateWindowExA(0, "STATIC", "count", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, top, nullptr,
                               nullptr, nullptr);
  SetTimer(top, 0, 2997, nullptr);
  SetPropA(top, "state", (HANDLE)1);
  EXPECT_EQ((std::vector<HWND>{top}), HostCtl_TopLevelWindows());
  HostWindow info;
  ASSERT_TRUE(HostCtl_Inspect(top, &info));
  EXPECT_EQ(ClassName(), info.className);
  EXPECT_EQ("src\\demo0001.cpp", info.text);
  EXPECT_EQ(5, info.rect.left);
  // Right and bottom are position plus size, here 6 + 200 = 206, while the client width is the 300
  // less 8 for the frame's sides.
  EXPECT_EQ(206, info.rect.bottom);
  EXPECT_EQ(292, info.client.right);  // inside the frame
  EXPECT_FALSE(info.visible);
  EXPECT_EQ((std::vector<HWND>{label}), info.children);
  ASSERT_TRUE(HostCtl_Inspect(label, &info));
  // Class names are matched without regard to case; the window reports the name as registered, not
  // as the caller spelled it.
  EXPECT_EQ("Static", info.className);
  EXPECT_EQ("count", info.text);
  EXPECT_EQ(top, info.parent);
  // This is the label's own state: it counts as visible although its parent is hidden.
  EXPECT_TRUE(info.visible);
  // 0 is a valid timer id for a window, so this list holds one timer and is not empty.
  EXPECT_EQ((std::vector<UINT_PTR>{0}), HostCtl_Timers(top));
  EXPECT_EQ(1, HostCtl_PropCount(top));
  ShowWindow(top, SW_MINIMIZE);
  ASSERT_TRUE(HostCtl_Inspect(top, &info));
  EXPECT_TRUE(info.minimized);
  DestroyWindow(top);
  EXPECT_FALSE(HostCtl_Inspect(top, &info));
  EXPECT_TRUE(HostCtl_Timers(top).empty());
  // -1 stands for a window that no longer exists, as opposed to 0 for one without properties.
  EXPECT_EQ(-1, HostCtl_PropCount(top));
}

TEST_F(Inspection, MessageBoxesAreRecordedWithoutAnOwnerOrAllocation) {
  HWND owner = CreateTop();
  std::string err;
  testing::internal::CaptureStderr();
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "\nsrc\\log.cpp:1: x failed (8): text", "Error", MB_OK));
  EXPECT_EQ(IDOK, MessageBoxA(owner, nullptr, nullptr, 0x40));
  err = testing::internal::GetCapturedStderr();
  std::vector<HostMessageBox> boxes = HostCtl_MessageBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(nullptr, boxes[0].owner);
  EXPECT_EQ("Error", boxes[0].caption);
  EXPECT_EQ("\nsrc\\log.cpp:1: x failed (8): text", boxes[0].text);
  EXPECT_EQ((UINT)MB_OK, boxes[0].type);
  EXPECT_EQ(owner, boxes[1].owner);
  EXPECT_EQ("Error", boxes[1].caption);  // Windows' caption when none is given
  EXPECT_EQ("", boxes[1].text);
  EXPECT_EQ(0x40u, boxes[1].type);
  EXPECT_NE(std::string::npos, err.find("Error"));
  // Each box is also written to stderr. The text is looked for without its leading newline, which
  // the recorded box keeps.
  EXPECT_NE(std::string::npos, err.find("src\\log.cpp:1: x failed (8): text"));
}

class BoxAnswers : public RecorderTest {};

TEST_F(BoxAnswers, AtOnceAfterWhatWasPostedOrAfterVirtualTime) {
  HWND top = CreateTop();
  SetTimer(top, 1, 200, nullptr);
  PostMessageA(top, WM_USER, 0, 0);
  Forget();
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "t", "c", MB_OK));
  // The box runs a loop of its own, so the message posted before it is handled while it is open.
  // It is answered with the clock still at 0, before the timer due at 200.
  EXPECT_EQ((std::vector<Step>{{top, WM_USER, 0}}), Traffic({WM_USER, WM_TIMER}));
  EXPECT_EQ(0u, HostCtl_Now());

  HostCtl_AnswerMessageBoxes(500);
  // Without this, the WM_USER handled during the first box would still be in the traffic compared
  // below.
  Forget();
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "t", "c", MB_OK));
  EXPECT_EQ(500u, HostCtl_Now());
  // In 500 ms the timer fires at 200 and 400; the next would be at 600, after the answer.
  EXPECT_EQ((std::vector<Step>{{top, WM_TIMER, 1}, {top, WM_TIMER, 1}}), Traffic({WM_USER, WM_TIMER}));
  // #32770 is Windows' class for dialogs, so finding none shows that the box's window is gone.
  EXPECT_EQ(nullptr, FindWindowA("#32770", nullptr));
  EXPECT_EQ(2u, HostCtl_MessageBoxes().size());
}

TEST_F(BoxAnswers, NoneAndNothingToWaitForEndsTheTest) {
  // INFINITE leaves the box without an answer, and no timer or posted message is there to end its
  // wait.
  HostCtl_AnswerMessageBoxes(INFINITE);
  EXPECT_DEATH(MessageBoxA(nullptr, "t", "c", MB_OK), "would wait forever");
}

// A box's own windows and its loop are the layer's calls, not the program's.
TEST_F(BoxAnswers, LeaveTheProgramsFaultsForTheProgram) {
  HostCtl_Fail("CreateWindowExA", 0, 1, ERROR_NOT_ENOUGH_MEMORY);
  HostCtl_Fail("GetMessageA", 0, 1, ERROR_INVALID_PARAMETER);
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "t", "c", MB_OK));
  // Both faults are still unused: the test's own first CreateWindowExA takes one and its first
  // GetMessageA the other.
  EXPECT_EQ(nullptr, CreateTop());
  MSG msg;
  EXPECT_EQ(-1, GetMessageA(&msg, nullptr, 0, 0));
}

class Reset : public RecorderTest {};

TEST_F(Reset, PutsEverythingBack) {
  HWND hwnd = CreateTop();
  SetTimer(hwnd, 0, 10, nullptr);
  // Posted to the thread and not to a window, so destroying the windows alone would not remove it.
  PostMessageA(nullptr, WM_USER, 0, 0);
  HostCtl_Fail("IsWindow", 0, 5, ERROR_ACCESS_DENIED);
  MessageBoxA(nullptr, "x", "y", MB_OK);
  HostCtl_SetVirtualTime(false);
  HostCtl_Reset();
  EXPECT_TRUE(HostCtl_TopLevelWindows().empty());
  EXPECT_TRUE(HostCtl_MessageBoxes().empty());
  // A fault left over would give FALSE as well; only the error code tells the two apart.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());  // no fault: the real answer
  EXPECT_EQ(0u, HostCtl_Now());
  // The test's class is gone, the built-in one stays.
  EXPECT_EQ(nullptr, CreateTop());
  HWND parent = CreateWindowExA(0, "STATIC", "p", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(nullptr, parent);
  // Nothing is queued any more: the wait finds no message, no timer, no hook.
  EXPECT_DEATH(
      {
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
      },
      "wait forever");
}

class Signals : public RecorderTest {};

// The hook may run again while the loop waits, so the flag, which belongs to the test, keeps it to
// a single signal.
void RaiseFromAnotherThread(void* context) {
  bool* started = (bool*)context;
  if (*started) return;
  *started = true;
  // Sent from another thread, so that the signal can arrive while the loop's thread is blocked in
  // its wait.
  std::thread([] { kill(getpid(), SIGINT); }).detach();
}

TEST_F(Signals, CtrlCClosesTheWindowsOfARealTimeLoop) {
  HostCtl_SetVirtualTime(false);
  // Must come before the signal is raised, since the default action of SIGINT would end the test
  // program.
  HostCtl_CatchSignals();
  HWND a = CreateTop();
  HWND b = CreateTop();
  onMessage = [&](const Message& m) {
    // The windows close in the order they were made, so quitting at b's end leaves neither of them
    // open.
    if (m.msg == WM_DESTROY && m.hwnd == b) PostQuitMessage(0);
  };
  bool started = false;
  HostCtl_SetIdleHook(RaiseFromAnotherThread, &started);  // the wait that follows blocks for real
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_TRUE(started);
  EXPECT_EQ((std::vector<Step>{{a, WM_CLOSE, 0}, {b, WM_CLOSE, 0}}), Traffic({WM_CLOSE}));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  HostCtl_Reset();  // SIGINT ends the process again
  struct sigaction now;
  // With no new action given, sigaction only reads the one in force.
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(SIG_DFL, now.sa_handler);
}

TEST_F(Signals, ARealTimeWaitEndsWhenTheTimerIsDue) {
  HostCtl_SetVirtualTime(false);
  HWND hwnd = CreateTop();
  DWORD start = HostCtl_Now();
  SetTimer(hwnd, 0, 20, nullptr);
  MSG msg;
  ASSERT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  // Only a lower limit is checked, as a busy machine may wake the thread later. The unsigned
  // difference stays right even if the clock wraps round.
  EXPECT_GE(HostCtl_Now() - start, 20u);
}

}  // namespace

// The ids are asked of the kernel once; a forked child is another process
// whose one thread is another thread.
TEST(Ids, AForkedChildHasIdsOfItsOwn) {
  // Asked before the fork, so that the child starts with a copy of any remembered ids and must
  // notice that they are not its own.
  const DWORD parentProcess = GetCurrentProcessId(), parentThread = GetCurrentThreadId();
  EXPECT_EQ((DWORD)getpid(), parentProcess);
  pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    // On Linux the thread id of a process's first thread equals the process id, so both calls must
    // return getpid() in the child.
    const bool own = GetCurrentProcessId() == (DWORD)getpid() && GetCurrentProcessId() != parentProcess &&
                     GetCurrentThreadId() == (DWORD)getpid() && GetCurrentThreadId() != parentThread;
    // _exit skips the exit handlers and the output buffers copied from the parent, so nothing is
    // printed twice; the result travels as the exit status.
    _exit(own ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // The exit status means something only if the child ended by itself, so WIFEXITED is asked
  // first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
