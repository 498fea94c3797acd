// What the test suites share: the trace log sandbox, capture of the standard
// output stream, and the user who dismisses message boxes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// True when the suite runs on our host layer, whose test controls
// (fault injection, virtual time, inspection) are then available.
bool OnHost();

#define HOST_ONLY() \
  if (!testkit::OnHost()) GTEST_SKIP() << "needs the host layer's test controls"

// The trace log's path, the system's own.
extern const char kLogPath[];

// The trace log lives at "C:/temp/log.txt". Under Wine that is the rig's
// drive C:; on the host the path is relative, so a sandbox works in a fresh
// temporary directory of its own. The log is off (no file) at first.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  void EnableLog();          // creates an empty log file
  void RemoveLog();
  bool LogExists() const;
  std::string Log() const;   // the file's bytes, "" when there is none
  void WriteLog(const std::string& bytes);  // replaces the file's bytes

 private:
  std::string home_;   // host: the temporary directory
  std::string saved_;  // host: the working directory before
};

class LogTest : public ::testing::Test {
 protected:
  Sandbox sandbox;
};

// A window class description as the suites register them: the procedure,
// this module's instance and the name; everything else zero.
WNDCLASSA Description(const char* className, WNDPROC proc);
// A top-level window of the class (overlapped, 200 x 100 at 0, 0, not shown,
// no title), or null.
HWND MakeWindow(const char* className);

// A window's class name and text ("" when they cannot be read), and an
// enumeration callback that adds each window to the std::vector<HWND> whose
// address is its LPARAM.
std::string ClassOf(HWND hwnd);
std::string TextOf(HWND hwnd);
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM windows);

// What `fn` writes on the standard output stream.
std::string CaptureStdout(const std::function<void()>& fn);

// The message boxes shown while a watcher lives. Under Wine a thread of the
// watcher acts as the user: it finds each box, reads its caption and text,
// and presses OK. On the host the layer records them and returns at once.
struct Box {
  std::string caption;
  std::string text;
};

class BoxWatcher {
 public:
  BoxWatcher();
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;
  std::vector<Box> Boxes();

 private:
  struct State;
  State* state_;
};

// While one lives, the test itself answers every message box (WM_COMMAND
// IDOK or WM_CLOSE to the "#32770" window), as a handler that runs while the
// box is up can: on the host the layer answers none by itself, and under
// Windows no watcher may live meanwhile.
class TestAnswersBoxes {
 public:
  TestAnswersBoxes();
  ~TestAnswersBoxes();
  TestAnswersBoxes(const TestAnswersBoxes&) = delete;
  TestAnswersBoxes& operator=(const TestAnswersBoxes&) = delete;
};

}  // namespace testkit
