// Threads and the handles they are waited on by: starting, suspending,
// ending and exit codes, waits that end or time out, events, and what every
// call does with a handle that names nothing. On the host a wait that times
// out runs on the virtual clock, so no test waits for real.
#include <windows.h>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <hostctl.h>
#endif

#include <string>
#include <vector>

namespace {

// Each thread routine that needs the fixture gets it as its parameter, so a test has to wait for
// its threads before it returns.
class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    HostCtl_Reset();
#endif
    // Manual reset and not signalled: threads wait on it until a test sets it, and it then stays
    // set.
    go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, go);
  }
  void TearDown() override { CloseHandle(go); }

 public:
  // Public because the thread routines are free functions that reach these fields through a cast
  // pointer.
  HANDLE go = nullptr;
  volatile LONG ran = 0;
  DWORD seenId = 0;
};

DWORD WINAPI ReturnSeven(LPVOID test) {
  ((Threads*)test)->seenId = GetCurrentThreadId();
  ((Threads*)test)->ran = 1;
  return 7;
}

// Ends the thread two calls below its routine. The code 9 differs from the 1 that the lines after
// it would give, so an ExitThread that came back would show in the exit code.
void EndHere() { ExitThread(9); }

void EndBelow() {
  EndHere();
  ExitThread(1);  // never reached
}

DWORD WINAPI EndsFromInside(LPVOID) {
  EndBelow();
  return 1;  // never reached
}

// Keeps running for as long as the test leaves go unset, which makes the timeouts certain.
DWORD WINAPI WaitsForGo(LPVOID test) {
  WaitForSingleObject(((Threads*)test)->go, INFINITE);
  return 3;
}

// How a thread ends gives its exit code; the id given out is the thread's own.
TEST_F(Threads, EndAndExitCodes) {
  struct Case {
    const char* name;
    LPTHREAD_START_ROUTINE routine;
    DWORD flags;
    DWORD code;
  };
  const Case cases[] = {
      {"returns", ReturnSeven, 0, 7},
      {"ExitThread", EndsFromInside, 0, 9},
      {"suspended, then resumed", ReturnSeven, CREATE_SUSPENDED, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row leaves 1 here, and the suspended row has to see 0 before it resumes its
    // thread.
    ran = 0;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, c.routine, this, c.flags, &id);
    ASSERT_NE(nullptr, thread);
    EXPECT_NE(0u, id);
    EXPECT_NE(GetCurrentThreadId(), id);
    // A suspended thread has run nothing, so a wait of 0 times out. ResumeThread returns the
    // suspend count from before the call, 1 for a thread created suspended.
    if (c.flags & CREATE_SUSPENDED) {
      EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(thread, 0));
      EXPECT_EQ(0, ran);
      EXPECT_EQ(1u, ResumeThread(thread));
    }
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(thread, INFINITE));
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(thread, 0)) << "an ended thread stays signalled";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(c.code, code);
    // EndsFromInside doesn't store its id, so for that row seenId would still be that of an
    // earlier thread. Reading it is in order only after the wait.
    if (c.routine == ReturnSeven) {
      EXPECT_EQ(id, seenId);
    }
    EXPECT_TRUE(CloseHandle(thread));
  }
  // The id is optional.
  HANDLE thread = CreateThread(nullptr, 0, ReturnSeven, this, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(thread, INFINITE));
  CloseHandle(thread);
}

TEST_F(Threads, AWaitOnARunningThreadTimesOut) {
  HANDLE thread = CreateThread(nullptr, 0, WaitsForGo, this, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(thread, 0));
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(thread, 30));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  // While a thread runs, its exit code reads as STILL_ACTIVE; the routine's own 3 appears once go
  // is set and the thread has ended.
  EXPECT_EQ((DWORD)STILL_ACTIVE, code);
  SetEvent(go);
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(thread, INFINITE));
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(3u, code);
  CloseHandle(thread);
}

TEST_F(Threads, AnAutoResetEventLetsOneWaitThrough) {
  // Automatic reset and signalled from the start: the first wait succeeds and resets it, the
  // second times out, and one SetEvent lets one more through. The manual event starts unsignalled,
  // and once set it satisfies both waits until ResetEvent.
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, automatic);
  ASSERT_NE(nullptr, manual);
  std::vector<std::string> seen;
  // A timeout of 0 asks for the state without blocking, though a successful wait still resets an
  // automatic event.
  auto wait = [&](const char* what, HANDLE event) {
    DWORD result = WaitForSingleObject(event, 0);
    seen.push_back(std::string(what) + (result == WAIT_OBJECT_0 ? " signalled" : result == WAIT_TIMEOUT ? " timed out" : " failed"));
  };
  wait("auto", automatic);
  wait("auto", automatic);
  EXPECT_TRUE(SetEvent(automatic));
  wait("auto", automatic);
  wait("manual", manual);
  EXPECT_TRUE(SetEvent(manual));
  wait("manual", manual);
  wait("manual", manual);
  EXPECT_TRUE(ResetEvent(manual));
  wait("manual", manual);
  EXPECT_EQ((std::vector<std::string>{"auto signalled", "auto timed out", "auto signalled", "manual timed out",
                                      "manual signalled", "manual signalled", "manual timed out"}),
            seen);
  CloseHandle(automatic);
  CloseHandle(manual);
}

// A closed handle, one never handed out and null: every call fails with
// ERROR_INVALID_HANDLE.
TEST_F(Threads, HandlesThatNameNothingFail) {
  HANDLE closed = CreateThread(nullptr, 0, ReturnSeven, this, 0, nullptr);
  ASSERT_NE(nullptr, closed);
  // The thread has to be done with the fixture before its handle goes. No handle is created
  // between the close and the loop, since Windows may give a freed value out again.
  WaitForSingleObject(closed, INFINITE);
  EXPECT_TRUE(CloseHandle(closed));
  for (HANDLE handle : {closed, (HANDLE)(UINT_PTR)0x1234, (HANDLE) nullptr}) {
    // Cleared before each call, so an error left by the one before can't satisfy the check.
    SetLastError(0);
    EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(handle, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    DWORD code = 12345;
    EXPECT_FALSE(GetExitCodeThread(handle, &code));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(SetEvent(handle));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
  }
}

}  // namespace
