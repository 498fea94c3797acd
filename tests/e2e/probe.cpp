// probe: starts a program as a user would and tells what the user sees of it.
//
//   probe [-show N] [-class NAME] [-until TEXT] [-within MS] [-pause] [-close] PROGRAM [ARG...]
//
// Starts PROGRAM (with the show command N when given), feeding its standard
// input a line it should leave unread and collecting its standard output and
// error. With -class it waits for the program's top-level window of that class
// and reports it; -until waits (at most -within ms, 30000 by default) until
// one of the window's children reads TEXT and reports again; -pause prints
// "paused" and waits for a line on its own standard input (time for a
// screenshot); -close posts WM_CLOSE to the window. Then it waits for the
// program to end and reports what it wrote and its exit status. Lines:
//
//   window "CLASS" title "TITLE" screen X Y W H client X Y W H iconic 0|1
//   child "CLASS" text "TEXT" rect X Y W H     (in the parent's client area,
//                                               top to bottom, left to right)
//   until "TEXT" after MS ms
//   stdin left N of N
//   stdout N "BYTES"   /   stderr N "BYTES"
//   exit STATUS
//
// A program that ends before its window shows gets the line "probe: the
// program ended first" and then its stdin, stdout, stderr and exit lines.
// probe's own status is 0 when every step could be taken, 2 otherwise. Each
// wait has a bound far above what it takes on a loaded machine; one that is
// reached ends the probe with a line that says what it waited for.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const DWORD kBound = 60000;  // ms for each step: the window, its answer, the end
const char kUnread[] = "not for reading\n";

struct Options {
  bool useShow = false;
  int show = SW_SHOWDEFAULT;
  const char* windowClass = nullptr;
  const char* until = nullptr;
  DWORD within = 30000;
  bool pause = false;
  bool close = false;
  std::string commandLine;
};

[[noreturn]] void Fail(const char* what) {
  printf("probe: %s (error %lu)\n", what, (unsigned long)GetLastError());
  fflush(stdout);
  exit(2);
}

[[noreturn]] void WaitedInVain(DWORD ms, const std::string& what) {
  printf("probe: waited %lu ms %s\n", (unsigned long)ms, what.c_str());
  fflush(stdout);
  exit(2);
}

// A command line in the form the program's run-time splits back into the
// same arguments.
std::string Quote(const char* arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (const char* p = arg; *p; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    out.append(*p == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += *p;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

Options Parse(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string flag = argv[i];
    bool hasValue = i + 1 < argc;
    if (flag == "-show" && hasValue) {
      o.useShow = true;
      o.show = atoi(argv[++i]);
    } else if (flag == "-class" && hasValue) {
      o.windowClass = argv[++i];
    } else if (flag == "-until" && hasValue) {
      o.until = argv[++i];
    } else if (flag == "-within" && hasValue) {
      o.within = (DWORD)atol(argv[++i]);
    } else if (flag == "-pause") {
      o.pause = true;
    } else if (flag == "-close") {
      o.close = true;
    } else {
      break;
    }
  }
  if (i >= argc || ((o.until || o.pause || o.close) && !o.windowClass)) {
    fputs("usage: probe [-show N] [-class NAME [-until TEXT] [-within MS] [-pause] [-close]] "
          "PROGRAM [ARG...]\n",
          stderr);
    exit(2);
  }
  for (; i < argc; ++i) o.commandLine += (o.commandLine.empty() ? "" : " ") + Quote(argv[i]);
  return o;
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char hex[8];
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += (char)c;
        }
    }
  }
  return out;
}

// A pipe whose read end this process drains on a thread of its own, so that
// a program that writes much never blocks on it.
struct Drain {
  HANDLE read = nullptr;
  HANDLE write = nullptr;  // inheritable, for the program
  HANDLE thread = nullptr;
  std::string bytes;

  static DWORD WINAPI Run(LPVOID self) {
    Drain* d = (Drain*)self;
    char buffer[4096];
    DWORD n;
    while (ReadFile(d->read, buffer, sizeof buffer, &n, nullptr) && n > 0) d->bytes.append(buffer, n);
    return 0;
  }
};

SECURITY_ATTRIBUTES Inheritable() {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return sa;
}

void OpenDrain(Drain* d) {
  SECURITY_ATTRIBUTES sa = Inheritable();
  if (!CreatePipe(&d->read, &d->write, &sa, 0)) Fail("CreatePipe");
  SetHandleInformation(d->read, HANDLE_FLAG_INHERIT, 0);
}

HWND FindProgramWindow(const char* windowClass, DWORD pid) {
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, windowClass, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) return w;
  }
  return nullptr;
}

struct Child {
  HWND hwnd;
  std::string className;
  std::string text;
  RECT rect;  // in the parent's client coordinates
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lParam) {
  std::vector<Child>* out = (std::vector<Child>*)lParam;
  char className[256] = "", text[1024] = "";
  GetClassNameA(hwnd, className, sizeof className);
  GetWindowTextA(hwnd, text, sizeof text);
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), (POINT*)&r, 2);
  out->push_back({hwnd, className, text, r});
  return TRUE;
}

std::vector<Child> Children(HWND hwnd) {
  std::vector<Child> all, direct;
  EnumChildWindows(hwnd, CollectChild, (LPARAM)&all);
  for (const Child& c : all)
    if (GetParent(c.hwnd) == hwnd) direct.push_back(c);
  std::stable_sort(direct.begin(), direct.end(), [](const Child& a, const Child& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
  });
  return direct;
}

void Report(HWND hwnd) {
  char className[256] = "", title[1024] = "";
  GetClassNameA(hwnd, className, sizeof className);
  GetWindowTextA(hwnd, title, sizeof title);
  RECT screen, client;
  GetWindowRect(hwnd, &screen);
  GetClientRect(hwnd, &client);
  POINT origin = {0, 0};
  ClientToScreen(hwnd, &origin);
  printf("window \"%s\" title \"%s\" screen %ld %ld %ld %ld client %ld %ld %ld %ld iconic %d\n",
         className, title, (long)screen.left, (long)screen.top, (long)(screen.right - screen.left),
         (long)(screen.bottom - screen.top), (long)origin.x, (long)origin.y,
         (long)(client.right - client.left), (long)(client.bottom - client.top),
         IsIconic(hwnd) ? 1 : 0);
  for (const Child& c : Children(hwnd)) {
    printf("child \"%s\" text \"%s\" rect %ld %ld %ld %ld\n", c.className.c_str(), c.text.c_str(),
           (long)c.rect.left, (long)c.rect.top, (long)(c.rect.right - c.rect.left),
           (long)(c.rect.bottom - c.rect.top));
  }
  fflush(stdout);
}

bool AnyChildReads(HWND hwnd, const char* text) {
  for (const Child& c : Children(hwnd))
    if (c.text == text) return true;
  return false;
}

// The steps on the program's window; false when the program ended before
// its window showed.
bool WatchWindow(const Options& o, const PROCESS_INFORMATION& pi) {
  HWND hwnd = nullptr;
  DWORD start = GetTickCount();
  while ((hwnd = FindProgramWindow(o.windowClass, pi.dwProcessId)) == nullptr ||
         !IsWindowVisible(hwnd)) {
    if (GetTickCount() - start > kBound)
      WaitedInVain(kBound, std::string("for a window of class \"") + o.windowClass + "\" to show");
    if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) return false;
  }
  // A sent message is taken only once the program waits in its message
  // loop: by then creating and showing the window are over.
  DWORD_PTR ignored;
  if (!SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kBound, &ignored))
    WaitedInVain(kBound, "for the program to take a sent message in its loop");
  Report(hwnd);
  if (o.until) {
    start = GetTickCount();
    while (!AnyChildReads(hwnd, o.until)) {
      if (GetTickCount() - start > o.within) {
        Report(hwnd);
        WaitedInVain(o.within, std::string("for a child window reading \"") + o.until + "\"");
      }
      Sleep(20);
    }
    printf("until \"%s\" after %lu ms\n", o.until, (unsigned long)(GetTickCount() - start));
    Report(hwnd);
  }
  if (o.pause) {
    puts("paused");
    fflush(stdout);
    char line[64];
    fgets(line, sizeof line, stdin);  // a line or the end of input: go on either way
  }
  if (o.close) PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // plain line feeds for the scripts that read us
  Options o = Parse(argc, argv);

  SECURITY_ATTRIBUTES sa = Inheritable();
  HANDLE inRead, inWrite;
  if (!CreatePipe(&inRead, &inWrite, &sa, 0)) Fail("CreatePipe");
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  DWORD written;
  WriteFile(inWrite, kUnread, sizeof kUnread - 1, &written, nullptr);
  Drain out, err;
  OpenDrain(&out);
  OpenDrain(&err);

  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES | (o.useShow ? STARTF_USESHOWWINDOW : 0);
  si.wShowWindow = (WORD)o.show;
  si.hStdInput = inRead;
  si.hStdOutput = out.write;
  si.hStdError = err.write;
  PROCESS_INFORMATION pi;
  std::vector<char> commandLine(o.commandLine.begin(), o.commandLine.end());
  commandLine.push_back('\0');
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi))
    Fail("CreateProcessA");
  CloseHandle(out.write);
  CloseHandle(err.write);
  out.thread = CreateThread(nullptr, 0, Drain::Run, &out, 0, nullptr);
  err.thread = CreateThread(nullptr, 0, Drain::Run, &err, 0, nullptr);

  // A program that ended first still gets its output and status reported.
  bool endedFirst = o.windowClass && !WatchWindow(o, pi);
  if (endedFirst) puts("probe: the program ended first");

  if (WaitForSingleObject(pi.hProcess, kBound) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitedInVain(kBound, o.close ? "for the program to end after WM_CLOSE" : "for the program to end");
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  // The streams close with the program, unless a process it started holds them.
  if (WaitForSingleObject(out.thread, kBound) != WAIT_OBJECT_0 ||
      WaitForSingleObject(err.thread, kBound) != WAIT_OBJECT_0)
    WaitedInVain(kBound, "for the program's standard output and error to close");
  DWORD left = 0;
  PeekNamedPipe(inRead, nullptr, 0, nullptr, &left, nullptr);
  printf("stdin left %lu of %lu\n", (unsigned long)left, (unsigned long)(sizeof kUnread - 1));
  printf("stdout %lu \"%s\"\n", (unsigned long)out.bytes.size(), Escaped(out.bytes).c_str());
  printf("stderr %lu \"%s\"\n", (unsigned long)err.bytes.size(), Escaped(err.bytes).c_str());
  printf("exit %lu\n", (unsigned long)status);
  return endedFirst ? 2 : 0;
}
