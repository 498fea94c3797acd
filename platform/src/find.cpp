// Finding top-level windows: FindWindowA and EnumWindows go through them in
// z-order, topmost first, whichever thread made them.
#include "internal.h"

namespace host {
namespace {

std::vector<HWND> TopLevelInZOrder() {
  std::vector<HWND> top;
  for (HWND hwnd : ZOrder())
    if (Window* w = Find(hwnd); w && !w->destroying) top.push_back(hwnd);
  return top;
}

bool ClassIs(const Window* w, LPCSTR className) {
  if (IsIntAtom(className)) return w->cls->atom == (ATOM)(uintptr_t)className;
  return SameName(w->cls->name.c_str(), className);
}

}  // namespace
}  // namespace host

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  host::Locked locked;
  if (host::Fails("FindWindowA")) return nullptr;
  for (HWND hwnd : host::TopLevelInZOrder()) {
    const host::Window* w = host::Find(hwnd);
    // Both names count without regard to case, as on Windows.
    if ((!className || host::ClassIs(w, className)) && (!windowName || host::SameName(w->text.c_str(), windowName)))
      return hwnd;
  }
  return nullptr;
}

BOOL WINAPI EnumWindows(WNDENUMPROC enumProc, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("EnumWindows")) return FALSE;
  if (!enumProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The list is taken first: windows made or destroyed by the callback do
  // not change which ones it sees, but a destroyed one is not handed out.
  for (HWND hwnd : host::TopLevelInZOrder()) {
    if (!host::Find(hwnd)) continue;
    host::Unlocked unlocked;
    if (!enumProc(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}
