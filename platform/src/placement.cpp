// Where windows are and how they are shown: ShowWindow, SetWindowPos and the
// rectangles. Windows have no frame here, so a client area is the whole window.
#include "internal.h"

namespace host {
namespace {

const LONG kScreenWidth = 1024;
const LONG kScreenHeight = 768;
// Where Windows parks a minimized top-level window, and the icon's size.
const RECT kIconic = {-32000, -32000, -32000 + 160, -32000 + 24};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The notifications of a change of placement: WM_MOVE before WM_SIZE, each
// only when it applies.
void Place(HWND hwnd, const RECT& rect, DWORD state) {
  Window* w = Find(hwnd);
  RECT before = w->rect;
  RECT clientBefore = ClientRect(w);
  DWORD stateBefore = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  w->rect = rect;
  w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  RECT clientAfter = ClientRect(w);
  bool moved = rect.left != before.left || rect.top != before.top;
  bool sized = !SameRect(clientBefore, clientAfter) || state != stateBefore;
  if (moved) Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (sized && (w = Find(hwnd))) {
    WPARAM type = (state & WS_MINIMIZE) ? SIZE_MINIMIZED : (state & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(hwnd, WM_SIZE, type, MAKELPARAM(clientAfter.right, clientAfter.bottom));
  }
}

RECT Maximized(const Window* w) {
  if (const Window* parent = Find(w->parent)) return ClientRect(parent);
  return RECT{0, 0, kScreenWidth, kScreenHeight};
}

void Reveal(HWND hwnd, bool announce) {
  Window* w = Find(hwnd);
  if (w->style & WS_VISIBLE) return;
  if (announce) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(hwnd))) return;
  }
  w->style |= WS_VISIBLE;
}

}  // namespace

RECT ClientRect(const Window* w) {
  if (w->style & WS_MINIMIZE) return RECT{0, 0, 0, 0};
  return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

void SendSizeMove(HWND hwnd) {
  Window* w = Find(hwnd);
  DWORD style = w->style;
  RECT client = ClientRect(w);
  WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  RECT rect = w->rect;
  Send(hwnd, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
  if (Find(hwnd)) Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
}

BOOL Show(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if ((w = Find(hwnd))) w->style &= ~WS_VISIBLE;
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      // Minimizing shows the window without WM_SHOWWINDOW.
      Reveal(hwnd, false);
      if (state != WS_MINIMIZE) {
        if (!state) w->restored = w->rect;
        Place(hwnd, w->parent ? RECT{0, 0, 0, 0} : kIconic, WS_MINIMIZE);
      }
      break;
    case SW_SHOWMAXIMIZED:
      Reveal(hwnd, true);
      if (!(w = Find(hwnd))) return wasVisible;
      if (state != WS_MAXIMIZE) {
        if (!state) w->restored = w->rect;
        Place(hwnd, Maximized(w), WS_MAXIMIZE);
      }
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      Reveal(hwnd, true);
      if (!(w = Find(hwnd))) return wasVisible;
      if (state) Place(hwnd, w->restored, 0);
      break;
    case SW_SHOW:
    case SW_SHOWNA:
      Reveal(hwnd, true);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  w = Find(hwnd);
  if (w && w->needSize && (w->style & WS_VISIBLE)) {
    w->needSize = false;
    SendSizeMove(hwnd);
  }
  return wasVisible;
}

}  // namespace host

using host::Window;

BOOL WINAPI ShowWindow(HWND hwnd, int showCommand) {
  if (host::Fails("ShowWindow") || !host::Lookup(hwnd)) return FALSE;
  return host::Show(hwnd, showCommand);
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  (void)insertAfter;  // one window on top of another looks the same here
  if (host::Fails("SetWindowPos")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  bool iconic = (w->style & WS_MINIMIZE) != 0;
  RECT now = iconic ? w->restored : w->rect;
  if (flags & SWP_NOMOVE) {
    x = now.left;
    y = now.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = now.right - now.left;
    cy = now.bottom - now.top;
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  RECT rect = {x, y, x + cx, y + cy};
  if (iconic)
    w->restored = rect;  // takes effect when the window is restored
  else
    host::Place(hwnd, rect, w->style & WS_MAXIMIZE);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  if (host::Fails("GetClientRect")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(rect)) return FALSE;
  *rect = host::ClientRect(w);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  if (host::Fails("GetWindowRect")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(rect)) return FALSE;
  // Screen coordinates: the client origins of the ancestors add up.
  *rect = w->rect;
  for (Window* p = host::Find(w->parent); p; p = host::Find(p->parent)) {
    rect->left += p->rect.left;
    rect->right += p->rect.left;
    rect->top += p->rect.top;
    rect->bottom += p->rect.top;
  }
  return TRUE;
}
