// The built-in "STATIC" class: a label whose text is the window text. It
// paints itself by asking its parent for colours (WM_CTLCOLORSTATIC), when
// its update region comes due and at once when its text changes. The mouse
// passes through it unless it has SS_NOTIFY; then a click is a command.
#include "internal.h"

namespace host {
namespace {

void AskColours(HWND hwnd, HDC hdc) {
  Window* w = Find(hwnd);
  if (w && w->parent) Send(w->parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)hwnd);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
    case WM_NCHITTEST: {
      // A label lets the mouse through to what is beneath it, unless it notifies.
      Window* w = Find(hwnd);
      return w && (w->style & SS_NOTIFY) ? DefProc(hwnd, msg, wParam, lParam) : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN: {
      Window* w = Find(hwnd);
      if (w && w->parent && (w->style & SS_NOTIFY))
        Send(w->parent, WM_COMMAND, MAKEWPARAM((WORD)w->id, STN_CLICKED), (LPARAM)hwnd);
      return 0;
    }
    default:
      return DefProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace host
