// clockwin's normal run on virtual time, for valgrind: three refreshes, then
// the window is closed as a user would close it. A run on real time reaches
// the timer's path (local time, its formatting, the labels' texts) only by
// waiting for the timer; this one gets there at once. The exit status is
// WinMain's, or 2 when the refreshes did not all happen.
#include <windows.h>

#include <hostctl.h>

#include <string>

namespace {

const int kRefreshes = 3;
int waits;
bool refreshed;

// The count label, the window's second child, reads the refreshes so far.
std::string CountLabel(HWND window) {
  HostWindow w, label;
  if (!HostCtl_Inspect(window, &w) || w.children.size() < 2) return "";
  return HostCtl_Inspect(w.children[1], &label) ? label.text : "";
}

// Each wait with nothing to do lets virtual time run on to the next expiry;
// after the last refresh the user closes the window.
void OnIdle(void*) {
  if (++waits <= kRefreshes) return;
  for (HWND window : HostCtl_TopLevelWindows()) {
    refreshed = CountLabel(window) == std::to_string(kRefreshes);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int main() {
  HostCtl_Reset();
  HostCtl_SetIdleHook(OnIdle, nullptr);
  char commandLine[] = "";
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  return refreshed ? status : 2;
}
