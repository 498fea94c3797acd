// What the program suites share: a user who acts while the program waits for
// input, a record of what one run of WinMain showed, a fresh child process
// for each run, and memory that runs out for real.
#pragma once

#include <windows.h>

#include <hostctl.h>

#include <gtest/gtest.h>

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit.h"

namespace programkit {

// What one run of WinMain showed.
struct Outcome {
  int status = -1;  // -1 when the process ended inside the program
  std::string out;  // the standard output stream
  std::vector<testkit::Box> boxes;
  std::string log;  // the bytes of "C:/temp/log.txt" afterwards, "" without one
};

// The user in front of the program. Each time the program waits for input
// with nothing to do, the next step runs; a step that changes nothing lets the
// clock run on to the next timer. Right after the last step (at the first
// wait when there is none) the user closes every top-level window; a program
// that still waits after that fails the test.
class User {
 public:
  User& Then(std::function<void()> step);
  static void OnIdle(void* user);

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  bool closed_ = false;
};

// Calls WinMain as the start-up does, with `user` at the keyboard.
Outcome RunWinMain(User& user, int show = SW_SHOWDEFAULT);

// Runs `scenario` in a child process, so that every run of WinMain starts
// with the program's variables and the class registry as a new process has
// them, and so that the leak check at the child's end sees that run alone.
// The platform starts fresh; the child's failures count as the test's.
void InChild(const std::function<void()>& scenario);

HWND MainWindow();  // the one top-level window, or null
HostWindow Inspect(HWND hwnd);
std::vector<HostWindow> Children(HWND hwnd);

// A rectangle as it reads in a failure message.
struct Rect {
  LONG left, top, right, bottom;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
Rect Of(const RECT& r);
void PrintTo(const Rect& r, std::ostream* os);

// Each box as "[caption]text", the library's lines masked as by Unlined.
std::vector<std::string> Shown(const std::vector<testkit::Box>& boxes);

// The log file's bytes for records written in this order: text mode turns
// each line feed into CR LF.
std::string InFile(const std::vector<std::string>& records);

// The text with the line numbers of the library's modules masked ("-"), for
// records and reports whose place lies in the library, not in the program.
std::string Unlined(const std::string& text);

// The text that the platform gives for a system error code.
std::string SystemText(DWORD code);

// Real exhaustion, in a child process: the heap runs out at the program's
// first request of `size` bytes from malloc or realloc, with the address space
// capped so that nothing more can be mapped. Running out must end the process
// inside the program with status 1; just before it ends, `verdict` judges what
// the run showed.
enum class Request { Malloc, Realloc };
void ExpectRunsOutOfMemory(Request request, size_t size, std::function<void(const Outcome&)> verdict);

// What running out showed: one box captioned "Error" with the report of the
// failed request `name` ("malloc", "xrealloc"), and a log that holds the
// records `before` and then nothing of the program.
void ExpectRanOut(const Outcome& run, const char* name, const std::vector<std::string>& before);

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_ASAN() GTEST_SKIP() << "the sanitizer's own memory cannot be capped"
#else
#define SKIP_UNDER_ASAN() (void)0
#endif

}  // namespace programkit
