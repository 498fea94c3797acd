// Where windows are and how they are shown: frames, ShowWindow, SetWindowPos,
// activation and focus. The traffic follows Wine's, as measured in the test
// rig: every change of placement goes through WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED, and DefWindowProcA turns the latter into WM_MOVE and
// WM_SIZE.
#include "internal.h"

#include <algorithm>

namespace host {
namespace {

const LONG kScreenWidth = 1024;
const LONG kScreenHeight = 768;
const LONG kCaption = 19;
const LONG kSmallCaption = 16;  // a tool window's
// The smallest a sizable or overlapped window gets (Wine's tracking minimum).
const POINT kMinTrack = {116, 27};
// Where a minimized top-level window goes on a screen without a window
// manager, and the icon's size.
const RECT kIconic = {0, kScreenHeight - 24, 160, kScreenHeight};

// The foreground thread is the one whose active window is on top.
DWORD foreground = 0;
std::vector<HWND> zorder;  // top-level windows, topmost first

// The width of each side of the frame: a thick frame or a dialog frame is 3,
// a thick frame with a border (a caption brings one) 4, a border alone 1; a
// client edge adds 2.
LONG Side(DWORD style, DWORD exStyle) {
  bool thick = (style & WS_THICKFRAME) != 0;
  LONG edge = (exStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
  if (thick || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    return edge + 3 + (thick && (style & WS_BORDER) ? 1 : 0);
  return edge + ((style & WS_BORDER) ? 1 : 0);
}

LONG CaptionOf(DWORD style, DWORD exStyle) {
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
}

bool HasFrame(const Window* w) {
  return Side(w->frameStyle, w->frameExStyle) > 0 || CaptionOf(w->frameStyle, w->frameExStyle) > 0;
}

bool Tracked(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_CHILD | WS_POPUP)); }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool TopLevel(const Window* w) { return !w->parent; }

// Moves a child in its parent's z-order; false when it stays where it was.
bool Restack(Window* w, HWND insertAfter) {
  Window* parent = Find(w->parent);
  if (!parent) return false;
  std::vector<HWND>& siblings = parent->zorder;
  std::vector<HWND> was = siblings;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w->hwnd), siblings.end());
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(w->hwnd);
  } else {
    auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
    // HWND_TOP and the topmost forms put a child on top of its siblings.
    siblings.insert(at == siblings.end() ? siblings.begin() : at + 1, w->hwnd);
  }
  return siblings != was;
}

WPARAM SizeType(DWORD style) {
  return (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

bool Iconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

void Raise(HWND hwnd) {
  zorder.erase(std::remove(zorder.begin(), zorder.end(), hwnd), zorder.end());
  zorder.insert(zorder.begin(), hwnd);
}

// The thread's own top-level windows hear that it gained or lost activation.
void TellApp(BOOL activated) {
  std::vector<HWND> all = zorder;
  for (HWND hwnd : all)
    if (Window* w = Find(hwnd); w && Mine(w)) Send(hwnd, WM_ACTIVATEAPP, activated, 0);
}

// Makes `hwnd`, a window of the calling thread, its active window (none:
// the thread loses activation), with the notifications in Wine's order.
void Activate(HWND hwnd) {
  HWND old = Active();
  if (old == hwnd) return;
  Active() = hwnd;
  if (Find(old)) {
    Send(old, WM_NCACTIVATE, FALSE, (LPARAM)hwnd);
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, Iconic(old)), (LPARAM)hwnd);
  }
  if (!hwnd) {
    TellApp(FALSE);
    SetFocusTo(nullptr);
    return;
  }
  Raise(hwnd);
  if (!old) TellApp(TRUE);
  Send(hwnd, WM_NCACTIVATE, TRUE, (LPARAM)old);
  Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, Iconic(hwnd)), (LPARAM)old);
  // DefWindowProcA focuses a window it activates, unless it is minimized.
  if (Active() == hwnd && Iconic(hwnd)) SetFocusTo(hwnd);
}

// What another thread is told to do: the window may be gone by its turn.
void ActivateIfThere(HWND hwnd) {
  if (!hwnd || Find(hwnd)) Activate(hwnd);
}

// Activation of another thread's window, as under Wine: the thread that had
// the foreground loses its activation, and the window's own thread
// activates it, each on its own thread, told without waiting for it.
void SetForeground(HWND hwnd) {
  Window* w = Find(hwnd);
  Thread* owner = w ? w->owner : Me();
  Thread* before = ThreadById(foreground);
  foreground = hwnd ? owner->id : 0;
  if (before && before != owner) RunOn(before, ActivateIfThere, nullptr);
  RunOn(owner, ActivateIfThere, hwnd);
}

// The active window went away: the next visible one below it takes over.
void ActivateNext(HWND leaving) {
  if (Active() != leaving) return;
  for (HWND hwnd : zorder) {
    Window* w = Find(hwnd);
    if (hwnd != leaving && w && !w->destroying && (w->style & WS_VISIBLE)) return SetForeground(hwnd);
  }
  SetForeground(nullptr);
}

// A top-level window erases at once what a change of placement uncovered
// and leaves it in the update region; children there get painted later,
// frame and background included.
void Expose(HWND hwnd, const Region& area) {
  Window* w = Find(hwnd);
  if (!w || area.empty() || !Visible(w) || (w->style & WS_MINIMIZE)) return;
  Erase(hwnd);
  if ((w = Find(hwnd))) InvalidateTree(w, area, false, false);
}

// SetWindowPos's work; `state` (WS_MINIMIZE, WS_MAXIMIZE or 0) replaces the
// window's own when `changeState` is set. The painting follows Wine's: a
// top-level window erases what it uncovered at once, a child leaves its own
// part to its WM_PAINT, and the parent erases at once what a child uncovered,
// except after a plain move, whose part it erases when it paints.
void Move(HWND hwnd, RECT to, UINT flags, HWND insertAfter = nullptr, bool changeState = false, DWORD state = 0) {
  Window* w = Find(hwnd);
  WINDOWPOS pos = {hwnd, insertAfter, (int)to.left, (int)to.top, (int)(to.right - to.left), (int)(to.bottom - to.top),
                   flags};
  Send(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
  if (!(w = Find(hwnd))) return;
  flags = pos.flags;
  RECT before = w->rect;
  RECT after = before;
  if (!(flags & SWP_NOMOVE)) after = RECT{pos.x, pos.y, pos.x + (before.right - before.left), pos.y + (before.bottom - before.top)};
  if (!(flags & SWP_NOSIZE)) {
    after.right = after.left + std::max(pos.cx, 0);
    after.bottom = after.top + std::max(pos.cy, 0);
  }
  bool visible = (w->style & WS_VISIBLE) != 0;
  bool show = (flags & SWP_SHOWWINDOW) && !visible;
  bool hide = (flags & SWP_HIDEWINDOW) && visible;
  DWORD stateBefore = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  bool restyled = changeState && state != stateBefore;
  bool reframed = (flags & SWP_FRAMECHANGED) && !changeState;
  bool moved = after.left != before.left || after.top != before.top;
  bool sized = after.right - after.left != before.right - before.left || after.bottom - after.top != before.bottom - before.top;
  bool redraw = !(flags & SWP_NOREDRAW);
  bool child = !TopLevel(w);
  HWND parent = w->parent;

  RECT clientBefore = ClientRect(w);
  POINT originBefore = ClientOrigin(w);
  if (sized || restyled || reframed) {
    NCCALCSIZE_PARAMS params = {{after, before, clientBefore}, &pos};
    Send(hwnd, WM_NCCALCSIZE, TRUE, (LPARAM)&params);
    if (!(w = Find(hwnd))) return;
  }
  bool restacked = child && !(flags & SWP_NOZORDER) && Restack(w, pos.hwndInsertAfter);
  bool changed = moved || sized || show || hide || restyled || reframed || restacked;
  w->rect = after;
  if (changeState) w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  if (show) w->style |= WS_VISIBLE;
  if (hide) w->style &= ~WS_VISIBLE;
  if (sized || restyled || reframed) {
    w->frameStyle = w->style;
    w->frameExStyle = w->exStyle;
  }
  RECT clientAfter = ClientRect(w);
  POINT originAfter = ClientOrigin(w);

  // Activation comes whether or not anything else changed.
  if (!(flags & SWP_NOACTIVATE) && !hide) {
    if (TopLevel(w))
      SetForeground(hwnd);
    else
      Send(hwnd, WM_CHILDACTIVATE, 0, 0);
    if (!(w = Find(hwnd))) return;
  }
  bool plainMove = moved && !sized && !restacked && !show && !hide;
  if (redraw && changed) {
    if (Visible(w) && !hide) {
      if (!child || show || restyled) {
        if (show || restyled || reframed || (sized && HasFrame(w))) {
          Send(hwnd, WM_NCPAINT, 1, 0);
          if (!(w = Find(hwnd))) return;
        }
        // Wine keeps what was drawn: only the newly uncovered part is painted.
        Expose(hwnd, show ? Region{clientAfter} : Difference(clientAfter, clientBefore));
      } else {
        InvalidateTree(w, Difference(clientAfter, clientBefore), true, true);
        if ((sized && HasFrame(w)) || reframed) InvalidateFrame(w);
      }
      if (!(w = Find(hwnd))) return;
    }
    // The parent paints what the child no longer covers.
    Window* p = Find(parent);
    if (p && !plainMove && (hide || moved || sized))
      InvalidateTree(p, hide ? Region{before} : Difference(before, after), true, false, hwnd);
  }
  // Any placing of a child, even one that changes or draws nothing, erases
  // what its parent has waiting to be erased.
  if (child) {
    EraseNow(parent);
    Window* p = Find(parent);
    if (p && redraw && plainMove && Visible(p)) InvalidateTree(p, Difference(before, after), true, false, hwnd);
  }
  if (!changed || !(w = Find(hwnd))) return;

  WINDOWPOS done = {hwnd, pos.hwndInsertAfter, (int)after.left, (int)after.top, (int)(after.right - after.left),
                    (int)(after.bottom - after.top), flags};
  if (originAfter.x == originBefore.x && originAfter.y == originBefore.y) done.flags |= kNoClientMove;
  if (SameRect(clientAfter, clientBefore) && !restyled) done.flags |= kNoClientSize;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
  if (hide) ActivateNext(hwnd);
}

// Showing a window: WM_SHOWWINDOW, then the placement that makes it visible.
void Reveal(HWND hwnd, UINT flags) {
  Window* w = Find(hwnd);
  if (w->style & WS_VISIBLE) return;
  Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (!(w = Find(hwnd))) return;
  // A child of a hidden window only takes the style; it is placed when its
  // parent is shown.
  if (!TopLevel(w) && !Visible(Find(w->parent))) {
    w->style |= WS_VISIBLE;
    return;
  }
  Move(hwnd, w->rect, flags | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
}

const UINT kStateFlags = SWP_FRAMECHANGED | SWP_NOCOPYBITS | kStateChanged;

void Maximize(HWND hwnd, UINT quiet) {
  Window* w = Find(hwnd);
  bool visible = (w->style & WS_VISIBLE) != 0;
  DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  if (state == WS_MAXIMIZE && visible) return;
  MINMAXINFO info = {};
  FillMinMaxInfo(w, &info);
  Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
  if (!(w = Find(hwnd))) return;
  if (!state) w->restored = w->rect;
  RECT to = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
             info.ptMaxPosition.y + info.ptMaxSize.y};
  Move(hwnd, to, kStateFlags | (visible ? 0 : SWP_SHOWWINDOW) | quiet, nullptr, true, WS_MAXIMIZE);
}

}  // namespace

bool Visible(const Window* w) {
  for (; w; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

RECT ClientRect(const Window* w) {
  if (w->style & WS_MINIMIZE) return RECT{0, 0, 0, 0};
  RECT r = w->rect;
  FrameToClient(w->frameStyle, w->frameExStyle, &r);
  return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

POINT ClientOrigin(const Window* w) {
  if (w->style & WS_MINIMIZE) return POINT{w->rect.left, w->rect.top};
  RECT r = w->rect;
  FrameToClient(w->frameStyle, w->frameExStyle, &r);
  return POINT{r.left, r.top};
}

POINT ScreenOrigin(const Window* w) {
  POINT origin = ClientOrigin(w);
  for (const Window* p = Find(w->parent); p; p = Find(p->parent)) {
    POINT o = ClientOrigin(p);
    origin.x += o.x;
    origin.y += o.y;
  }
  return origin;
}

RECT ScreenRect(const Window* w) {
  RECT r = w->rect;
  if (const Window* parent = Find(w->parent)) {
    POINT origin = ScreenOrigin(parent);
    r = RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  }
  return r;
}

// Wine's codes: a sizing frame is sides and corners 22 pixels long, any
// other frame is border; the caption's last line belongs to no part; with a
// system menu the caption has its icon at the left and its buttons at the
// right (close, and maximize and minimize when either box is asked for),
// each a caption high less one.
LRESULT HitTest(const Window* w, POINT p) {
  RECT r = ScreenRect(w);
  auto inside = [&p](const RECT& a) { return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom; };
  if (!inside(r)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTSYSMENU;
  DWORD style = w->frameStyle;
  LONG side = Side(style, w->frameExStyle);
  RECT inner = {r.left + side, r.top + side, r.right - side, r.bottom - side};
  if (!inside(inner)) {
    if (!(style & WS_THICKFRAME)) return HTBORDER;
    const LONG kCorner = 22;
    bool left = p.x < r.left + kCorner, right = p.x >= r.right - kCorner;
    bool top = p.y < r.top + kCorner, bottom = p.y >= r.bottom - kCorner;
    if (p.y < inner.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= inner.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < inner.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  LONG caption = CaptionOf(style, w->frameExStyle);
  if (p.y >= inner.top + caption) return HTCLIENT;
  if (p.y == inner.top + caption - 1) return HTNOWHERE;
  if (style & WS_SYSMENU) {
    LONG button = caption - 1;
    if (p.x < inner.left + button) return HTSYSMENU;
    if (p.x >= inner.right - button) return HTCLOSE;
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
      if (p.x >= inner.right - 2 * button) return HTMAXBUTTON;
      if (p.x >= inner.right - 3 * button) return HTMINBUTTON;
    }
  }
  return HTCAPTION;
}

DWORD EdgeFor(DWORD style, DWORD exStyle) {
  return (style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME) ? WS_EX_WINDOWEDGE : 0;
}

void FrameToClient(DWORD style, DWORD exStyle, RECT* r) {
  LONG side = Side(style, exStyle);
  r->left += side;
  r->top += side + CaptionOf(style, exStyle);
  r->right = std::max(r->left, r->right - side);
  r->bottom = std::max(r->top, r->bottom - side);
}

void FillMinMaxInfo(const Window* w, MINMAXINFO* info) {
  LONG side = Side(w->style, w->exStyle);
  RECT area = {0, 0, kScreenWidth, kScreenHeight};
  if (const Window* parent = Find(w->parent)) area = ClientRect(parent);
  info->ptMaxSize = POINT{area.right + 2 * side, area.bottom + 2 * side};
  info->ptMaxPosition = POINT{-side, -side};
  info->ptMinTrackSize = Tracked(w->style) ? kMinTrack : POINT{2 * side, 2 * side};
  info->ptMaxTrackSize = POINT{kScreenWidth + 2 * side + 12, kScreenHeight + 2 * side + 12};
}

void ClampTracking(HWND hwnd, WINDOWPOS* pos) {
  Window* w = Find(hwnd);
  if (!w || (pos->flags & SWP_NOSIZE) || !Tracked(w->style)) return;
  MINMAXINFO info = {};
  FillMinMaxInfo(w, &info);
  Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
  // Minimizing and maximizing place the window themselves.
  if (!Find(hwnd) || (pos->flags & kStateChanged)) return;
  pos->cx = std::max(pos->cx, (int)info.ptMinTrackSize.x);
  pos->cy = std::max(pos->cy, (int)info.ptMinTrackSize.y);
}

void SendMoveSize(HWND hwnd, const WINDOWPOS* pos) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (!(pos->flags & kNoClientMove)) {
    POINT origin = ClientOrigin(w);
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (!(pos->flags & kNoClientSize) && (w = Find(hwnd))) {
    RECT client = ClientRect(w);
    Send(hwnd, WM_SIZE, SizeType(w->style), MAKELPARAM(client.right, client.bottom));
  }
}

void SendSizeMove(HWND hwnd) {
  Window* w = Find(hwnd);
  RECT client = ClientRect(w);
  POINT origin = ClientOrigin(w);
  Send(hwnd, WM_SIZE, SizeType(w->style), MAKELPARAM(client.right, client.bottom));
  if (Find(hwnd)) Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

HWND& Active() { return Me()->active; }

HWND& Focus() { return Me()->focus; }

Thread* ForegroundThread() { return ThreadById(foreground); }

void SetFocusTo(HWND hwnd) {
  HWND old = Focus();
  if (old == hwnd) return;
  Focus() = hwnd;
  if (Find(old)) Send(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
  if (hwnd && Focus() == hwnd) Send(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
}

void Link(HWND hwnd) { zorder.insert(zorder.begin(), hwnd); }

void Hide(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w && (w->style & WS_VISIBLE))
    Move(hwnd, w->rect, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ActivateNext(hwnd);
}

void Unlink(HWND hwnd) {
  Thread* owner = Find(hwnd)->owner;
  if (owner->active == hwnd) owner->active = nullptr;
  if (owner->focus == hwnd) owner->focus = nullptr;
  zorder.erase(std::remove(zorder.begin(), zorder.end(), hwnd), zorder.end());
}

std::vector<HWND> ZOrder() { return zorder; }

void ResetPlacement() {
  for (Thread* t : AllThreads()) t->active = t->focus = nullptr;
  foreground = 0;
  zorder.clear();
}

BOOL Show(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  // Children are shown without activation or a change of stacking.
  UINT quiet = TopLevel(w) ? 0 : SWP_NOACTIVATE | SWP_NOZORDER;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (Find(hwnd)) Move(hwnd, w->rect, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      // Minimizing shows the window without WM_SHOWWINDOW.
      if (state == WS_MINIMIZE && wasVisible) break;
      if (Focus() && Focus() == hwnd) SetFocusTo(nullptr);
      if (!(w = Find(hwnd))) return wasVisible;
      if (!state) w->restored = w->rect;
      w->restoreMaximized = state == WS_MAXIMIZE;
      UINT flags = kStateFlags | SWP_SHOWWINDOW | quiet;
      if (command != SW_SHOWMINIMIZED) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      Move(hwnd, w->parent ? RECT{0, 0, 0, 0} : kIconic, flags, nullptr, true, WS_MINIMIZE);
      break;
    }
    case SW_SHOWMAXIMIZED:
      Maximize(hwnd, quiet);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (state == WS_MINIMIZE && w->restoreMaximized) {
        w->restoreMaximized = false;
        Maximize(hwnd, quiet);
      } else if (state) {
        bool wasIconic = state == WS_MINIMIZE;
        if (wasIconic && !Send(hwnd, WM_QUERYOPEN, 0, 0)) return wasVisible;
        if (!(w = Find(hwnd))) return wasVisible;
        UINT noActivate = command == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE : 0;
        Move(hwnd, w->restored, kStateFlags | (wasVisible ? 0 : SWP_SHOWWINDOW) | noActivate | quiet, nullptr, true, 0);
        // A window restored from an icon while active gets its focus back and
        // hears of its activation again.
        if (wasIconic && Active() == hwnd) {
          SetFocusTo(hwnd);
          if (Find(hwnd)) Send(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        }
      } else {
        Reveal(hwnd, (command == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE | SWP_NOZORDER : 0) | quiet);
      }
      break;
    case SW_SHOW:
    case SW_SHOWNA:
      Reveal(hwnd, (command == SW_SHOWNA ? SWP_NOACTIVATE | SWP_NOZORDER : 0) | quiet);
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
  host::Locked locked;
  if (host::Fails("ShowWindow") || !host::Lookup(hwnd)) return FALSE;
  return host::Show(hwnd, showCommand);
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  host::Locked locked;
  if (host::Fails("SetWindowPos")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  if (w->style & WS_MINIMIZE) {
    // Takes effect when the window is restored.
    RECT& r = w->restored;
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + std::max(cx, 0), r.top + std::max(cy, 0)};
    return TRUE;
  }
  host::Move(hwnd, RECT{x, y, x + cx, y + cy}, flags & ~(host::kNoClientSize | host::kNoClientMove | host::kStateChanged),
             insertAfter);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  host::Locked locked;
  if (host::Fails("GetClientRect")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(rect)) return FALSE;
  *rect = host::ClientRect(w);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  host::Locked locked;
  if (host::Fails("GetWindowRect")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(rect)) return FALSE;
  *rect = host::ScreenRect(w);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  host::Locked locked;
  if (host::Fails("MoveWindow") || !host::Lookup(hwnd)) return FALSE;
  host::SkipNextCheck();
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
  host::Locked locked;
  if (host::Fails("ClientToScreen")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(point)) return FALSE;
  POINT origin = host::ScreenOrigin(w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
  host::Locked locked;
  if (host::Fails("ScreenToClient")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(point)) return FALSE;
  POINT origin = host::ScreenOrigin(w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

HWND WINAPI SetFocus(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("SetFocus")) return nullptr;
  HWND old = host::Focus();
  if (!hwnd) {
    host::SetFocusTo(nullptr);
    return old;
  }
  Window* w = host::Lookup(hwnd);
  if (!w) return nullptr;
  if (hwnd == old) return old;
  // Only a window of the calling thread takes its focus, as under Wine.
  if (!host::Mine(w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Focusing a window activates its top-level window first, shown or not.
  Window* top = w;
  while (top->parent) top = host::Find(top->parent);
  if (host::Active() != top->hwnd) {
    host::Activate(top->hwnd);
    if (!host::Find(hwnd)) return nullptr;
  }
  host::SetFocusTo(hwnd);
  return old;
}

HWND WINAPI GetFocus(void) {
  host::Locked locked;
  if (host::Fails("GetFocus")) return nullptr;
  return host::Focus();
}

HWND WINAPI GetActiveWindow(void) {
  host::Locked locked;
  if (host::Fails("GetActiveWindow")) return nullptr;
  return host::Active();
}

// Wine's answers in the test rig (1024 x 768, no window manager), index by
// index; 0 for any other index, the last error untouched.
int WINAPI GetSystemMetrics(int index) {
  static const int kMetrics[] = {
      1024, 768, 17,  17,  19,   1,   1,    3,    3,    17, 17, 32, 32, 32, 32, 19, 1024, 779, 0,  1,
      17,   17,  0,   0,   0,    0,   0,    0,    116,  27, 18, 18, 4,  4,  116, 27, 4,    4,   75, 75,
      0,    0,   0,   3,   0,    2,   2,    160,  24,   16, 16, 16, 15, 15, 18,  18, 8,    160, 24, 1036,
      780,  1032, 806, 3,  0,    0,   0,    0,    4,    4,  0,  13, 13, 0,  0,   1,  0,    0,   1024, 768,
      1,    1,   0,   1,   1,    0,   0,    0,    0,    0,  90, 0,  0,  0,  0,   0,  0,    0,   0,  0,
      0};
  if (host::Fails("GetSystemMetrics")) return 0;
  if (index < 0 || index >= (int)(sizeof kMetrics / sizeof kMetrics[0])) return 0;
  return kMetrics[index];
}
