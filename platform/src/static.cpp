// The built-in "STATIC" class: a label whose text is the window text. It
// paints itself by asking its parent for colours (WM_CTLCOLORSTATIC), when
// its update region comes due and at once when its text changes. The mouse
// passes through it unless it has SS_NOTIFY; then a click is a command. Its
// procedure comes in both kinds, as Windows': a label made with
// CreateWindowExW keeps its text wide.
#include "internal.h"

namespace host {
namespace {

void AskColours(HWND hwnd, HDC hdc) {
  Window* w = Find(hwnd);
  if (w && w->parent) Send(w->parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)hwnd);
}

LRESULT Label(WNDPROC defaultProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Locked locked;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      AskColours(hwnd, BeginPaint(hwnd, &ps));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT result = defaultProc(hwnd, msg, wParam, lParam);
      Window* w = Find(hwnd);
      if (w && Visible(w)) {
        HDC hdc = GetDC(hwnd);
        AskColours(hwnd, hdc);
        ReleaseDC(hwnd, hdc);
      }
      return result;
    }
    case WM_ERASEBKGND:
      return 1;  // all its drawing is its WM_PAINT's, as under Wine
    case WM_NCHITTEST: {
      // A label lets the mouse through to what is beneath it, unless it notifies.
      Window* w = Find(hwnd);
      return w && (w->style & SS_NOTIFY) ? defaultProc(hwnd, msg, wParam, lParam) : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN: {
      Window* w = Find(hwnd);
      if (w && w->parent && (w->style & SS_NOTIFY))
        Send(w->parent, WM_COMMAND, MAKEWPARAM((WORD)w->id, STN_CLICKED), (LPARAM)hwnd);
      return 0;
    }
    default:
      return defaultProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Label(DefProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StaticProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Label(DefProcW, hwnd, msg, wParam, lParam);
}

}  // namespace host
