/*
 * Implements the shared helpers twice, once for Windows and once for the host layer, and ends with
 * the parts that are the same for both. A Sandbox prepares the folder of the log in its
 * constructor and cleans up in its destructor; in between, the existence of the file at kLogPath
 * is the only state, so enabling, reading and removing the log are plain file operations.
 * CaptureStdout swaps file descriptor 1 for a temporary file while the function runs. A BoxWatcher
 * polls for boxes from a thread on Windows, and on the host reads the layer's own list.
 */
#include "testkit.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <direct.h>
#include <io.h>

#include <atomic>
#include <mutex>
#include <thread>
#else
#include <hostctl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace testkit {

const char kLogPath[] = "C:/temp/log.txt";

namespace {
const char kLogDir[] = "C:/temp";

// Binary, so the carriage returns of the log survive. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
}  // namespace

#ifdef _WIN32

bool OnHost() { return false; }

Sandbox::Sandbox() {
  // Fails when the folder is there already, which is just as good, so the result is ignored.
  _mkdir(kLogDir);
  RemoveLog();
}

Sandbox::~Sandbox() { RemoveLog(); }

std::string CaptureStdout(const std::function<void()>& fn) {
  const char* file = "stdout-capture.tmp";
  // Text still in the buffer would otherwise be written after the switch and count as output of
  // `fn`. For the same reason the buffer is flushed again before descriptor 1 is put back.
  fflush(stdout);
  int saved = _dup(1);
  int fd = _open(file, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  _dup2(fd, 1);
  _close(fd);
  fn();
  fflush(stdout);
  _dup2(saved, 1);
  _close(saved);
  std::string out = ReadFile(file);
  remove(file);
  return out;
}

// `boxes` is written by the thread and read by the test, so both take `lock`; `stop` is atomic and
// needs none.
struct BoxWatcher::State {
  std::mutex lock;
  std::vector<Box> boxes;
  std::atomic<bool> stop{false};
  std::thread thread;
};

BoxWatcher::BoxWatcher() : state_(new State) {
  State* s = state_;
  s->thread = std::thread([s] {
    // Boxes already recorded. A box can still be visible at the next poll, and without this list
    // it would be reported twice.
    std::vector<HWND> pressed;
    while (!s->stop) {
      HWND box = FindWindowA("#32770", nullptr);
      if (box && IsWindowVisible(box)) {
        bool seen = false;
        for (HWND h : pressed) seen = seen || h == box;
        if (!seen) {
          char caption[256] = "", text[4096] = "";
          GetWindowTextA(box, caption, sizeof caption);
          GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
          {
            std::lock_guard<std::mutex> g(s->lock);
            s->boxes.push_back({caption, text});
          }
          pressed.push_back(box);
        }
        // Posted at every poll and not just the first, so a box that did not react to one press
        // gets another.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
      }
      Sleep(20);
    }
  });
}

BoxWatcher::~BoxWatcher() {
  // The thread uses the state until it ends, so it has to be stopped and joined before the state
  // is deleted.
  state_->stop = true;
  state_->thread.join();
  delete state_;
}

std::vector<Box> BoxWatcher::Boxes() {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->boxes;
}

TestAnswersBoxes::TestAnswersBoxes() {}
TestAnswersBoxes::~TestAnswersBoxes() {}

#else

bool OnHost() { return true; }

Sandbox::Sandbox() {
  char cwd[4096];
  saved_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
  // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
  char tmpl[] = "/tmp/w32sandbox-XXXXXX";
  home_ = mkdtemp(tmpl);
  // Going on in the wrong directory would put the log of the tests there, so the run stops.
  if (chdir(home_.c_str()) != 0) abort();
  // A directory really named "C:". It comes first because mkdir creates one level at a time.
  mkdir("C:", 0777);
  mkdir(kLogDir, 0777);
}

Sandbox::~Sandbox() {
  // Leaves the temporary directory before it is deleted.
  if (chdir(saved_.c_str()) != 0) abort();
  std::string cmd = "rm -rf '" + home_ + "'";
  if (system(cmd.c_str()) != 0) abort();
}

std::string CaptureStdout(const std::function<void()>& fn) {
  char file[] = "/tmp/w32stdout-XXXXXX";
  int fd = mkstemp(file);
  fflush(stdout);
  int saved = dup(1);
  dup2(fd, 1);
  close(fd);
  fn();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string out = ReadFile(file);
  unlink(file);
  return out;
}

struct BoxWatcher::State {
  // How many boxes the layer had recorded when the watcher was made. If there were 3, Boxes starts
  // at index 3 and returns only later ones.
  size_t first;
};

BoxWatcher::BoxWatcher() : state_(new State{HostCtl_MessageBoxes().size()}) {}
BoxWatcher::~BoxWatcher() { delete state_; }

TestAnswersBoxes::TestAnswersBoxes() { HostCtl_AnswerMessageBoxes(INFINITE); }
TestAnswersBoxes::~TestAnswersBoxes() { HostCtl_AnswerMessageBoxes(0); }

std::vector<Box> BoxWatcher::Boxes() {
  std::vector<Box> out;
  std::vector<HostMessageBox> all = HostCtl_MessageBoxes();
  for (size_t i = state_->first; i < all.size(); ++i) out.push_back({all[i].caption, all[i].text});
  return out;
}

#endif

WNDCLASSA Description(const char* className, WNDPROC proc) {
  WNDCLASSA description = {};
  description.lpfnWndProc = proc;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = className;
  return description;
}

HWND MakeWindow(const char* className) {
  return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void Sandbox::EnableLog() { WriteLog(""); }

void Sandbox::RemoveLog() { remove(kLogPath); }

bool Sandbox::LogExists() const {
  struct stat st;
  return stat(kLogPath, &st) == 0;
}

std::string Sandbox::Log() const { return ReadFile(kLogPath); }

void Sandbox::WriteLog(const std::string& bytes) {
  std::ofstream out(kLogPath, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ClassOf(HWND hwnd) {
  char name[256] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM windows) {
  ((std::vector<HWND>*)windows)->push_back(hwnd);
  // TRUE keeps the enumeration going to the last window.
  return TRUE;
}

}  // namespace testkit
