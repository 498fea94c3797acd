/*
 * Runs WinMain in forked children and gathers what a run printed, logged and showed in message
 * boxes. InChild forks for a scenario, which can call RunWinMain; the idle hook then takes the
 * user's steps one per wait while standard output switches between a temporary file and the
 * screen. ExpectRunsOutOfMemory forks too, but there the malloc and realloc wrappers exhaust the
 * heap at a chosen request, and an exit handler judges the run. Both paths share one capture,
 * which must be started before the program runs, and report a child's failures to the parent
 * through its exit status.
 */
#include "programkit.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace programkit {
namespace {

using testkit::kLogPath;

std::string Ending(int raw) {
  if (WIFEXITED(raw)) return "the child ended with status " + std::to_string(WEXITSTATUS(raw));
  return "the child was ended by signal " + std::to_string(WTERMSIG(raw));
}

// Runs `child` in a child process and expects it to end with `status`.
void ExpectChildEnds(const std::function<void()>& child, int status) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    child();
    fflush(stdout);
    _exit(99);  // a child that falls through has failed
  }
  int raw = 0;
  ASSERT_EQ(waitpid(pid, &raw, 0), pid);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == status)
      << Ending(raw) << ", not with status " << status << " (its own failures, if any, are above)";
}

std::string ReadLog() {
  std::ifstream in(kLogPath, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The standard output stream of a run goes to a file; while the user acts it
// is given back, so that what a failed check prints stays out of the run's.
struct StdoutCapture {
  int saved = -1;
  int file = -1;
} capture;

void ToFile() {
  // Flushing comes before the switch because buffered text belongs to the old destination;
  // ToScreen relies on the same order.
  fflush(stdout);
  dup2(capture.file, 1);
}

void ToScreen() {
  fflush(stdout);
  dup2(capture.saved, 1);
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  // The descriptor shares its offset with descriptor 1, so after the run it stands at the end of
  // what was written.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, (size_t)n);
  return bytes;
}

void StartCapture() {
  fflush(stdout);
  capture.saved = dup(1);
  char path[] = "/tmp/w32out-XXXXXX";
  capture.file = mkstemp(path);
  // The file lives on without a name until its last descriptor closes, so nothing is left behind
  // however the child ends.
  unlink(path);
  ToFile();
}

}  // namespace

User& User::Then(std::function<void()> step) {
  steps_.push_back(std::move(step));
  return *this;
}

// With two steps, the first wait runs step 0, the second runs step 1 and posts the closes, and a
// third is a failure that exits with 3, which InChild's expected status of 0 rejects.
void User::OnIdle(void* self) {
  User* user = (User*)self;
  ToScreen();
  if (user->next_ < user->steps_.size()) user->steps_[user->next_++]();
  if (user->next_ == user->steps_.size() && !user->closed_) {
    user->closed_ = true;
    for (HWND w : HostCtl_TopLevelWindows()) PostMessageA(w, WM_CLOSE, 0, 0);
  } else if (user->next_ == user->steps_.size()) {
    ADD_FAILURE() << "the program still waits for input after its windows were closed";
    fflush(stdout);
    exit(3);
  }
  ToFile();
}

Outcome RunWinMain(User& user, int show) {
  Outcome run;
  testkit::BoxWatcher watcher;
  HostCtl_SetIdleHook(User::OnIdle, &user);
  StartCapture();
  run.status = WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", show);
  // This also flushes the program's last output into the file, so it must precede ReadAll.
  ToScreen();
  run.out = ReadAll(capture.file);
  close(capture.file);
  close(capture.saved);
  HostCtl_SetIdleHook(nullptr, nullptr);
  run.boxes = watcher.Boxes();
  run.log = ReadLog();
  return run;
}

void InChild(const std::function<void()>& scenario) {
  ExpectChildEnds(
      [&] {
        HostCtl_Reset();
        scenario();
        fflush(stdout);
        // Failures recorded in the child's memory are lost to the parent, so the status carries
        // them. Unlike _exit, exit also runs the exit handlers.
        exit(::testing::Test::HasFailure() ? 2 : 0);
      },
      0);
}

HWND MainWindow() {
  std::vector<HWND> top = HostCtl_TopLevelWindows();
  // Null also stands for several top-level windows, not just for none.
  return top.size() == 1 ? top[0] : nullptr;
}

HostWindow Inspect(HWND hwnd) {
  HostWindow w{};
  EXPECT_TRUE(HostCtl_Inspect(hwnd, &w)) << "no window " << hwnd;
  return w;
}

std::vector<HostWindow> Children(HWND hwnd) {
  std::vector<HostWindow> children;
  for (HWND child : Inspect(hwnd).children) children.push_back(Inspect(child));
  return children;
}

Rect Of(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

std::vector<std::string> Shown(const std::vector<testkit::Box>& boxes) {
  std::vector<std::string> shown;
  for (const testkit::Box& box : boxes) shown.push_back(Unlined("[" + box.caption + "]" + box.text));
  return shown;
}

std::string InFile(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records)
    for (char c : record) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return bytes;
}

std::string Unlined(const std::string& text) {
  // Group 1 is the path and group 3 the separator, so src\log.cpp:42 becomes src\log.cpp:- and
  // "src\log.cpp" 42 becomes "src\log.cpp" -. Other modules keep their numbers.
  static const std::regex place(R"((src\\(gwp|log|msgmap|xmalloc)\.cpp)(" |:)[0-9]+)");
  return std::regex_replace(text, place, "$1$3-");
}

std::string SystemText(DWORD code) {
  // FormatMessageA allocates the buffer and stores its address here, hence the cast of &text;
  // LocalFree releases it after the copy.
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
  std::string out = n ? std::string(text, n) : std::string();
  LocalFree(text);
  return out;
}

void ExpectRanOut(const Outcome& run, const char* name, const std::vector<std::string>& before) {
  if (run.boxes.size() != 1) {
    ADD_FAILURE() << run.boxes.size() << " message boxes";
  } else {
    EXPECT_EQ(run.boxes[0].caption, "Error");
    // The code as the C run-time leaves it: msvcrt's, ERROR_NOT_ENOUGH_MEMORY.
    std::string report = std::string("\nsrc\\xmalloc.cpp:-: ") + name + " failed (8): ";
    // Searching backwards from position 0 can match only there, which makes this a prefix test;
    // the system's text after the colon is not compared.
    EXPECT_EQ(Unlined(run.boxes[0].text).rfind(report, 0), 0u) << run.boxes[0].text;
  }
  std::string head = InFile(before);
  EXPECT_EQ(Unlined(run.log).substr(0, head.size()), head);
  EXPECT_EQ(run.log.find("src\\demo", head.size()), std::string::npos) << run.log;
}

// The heap that runs out. The suites link with --wrap=malloc and
// --wrap=realloc, so the program's, the library's and the layer's requests
// pass here; the C++ run-time's do not, and those of the C run-time itself
// neither.
}  // namespace programkit

// Under --wrap the linker sends calls of malloc to __wrap_malloc and resolves __real_malloc to the
// original allocator.
extern "C" void* __real_malloc(size_t size);
extern "C" void* __real_realloc(void* block, size_t size);

namespace programkit {
namespace {

// Kept global because neither the wrappers nor an atexit handler can be handed a context.
struct Exhaustion {
  bool armed = false;
  Request request = Request::Malloc;
  size_t size = 0;
  void* taken = nullptr;  // the blocks taken, chained through their first bytes
  rlimit limit{};         // the address space before
  std::function<void(const Outcome&)> verdict;
} exhaustion;

// The first field of statm is the total mapped size in pages: 2500 pages of 4096 bytes give
// 10240000. A stack buffer and plain reads avoid asking the heap for anything.
size_t MappedBytes() {
  char text[64] = "";
  int fd = open("/proc/self/statm", O_RDONLY);
  ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
  if (fd >= 0) close(fd);
  if (n <= 0) abort();
  return strtoul(text, nullptr, 10) * (size_t)sysconf(_SC_PAGESIZE);
}

void RunOut() {
  // Disarmed first, so that the heap is exhausted once only.
  exhaustion.armed = false;
  getrlimit(RLIMIT_AS, &exhaustion.limit);
  rlimit capped = exhaustion.limit;
  // Only the soft limit drops, to what is mapped already; the hard limit stays, so LastWords can
  // raise it again.
  capped.rlim_cur = MappedBytes();
  setrlimit(RLIMIT_AS, &capped);
  // Capping alone leaves free space inside the heap. Sizes halve from 65536, each until refused,
  // to use up ever smaller gaps, and stop at a pointer's size because each block must hold the
  // link to the next.
  for (size_t size = 1 << 16; size >= sizeof(void*); size /= 2) {
    while (void* block = __real_malloc(size)) {
      *(void**)block = exhaustion.taken;
      exhaustion.taken = block;
    }
  }
}

bool Due(Request request, size_t size) {
  return exhaustion.armed && exhaustion.request == request && exhaustion.size == size;
}

// The program ends the process: give the memory back and judge the run.
void LastWords() {
  // The blocks go back before anything else, since reading the output and judging it need memory.
  // The link is read before its block is freed.
  while (void* block = exhaustion.taken) {
    exhaustion.taken = *(void**)block;
    free(block);
  }
  setrlimit(RLIMIT_AS, &exhaustion.limit);
  ToScreen();
  Outcome run;
  run.out = ReadAll(capture.file);
  for (const HostMessageBox& box : HostCtl_MessageBoxes()) run.boxes.push_back({box.caption, box.text});
  run.log = ReadLog();
  exhaustion.verdict(run);
  fflush(stdout);
  // Already inside exit, so _exit is what can still change the status; without a failure the
  // handler returns and the program's own status stands.
  if (::testing::Test::HasFailure()) _exit(2);
}

// The child's part: the program runs and the process ends inside it.
[[noreturn]] void RunOutOfMemory(Request request, size_t size, std::function<void(const Outcome&)> verdict) {
  HostCtl_Reset();
  exhaustion.request = request;
  exhaustion.size = size;
  exhaustion.verdict = std::move(verdict);
  StartCapture();
  // Registered once the capture exists, because the handler reads it. It runs even if WinMain
  // returns normally, in which case WinMain's result becomes the status.
  atexit(LastWords);
  // Armed last, so that a set-up request of the same size does not set it off.
  exhaustion.armed = true;
  exit(WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWDEFAULT));
}

}  // namespace

void ExpectRunsOutOfMemory(Request request, size_t size, std::function<void(const Outcome&)> verdict) {
  ExpectChildEnds([&] { RunOutOfMemory(request, size, verdict); }, 1);
}

}  // namespace programkit

// The heap is emptied before the request is passed on, so the matching request itself meets the
// exhausted allocator. Sizes must match exactly; other requests go straight through.
extern "C" void* __wrap_malloc(size_t size) {
  if (programkit::Due(programkit::Request::Malloc, size)) programkit::RunOut();
  return __real_malloc(size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
  if (programkit::Due(programkit::Request::Realloc, size)) programkit::RunOut();
  return __real_realloc(block, size);
}
