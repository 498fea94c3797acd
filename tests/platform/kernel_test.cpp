// Kernel and resource calls: the last error, system texts, the module
// handle, cursors, stock objects, message boxes.
#include "recorder.h"

#include <testkit.h>

#include <string.h>

#include <set>
#include <string>
#include <thread>

namespace {

// Returns the system's text for a code, or an empty string if there is none. The length and the
// last error are handed back on request.
std::string SystemText(DWORD code, DWORD* length = nullptr, DWORD* error = nullptr) {
  char* text = nullptr;
  SetLastError(0);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a new buffer's address through its buffer
  // argument, hence the cast of &text. The size of 0 is then only a minimum.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
  // Read before anything else can change the thread's last error.
  if (error) *error = GetLastError();
  if (length) *length = n;
  // The text is copied before its buffer is freed. On failure text is still null and gives "".
  std::string copy = text ? text : "";
  if (text) {
    EXPECT_EQ(nullptr, LocalFree(text));
  }
  return copy;
}

TEST(SystemTexts, InvalidWindowHandleReadsAsThePlatformGivesIt) {
  DWORD length;
  EXPECT_EQ("Invalid window handle.\r\n", SystemText(ERROR_INVALID_WINDOW_HANDLE, &length));
  // 22 characters and the line end \r\n; the closing null isn't counted.
  EXPECT_EQ(24u, length);
}

TEST(SystemTexts, EveryCodeThisSystemMeetsHasALineOfText) {
  for (DWORD code : {0, 1, 2, 3, 5, 6, 8, 14, 87, 122, 126, 183, 1400, 1406, 1407, 1410, 1411, 1412, 1413, 1421, 1812, 1813}) {
    DWORD length;
    std::string text = SystemText(code, &length);
    EXPECT_EQ(text.size(), length) << code;
    // At least one character before \r\n. It is an ASSERT because size() - 2 below would wrap
    // around on a shorter text.
    ASSERT_GE(text.size(), 3u) << code;
    EXPECT_EQ("\r\n", text.substr(text.size() - 2)) << code;
    // The first line feed must be the last character, so the text has no break inside it.
    EXPECT_EQ(text.size() - 1, text.find('\n')) << "one line only: " << code;
  }
}

TEST(SystemTexts, ACodeWithoutTextIsAFailure) {
  for (DWORD code : {0x80044065u, 0x80044067u, 0xFFFFFFFFu}) {
    DWORD length, error;
    EXPECT_EQ("", SystemText(code, &length, &error));
    EXPECT_EQ(0u, length);
    EXPECT_EQ((DWORD)ERROR_MR_MID_NOT_FOUND, error);
  }
}

TEST(SystemTexts, ACallersBufferMustHoldTheText) {
  // The text needs 24 characters and a null. Five bytes can't hold it, and the call must then
  // return 0, not a shortened text's length.
  char small[5], big[64];
  SetLastError(0);
  EXPECT_EQ(0u, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_WINDOW_HANDLE, 0, small,
                               sizeof small, nullptr));
  EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
  EXPECT_EQ(24u, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_WINDOW_HANDLE, 0, big,
                                sizeof big, nullptr));
  EXPECT_STREQ("Invalid window handle.\r\n", big);
}

TEST(LastError, BelongsToTheThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Both start at 99, a value neither check expects, so a thread that never ran would be noticed.
  DWORD seen = 99, after = 99;
  std::thread other([&] {
    seen = GetLastError();
    SetLastError(ERROR_INVALID_HANDLE);
    after = GetLastError();
  });
  other.join();
  // A new thread starts with 0 and doesn't inherit ERROR_ACCESS_DENIED from this one.
  EXPECT_EQ(0u, seen);
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, after);
  // Starting and joining a thread may set this thread's error (it does under
  // Wine), but never to the other thread's value.
  EXPECT_NE((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

TEST(Resources, ModuleCursorAndStockObjects) {
  HMODULE module = GetModuleHandleA(nullptr);
  EXPECT_NE(nullptr, module);
  EXPECT_EQ(module, GetModuleHandleA(nullptr));
  SetLastError(0);
  EXPECT_EQ(nullptr, GetModuleHandleA("no-such-module.dll"));
  EXPECT_EQ((DWORD)ERROR_MOD_NOT_FOUND, GetLastError());

  EXPECT_NE(nullptr, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(nullptr, LoadCursorA(nullptr, MAKEINTRESOURCEA(1)));

  // A set keeps one copy of equal handles, so a size of 5 proves that the five brushes are
  // different objects.
  std::set<HGDIOBJ> brushes;
  for (int brush : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH}) {
    HGDIOBJ object = GetStockObject(brush);
    EXPECT_NE(nullptr, object) << brush;
    brushes.insert(object);
  }
  EXPECT_EQ(5u, brushes.size());
  // Index 9 is a gap between the stock pens and fonts, and 99 is past the end.
  EXPECT_EQ(nullptr, GetStockObject(9));
  EXPECT_EQ(nullptr, GetStockObject(99));
}

TEST(MessageBox, IsShownAndDismissed) {
  // MessageBoxA returns only when the box is closed, so the watcher must exist before the call.
  testkit::BoxWatcher watcher;
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "src\\log.cpp:12: S_OnCreate failed (8): no memory", "Error", MB_OK));
  std::vector<testkit::Box> boxes = watcher.Boxes();
  // An ASSERT, because boxes[0] is read next.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Error", boxes[0].caption);
  EXPECT_EQ("src\\log.cpp:12: S_OnCreate failed (8): no memory", boxes[0].text);
}

TEST(MessageBox, WithAnOwnerThatIsNoWindowFails) {
  testkit::BoxWatcher watcher;
  SetLastError(0);
  EXPECT_NE(IDOK, MessageBoxA((HWND)0x1234, "text", "caption", MB_OK));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  EXPECT_TRUE(watcher.Boxes().empty());
}

}  // namespace

// A console program colours its output only on a console: output to a file
// is none, so the console's colours cannot be read or set there.
TEST(Console, StandardOutputToAFileIsNoConsole) {
  HANDLE out = nullptr;
  // Both start as TRUE, so a FALSE below can only come from the calls.
  BOOL read = TRUE, set = TRUE;
  DWORD error = 0;
  // The results are stored here and checked after the capture; a failure printed inside it would
  // go to the captured output.
  testkit::CaptureStdout([&] {
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    SetLastError(0);
    read = GetConsoleScreenBufferInfo(out, &info);
    error = GetLastError();
    set = SetConsoleTextAttribute(out, FOREGROUND_RED);
  });
  // The handle must be a real one, so that the failures below come from its being a file and not
  // from a missing handle.
  EXPECT_NE(INVALID_HANDLE_VALUE, out);
  EXPECT_NE(nullptr, out);
  EXPECT_FALSE(read);
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, error);
  EXPECT_FALSE(set);
  EXPECT_FALSE(SetConsoleTextAttribute(INVALID_HANDLE_VALUE, FOREGROUND_RED));
}

// What a library keeps per thread, and the locks and clock it uses.
TEST(ThreadServices, ASlotHoldsAValueForEachThreadApart) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(TLS_OUT_OF_INDEXES, slot);
  int mine = 0, theirs = 0;
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  // Starts as non-null, so the null seen later must have come from the slot.
  void* seenThere = &mine;
  std::thread([&] {
    seenThere = TlsGetValue(slot);  // a new thread starts with null
    TlsSetValue(slot, &theirs);
  }).join();
  EXPECT_EQ(nullptr, seenThere);
  // TlsGetValue is unusual in clearing the last error when it succeeds, so 1234 must be gone
  // afterwards.
  SetLastError(1234);
  EXPECT_EQ(&mine, TlsGetValue(slot));
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError()) << "a null value must be told from a failure";
  EXPECT_TRUE(TlsFree(slot));
}

TEST(ThreadServices, ACriticalSectionIsEnteredAgainByItsOwnerOnly) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The owner enters a second time, so two LeaveCriticalSection calls are needed before another
  // thread can get in.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  BOOL elsewhere = TRUE;
  // Tried on another thread, because the owner's own try would succeed.
  std::thread([&] { elsewhere = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(elsewhere);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    elsewhere = TryEnterCriticalSection(&section);
    // Only the thread that entered may leave, so this happens inside the thread, and the section
    // is free before it is deleted.
    if (elsewhere) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(elsewhere);
  DeleteCriticalSection(&section);
}

TEST(ThreadServices, ThreadIdsDifferAndThePerformanceCounterNeverGoesBack) {
  DWORD here = GetCurrentThreadId(), there = 0;
  // The id is read after the join, so the other thread has finished writing it.
  std::thread([&] { there = GetCurrentThreadId(); }).join();
  EXPECT_NE(0u, here);
  EXPECT_NE(here, there);
  EXPECT_EQ(here, GetCurrentThreadId());
  LARGE_INTEGER frequency, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_GT(frequency.QuadPart, 0);
  ASSERT_TRUE(QueryPerformanceCounter(&a));
  ASSERT_TRUE(QueryPerformanceCounter(&b));
  // Equal values are allowed: two reads can fall within the same tick.
  EXPECT_LE(a.QuadPart, b.QuadPart);
  EXPECT_FALSE(InSendMessage()) << "no message is being handled";
}
