// realistic_drive PROGRAM: starts examples/realistic as a user would, waits
// for its main window and its status window, takes the steps of
// realistic_steps.h one by one, each once the program has done with the one
// before, and reports how the program ended. The program traces into
// "C:/temp/log.txt", which tells when it is done: after a step the driver
// posts WM_NULL to both windows, one per thread, and the program is done once
// a round of them shows nothing else in the log and no window waits to be
// painted (WM_PAINT comes only after every posted message). Those WM_NULLs
// are the driver's own: the traffic's table leaves them out.
//
// Lines: "steps N", "exit STATUS"; on failure "realistic_drive: waited MS ms
// for WHAT" or "realistic_drive: WHAT (error N)", and status 2.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "realistic_steps.h"

namespace {

const DWORD kBound = 60000;  // ms for each wait, far above what any takes

[[noreturn]] void Fail(const char* what) {
  printf("realistic_drive: %s (error %lu)\n", what, (unsigned long)GetLastError());
  exit(2);
}

[[noreturn]] void WaitedInVain(const std::string& what) {
  printf("realistic_drive: waited %lu ms for %s\n", (unsigned long)kBound, what.c_str());
  exit(2);
}

std::string Log() {
  std::string bytes;
  FILE* f = fopen("C:/temp/log.txt", "rb");
  if (!f) return bytes;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  fclose(f);
  return bytes;
}

HWND WindowOf(const char* className, DWORD pid, HANDLE process) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, className, nullptr)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == pid && IsWindowVisible(w)) return w;
    }
    if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) Fail("the program ended before its windows showed");
    if (GetTickCount() - start > kBound) WaitedInVain(std::string("a window of class \"") + className + "\"");
  }
}

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM windows) {
  ((std::vector<HWND>*)windows)->push_back(hwnd);
  return TRUE;
}

bool AnyToPaint(const std::vector<HWND>& tops) {
  std::vector<HWND> all = tops;
  for (HWND top : tops) EnumChildWindows(top, AddWindow, (LPARAM)&all);
  for (HWND w : all)
    if (GetUpdateRect(w, nullptr, FALSE)) return true;
  return false;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Until a round of WM_NULLs, one to each top-level window, is all that the
// log gained and nothing waits to be painted.
void AwaitDone(const std::vector<HWND>& tops, const char* after) {
  DWORD start = GetTickCount();
  for (;;) {
    std::string before = Log();
    size_t nulls = Count(before, " WM_NULL default ");
    for (HWND w : tops) PostMessageA(w, WM_NULL, 0, 0);
    std::string now;
    while (Count(now = Log(), " WM_NULL default ") < nulls + tops.size()) {
      if (GetTickCount() - start > kBound) WaitedInVain(std::string("the program to take a WM_NULL after ") + after);
      Sleep(10);
    }
    // Two records (message and result) for each WM_NULL, nothing else.
    size_t gained = Count(now, "\n") - Count(before, "\n");
    if (gained == 2 * tops.size() && !AnyToPaint(tops)) return;
    if (GetTickCount() - start > kBound) WaitedInVain(std::string("the program to be done with ") + after);
  }
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc != 2) {
    fputs("usage: realistic_drive PROGRAM\n", stderr);
    return 2;
  }
  std::vector<char> commandLine(argv[1], argv[1] + strlen(argv[1]) + 1);
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    Fail("CreateProcessA");

  HWND main = WindowOf("realistic", pi.dwProcessId, pi.hProcess);
  HWND status = WindowOf("realistic status", pi.dwProcessId, pi.hProcess);
  HWND label = GetDlgItem(main, 1), canvas = GetDlgItem(main, 2);
  if (!label || !canvas) Fail("the main window has no label or no canvas");
  std::vector<HWND> tops = {main, status};
  AwaitDone(tops, "the start");

  int taken = 0;
  for (const RealisticStep& step : kRealisticSteps) {
    HWND target = step.target == kLabel ? label : step.target == kCanvas ? canvas : main;
    char what[64];
    snprintf(what, sizeof what, "step %d", taken + 1);
    if (step.msg == WM_CLOSE) {
      PostMessageA(target, WM_CLOSE, 0, 0);
    } else if (step.msg == 0) {
      MoveWindow(target, kRealisticX, kRealisticY, (int)step.wParam, (int)step.lParam, TRUE);
      AwaitDone(tops, what);
    } else {
      PostMessageA(target, step.msg, step.wParam, step.lParam);
      AwaitDone(tops, what);
    }
    ++taken;
  }
  printf("steps %d\n", taken);
  if (WaitForSingleObject(pi.hProcess, kBound) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitedInVain("the program to end after WM_CLOSE");
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  printf("exit %lu\n", (unsigned long)exitCode);
  return 0;
}
