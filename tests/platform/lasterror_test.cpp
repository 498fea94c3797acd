// A call that succeeds leaves the thread's last error as it was: a program
// reads the code of the call that failed, whatever succeeded since. Wine's
// X11 display driver sets a code of its own where a top-level window's X11
// side is made, shown or destroyed (1400 for a hidden window made, 0 when it
// is shown, destroyed, or moved while hidden; MessageBoxA makes and destroys
// one); a child's creation leaves the code. That is Wine's driver, not the
// window system: the host leaves the code there too, as Windows does.
#include "recorder.h"

#include <testkit.h>

#include <functional>
#include <string>

namespace {

using platformtest::RecorderTest;

BOOL CALLBACK EveryWindow(HWND, LPARAM) { return TRUE; }

class LastErrors : public RecorderTest {};

TEST_F(LastErrors, StaysAsItWasAcrossEveryCallThatSucceeds) {
  static int state = 1;
  HWND top = nullptr, child = nullptr;
  MSG msg = {};
  char text[256] = "";
  RECT rect;
  char* systemText = nullptr;
  std::string otherClass = std::string(ClassName()) + ".other";
  WNDCLASSA other = testkit::Description(otherClass.c_str(), DefWindowProcA);
  const DWORD kKept = 1234;
  struct Call {
    const char* name;
    std::function<bool()> succeeded;
    DWORD underWine = kKept;
  };
  const Call calls[] = {
      {"RegisterClassA", [&] { return RegisterClassA(&other) != 0; }},
      {"CreateWindowExA", [&] { return (top = CreateTop(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200)) != nullptr; },
       ERROR_INVALID_WINDOW_HANDLE},
      {"CreateWindowExA STATIC", [&] { return (child = CreateChild(top)) != nullptr; }},
      {"ShowWindow", [&] { return !ShowWindow(top, SW_SHOWNORMAL); }, 0},  // was hidden
      {"IsWindow", [&] { return IsWindow(top) != 0; }},
      {"IsWindowVisible", [&] { return IsWindowVisible(top) != 0; }},
      {"IsIconic", [&] { return !IsIconic(top); }},
      {"GetParent", [&] { return GetParent(child) == top; }},
      {"GetClassNameA", [&] { return GetClassNameA(top, text, sizeof text) > 0; }},
      {"GetClientRect", [&] { return GetClientRect(top, &rect) != 0; }},
      {"GetWindowRect", [&] { return GetWindowRect(top, &rect) != 0; }},
      {"SetWindowPos", [&] { return SetWindowPos(top, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER) != 0; }},
      {"SetWindowTextA", [&] { return SetWindowTextA(top, "title") != 0; }},
      {"GetWindowTextA", [&] { return GetWindowTextA(top, text, sizeof text) == 5; }},
      {"SetPropA", [&] { return SetPropA(top, "state", &state) != 0; }},
      {"GetPropA", [&] { return GetPropA(top, "state") == &state; }},
      {"SendMessageA", [&] { return SendMessageA(top, WM_GETTEXTLENGTH, 0, 0) == 5; }},
      {"DefWindowProcA", [&] { return DefWindowProcA(top, WM_GETTEXTLENGTH, 0, 0) == 5; }},
      {"SetTimer", [&] { return SetTimer(top, 3, 100, nullptr) == 3; }},
      {"KillTimer", [&] { return KillTimer(top, 3) != 0; }},
      {"PostMessageA", [&] { return PostMessageA(top, WM_USER, 1, 2) != 0; }},
      {"GetMessageA", [&] {
         while (GetMessageA(&msg, nullptr, 0, 0) > 0)
           if (msg.hwnd == top && msg.message == WM_USER) return true;
         return false;
       }},
      {"TranslateMessage", [&] { return !TranslateMessage(&msg); }},  // nothing to translate
      {"DispatchMessageA", [&] { return DispatchMessageA(&msg) == 0; }},
      {"FindWindowA", [&] { return FindWindowA(ClassName(), "title") == top; }},
      {"EnumWindows", [&] { return EnumWindows(EveryWindow, 0) != 0; }},
      {"LoadCursorA", [&] { return LoadCursorA(nullptr, IDC_ARROW) != nullptr; }},
      {"GetStockObject", [&] { return GetStockObject(DKGRAY_BRUSH) != nullptr; }},
      {"GetModuleHandleA", [&] { return GetModuleHandleA(nullptr) != nullptr; }},
      {"GetCurrentProcessId", [&] { return GetCurrentProcessId() != 0; }},
      {"FormatMessageA", [&] {
         return FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
                               ERROR_INVALID_WINDOW_HANDLE, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                               (LPSTR)&systemText, 0, nullptr) == 24;
       }},
      {"LocalFree", [&] { return LocalFree(systemText) == nullptr; }},
      {"MessageBoxA", [&] {
         testkit::BoxWatcher watcher;
         return MessageBoxA(nullptr, "text", "Last error test", MB_OK) == IDOK;
       }, 0},
      {"DestroyWindow", [&] { return DestroyWindow(top) != 0; }, 0},
  };
  for (const Call& call : calls) {
    SetLastError(kKept);
    EXPECT_TRUE(call.succeeded()) << call.name;
    EXPECT_EQ(testkit::OnHost() ? kKept : call.underWine, GetLastError()) << call.name;
  }
}

}  // namespace
