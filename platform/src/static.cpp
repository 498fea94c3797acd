// The built-in "STATIC" class: a label whose text is the window text. It
// paints itself by asking its parent for colours (WM_CTLCOLORSTATIC), when
// its update region comes due and at once when its text changes.
#include "internal.h"

namespace host {
namespace {

void AskColours(HWND hwnd, HDC hdc) {
  Window* w = Find(hwnd);
  if (w && w->parent) Send(w->parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)hwnd);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      AskColours(hwnd, BeginPaint(hwnd, &ps));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT result = DefProc(hwnd, msg, wParam, lParam);
      Window* w = Find(hwnd);
      if (w && Visible(w)) {
        HDC hdc = GetDC(hwnd);
        AskColours(hwnd, hdc);
        ReleaseDC(hwnd, hdc);
      }
      return result;
    }
    default:
      return DefProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace host
