#include "transcript.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "logcheck.h"

#ifdef _WIN32
#include <io.h>
#else
#include <hostctl.h>
#include <unistd.h>
#endif

namespace failures {

namespace {

using testkit::kLogPath;
const char kEvents[] = "failures-events.tmp";
const char kOut[] = "failures-stdout.tmp";

std::mutex eventLock;

size_t FileLength(const char* path);
void WriteEvent(const char* bytes, size_t n);

// One event: its kind, how far the log and the standard output had come,
// and its own two texts (a box's caption and text, or what was seen).
void Event(char kind, const char* a, size_t na, const char* b, size_t nb) {
  std::lock_guard<std::mutex> hold(eventLock);
  char head[96];
  int n = snprintf(head, sizeof head, "%c %lu %lu %lu %lu\n", kind, (unsigned long)FileLength(kLogPath),
                   (unsigned long)FileLength(kOut), (unsigned long)na, (unsigned long)nb);
  WriteEvent(head, (size_t)n);
  WriteEvent(a, na);
  WriteEvent(b, nb);
  WriteEvent("\n", 1);
}

void BoxEvent(const char* caption, const char* text) {
  caption = caption ? caption : "";
  text = text ? text : "";
  Event('b', caption, strlen(caption), text, strlen(text));
}

std::string Listed(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "\"" : ", \"") + text + "\"";
  return out.empty() ? "none" : out;
}

std::string Describe(const std::string& className, bool shown, const std::vector<std::string>& labels,
                     bool timer) {
  return "window \"" + className + "\" " + (shown ? "shown" : "hidden") + ", labels: " + Listed(labels) +
         ", timer: " + (timer ? "running" : "none") + "; the user closes it";
}

std::string Left(const std::vector<std::string>& classes) {
  return classes.empty() ? "no window left" : "windows left: " + Listed(classes);
}

}  // namespace

#ifdef _WIN32

namespace {

HANDLE events = INVALID_HANDLE_VALUE;
DWORD programThread;
std::atomic<bool> poking, acted;

size_t FileLength(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return data.nFileSizeLow;
}

void WriteEvent(const char* bytes, size_t n) {
  DWORD done = 0;
  if (n > 0) WriteFile(events, bytes, (DWORD)n, &done, nullptr);
}

// The user's eyes and hands: each message box is read while the program waits
// in it, then dismissed with OK; while the user waits for the program, the
// thread gets a harmless message now and then, so that its fetches show when
// it waits for input.
DWORD WINAPI Watch(LPVOID) {
  for (HWND seen = nullptr;; Sleep(20)) {
    HWND box = FindWindowA("#32770", nullptr);
    if (box && IsWindowVisible(box)) {
      if (box != seen) {
        char caption[256] = "", text[4096] = "";
        GetWindowTextA(box, caption, sizeof caption);
        GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
        BoxEvent(caption, text);
        seen = box;
      }
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    } else if (poking && !acted) {
      PostThreadMessageA(programThread, WM_NULL, 0, 0);
    }
  }
}

// The thread's own top-level windows; a message box is none of the program's.
std::vector<HWND> ThreadWindows() {
  std::vector<HWND> all, own;
  EnumThreadWindows(GetCurrentThreadId(), testkit::CollectWindow, (LPARAM)&all);
  for (HWND hwnd : all)
    if (testkit::ClassOf(hwnd) != "#32770" && testkit::ClassOf(hwnd) != "IME") own.push_back(hwnd);
  return own;
}

// Runs in the program's thread as it fetches a message. Once a window is
// shown there, the program waits for input: it is past its start-up, for a
// window is shown last, just before the message loop.
LRESULT CALLBACK OnFetch(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && !acted) {
    for (HWND hwnd : ThreadWindows()) {
      if (!IsWindowVisible(hwnd)) continue;
      acted = true;
      std::vector<HWND> children;
      EnumChildWindows(hwnd, testkit::CollectWindow, (LPARAM)&children);
      std::vector<std::string> labels;
      for (HWND child : children) {
        char text[256] = "";
        GetWindowTextA(child, text, sizeof text);
        labels.push_back(text);
      }
      // A thread may stop only its own windows' timers; with none, KillTimer fails.
      bool timer = KillTimer(hwnd, 0) != 0;
      Seen(Describe(testkit::ClassOf(hwnd), IsWindowVisible(hwnd) != 0, labels, timer));
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void Record() {
  events = CreateFileA(kEvents, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  fflush(stdout);
  int fd = _open(kOut, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  _dup2(fd, 1);
  _close(fd);
  setvbuf(stdout, nullptr, _IONBF, 0);
  programThread = GetCurrentThreadId();
  CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
}

void SitDown() {
  SetWindowsHookExA(WH_GETMESSAGE, OnFetch, nullptr, GetCurrentThreadId());
  poking = true;
}

std::string WindowsLeft() {
  std::vector<std::string> classes;
  for (HWND hwnd : ThreadWindows()) {
    classes.push_back(testkit::ClassOf(hwnd));
    DestroyWindow(hwnd);
  }
  return Left(classes);
}

#else

namespace {

int events = -1, out = -1;
int quiet = -1, loud = -1;  // /dev/null, and standard error as it was
bool recording;

size_t FileLength(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) ? (size_t)st.st_size : 0;
}

void WriteAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t done = write(fd, bytes, n);
    if (done <= 0) return;
    bytes += done;
    n -= (size_t)done;
  }
}

void WriteEvent(const char* bytes, size_t n) { WriteAll(events, bytes, n); }

// The standard output stream, write by write: each write is an event, so the
// host shows exactly where the log stood at every report line.
ssize_t WriteOut(void*, const char* bytes, size_t n) {
  WriteAll(out, bytes, n);
  Event('o', "", 0, "", 0);
  return (ssize_t)n;
}

// At the first wait for input the user looks and closes every window; a
// program that waits again has not ended as it should.
void OnIdle(void*) {
  static bool closed;
  if (closed) {
    Seen("the program still waits for input after its windows were closed");
    exit(97);
  }
  closed = true;
  std::vector<HWND> top = HostCtl_TopLevelWindows();
  if (top.empty()) {
    Seen("the program waits for input without a window");
    return;
  }
  HostWindow w{};
  HostCtl_Inspect(top[0], &w);
  std::vector<std::string> labels;
  for (HWND child : w.children) {
    HostWindow label{};
    HostCtl_Inspect(child, &label);
    labels.push_back(label.text);
  }
  Seen(Describe(w.className, w.visible, labels, !HostCtl_Timers(top[0]).empty()));
  for (HWND hwnd : top) PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

void Record() {
  HostCtl_Reset();
  events = open(kEvents, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  out = open(kOut, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  quiet = open("/dev/null", O_WRONLY);
  loud = dup(2);
  cookie_io_functions_t io = {nullptr, WriteOut, nullptr, nullptr};
  stdout = fopencookie(nullptr, "w", io);
  setvbuf(stdout, nullptr, _IONBF, 0);
  recording = true;
}

void SitDown() { HostCtl_SetIdleHook(OnIdle, nullptr); }

std::string WindowsLeft() {
  std::vector<std::string> classes;
  for (HWND hwnd : HostCtl_TopLevelWindows()) {
    HostWindow w{};
    HostCtl_Inspect(hwnd, &w);
    classes.push_back(w.className);
    DestroyWindow(hwnd);
  }
  return Left(classes);
}

}  // namespace failures

// Every box, as the library shows it. The layer also writes each box to
// standard error; here that stays quiet, so that standard error carries
// nothing but what went wrong in the child.
extern "C" int __real_MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern "C" int __wrap_MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace failures;
  if (!recording) return __real_MessageBoxA(owner, text, caption, type);
  BoxEvent(caption, text);
  dup2(quiet, 2);
  int answer = __real_MessageBoxA(owner, text, caption, type);
  dup2(loud, 2);
  return answer;
}

namespace failures {

#endif

void Seen(const std::string& what) { Event('s', what.data(), what.size(), "", 0); }

Report Log(const std::string& record) { return {Channel::Log, logcheck::InFile(record)}; }
Report Out(const std::string& text) { return {Channel::Out, text}; }
Report Box(const std::string& text) { return {Channel::Box, text}; }
Report Saw(const std::string& what) { return {Channel::Saw, what}; }

std::vector<Report>& operator+=(std::vector<Report>& reports, const std::vector<Report>& more) {
  reports.insert(reports.end(), more.begin(), more.end());
  return reports;
}

namespace {

struct Piece {
  Channel channel;
  std::string caption;  // of a box
  std::string text;
};

// Adds a piece; the log and the standard output run on across events.
void Add(std::vector<Piece>& pieces, Channel channel, const std::string& text, const std::string& caption = "") {
  if ((channel == Channel::Log || channel == Channel::Out) && text.empty()) return;
  if ((channel == Channel::Log || channel == Channel::Out) && !pieces.empty() && pieces.back().channel == channel) {
    pieces.back().text += text;
    return;
  }
  pieces.push_back({channel, caption, text});
}

std::string Quoted(const std::string& bytes) { return "\"" + logcheck::Visible(bytes) + "\""; }

// A line per record and per report line. A record begins with CR LF; a
// system text's own CR LF stands in the file as CR CR LF and ends no record.
std::string Lines(const char* tag, const std::string& text, bool log) {
  std::string lines;
  size_t start = 0;
  for (size_t i = 1; i <= text.size(); ++i) {
    bool next = i == text.size() ||
                (log ? text.compare(i, 2, "\r\n") == 0 && text[i - 1] != '\r' : text[i] == '\n');
    if (next) {
      lines += std::string(tag) + " " + Quoted(text.substr(start, i - start)) + "\n";
      start = i;
    }
  }
  return lines;
}

const char* Named(LogPath path) {
  switch (path) {
    case LogPath::Nothing: return "nothing";
    case LogPath::File: return "a file";
    case LogPath::Directory: return "a directory";
    case LogPath::Device: return "a device";
  }
  return "?";
}

std::string Rendered(const std::vector<Piece>& pieces, LogPath path) {
  std::string out;
  for (const Piece& p : pieces) {
    switch (p.channel) {
      case Channel::Log: out += Lines("log", p.text, true); break;
      case Channel::Out: out += Lines("out", p.text, false); break;
      case Channel::Box: out += "box [" + p.caption + "] " + Quoted(p.text) + "\n"; break;
      case Channel::Saw: out += "saw " + p.text + "\n"; break;
    }
  }
  return out + "log path: " + Named(path) + "\n";
}

std::string Unlined(const std::string& text) {
  static const std::regex place(R"((src\\(gwp|log|msgmap|xmalloc)\.cpp)(" |:)[0-9]+)");
  return std::regex_replace(text, place, "$1$3-");
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

LogPath Standing() {
  struct stat st;
  if (stat(kLogPath, &st) != 0) return LogPath::Nothing;
  if (S_ISDIR(st.st_mode)) return LogPath::Directory;
  return S_ISREG(st.st_mode) ? LogPath::File : LogPath::Device;
}

}  // namespace

void Prepare(LogPath path) {
  Clear();
  switch (path) {
    case LogPath::Nothing: break;
    case LogPath::File: fclose(fopen(kLogPath, "wb")); break;
    case LogPath::Directory: logcheck::MakeLogDirectory(); break;
    case LogPath::Device:
#ifdef _WIN32
      abort();  // the host's /dev/full has no counterpart on drive C:
#else
      if (symlink("/dev/full", kLogPath) != 0) abort();
#endif
      break;
  }
}

std::string Expected(const std::vector<Report>& reports, LogPath path) {
  std::vector<Piece> pieces;
  for (const Report& r : reports) Add(pieces, r.channel, r.text, r.channel == Channel::Box ? "Error" : "");
  return Rendered(pieces, path);
}

std::string Recorded() {
  LogPath path = Standing();
  const std::string log = path == LogPath::File ? ReadFile(kLogPath) : "";
  const std::string out = ReadFile(kOut);
  const std::string all = ReadFile(kEvents);
  std::vector<Piece> pieces;
  size_t logAt = 0, outAt = 0, at = 0;
  // Under Windows the standard output is only seen at events, and whatever
  // came between two events is taken as the log's part first.
  auto upTo = [&](size_t logEnd, size_t outEnd) {
    logEnd = logEnd < log.size() ? logEnd : log.size();
    outEnd = outEnd < out.size() ? outEnd : out.size();
    if (logEnd > logAt) Add(pieces, Channel::Log, Unlined(log.substr(logAt, logEnd - logAt)));
    if (outEnd > outAt) Add(pieces, Channel::Out, Unlined(out.substr(outAt, outEnd - outAt)));
    logAt = logEnd > logAt ? logEnd : logAt;
    outAt = outEnd > outAt ? outEnd : outAt;
  };
  while (at < all.size()) {
    char kind = 0;
    unsigned long logEnd = 0, outEnd = 0, na = 0, nb = 0;
    size_t eol = all.find('\n', at);
    if (eol == std::string::npos ||
        sscanf(all.c_str() + at, "%c %lu %lu %lu %lu", &kind, &logEnd, &outEnd, &na, &nb) != 5) {
      Add(pieces, Channel::Saw, "a torn event record");
      break;
    }
    std::string a = all.substr(eol + 1, na), b = all.substr(eol + 1 + na, nb);
    at = eol + 1 + na + nb + 1;
    upTo(logEnd, outEnd);
    if (kind == 'b') Add(pieces, Channel::Box, Unlined(b), a);
    if (kind == 's') Add(pieces, Channel::Saw, a);
  }
  upTo(log.size(), out.size());
  return Rendered(pieces, path);
}

void Clear() {
  remove(kEvents);
  remove(kOut);
  logcheck::RemoveLogDirectory();
  remove(kLogPath);
}

}  // namespace failures
