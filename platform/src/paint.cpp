// Painting: each window's update region, from which GetMessageA makes
// WM_PAINT; BeginPaint/EndPaint, which validate it; device contexts; and the
// drawing calls, which draw nothing and are recorded per window for the test
// controls to inspect.
#include "internal.h"

#include <string.h>

#include <algorithm>
#include <map>

namespace host {
namespace {

// The system font's line height under Wine, for what DrawTextA returns.
const int kLineHeight = 16;

// Device contexts in use, each with the window it draws on.
std::map<uintptr_t, HWND> dcs;
uintptr_t lastDc = 0x40000;

HDC OpenDc(HWND hwnd) {
  lastDc += 4;
  dcs[lastDc] = hwnd;
  return (HDC)lastDc;
}

// False, with an error, for a device context that is not in use.
bool Known(HDC hdc) {
  if (dcs.count((uintptr_t)hdc)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Kept with the window the device context draws on (none for the screen).
void Record(HDC hdc, Drawing drawing) {
  if (Window* w = Find(dcs[(uintptr_t)hdc])) w->drawings.push_back(std::move(drawing));
}

}  // namespace

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

void Invalidate(Window* w, const RECT& rect, bool erase, bool frame) {
  RECT r = Intersection(rect, ClientRect(w));
  if (Empty(r)) return;
  w->update = w->hasUpdate ? Union(w->update, r) : r;
  w->hasUpdate = true;
  w->erasePending = w->erasePending || erase;
  w->framePending = w->framePending || frame;
  Changed(w->owner);
}

namespace {

// Without WS_CLIPCHILDREN (which the host does not honour) a window's
// invalid area takes in the children over it, frame and background, as
// under Wine.
void InvalidateChildren(Window* w, const Region& area, HWND skip) {
  for (HWND child : w->zorder) {
    Window* c = Find(child);
    if (child == skip || !c || !(c->style & WS_VISIBLE) || (c->style & WS_MINIMIZE)) continue;
    POINT origin = ClientOrigin(c);
    Region inside;
    for (const RECT& piece : area) {
      RECT part = Intersection(piece, c->rect);
      if (!Empty(part))
        inside.push_back(RECT{part.left - origin.x, part.top - origin.y, part.right - origin.x, part.bottom - origin.y});
    }
    if (inside.empty()) continue;
    for (const RECT& part : inside) Invalidate(c, part, true, true);
    if (!c->hasUpdate) InvalidateFrame(c);
    InvalidateChildren(c, inside, nullptr);
  }
}

}  // namespace

Region Difference(const RECT& a, const RECT& b) {
  if (Empty(Intersection(a, b))) return Region{a};
  LONG top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  // The bands above and below `b`, then the parts beside it between them.
  Region pieces = {RECT{a.left, a.top, a.right, top}, RECT{a.left, bottom, a.right, a.bottom},
                   RECT{a.left, top, std::min(a.right, b.left), bottom},
                   RECT{std::max(a.left, b.right), top, a.right, bottom}};
  Region left;
  for (const RECT& piece : pieces)
    if (!Empty(piece)) left.push_back(piece);
  return left;
}

void InvalidateTree(Window* w, const Region& area, bool erase, bool frame, HWND skip) {
  for (const RECT& piece : area) Invalidate(w, piece, erase, frame);
  InvalidateChildren(w, area, skip);
}

void InvalidateFrame(Window* w) {
  if (!w->hasUpdate) w->update = RECT{0, 0, 0, 0};
  w->hasUpdate = w->framePending = true;
  Changed(w->owner);
}

void EraseNow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->erasePending || !Visible(w)) return;
  w->erasePending = false;
  Erase(hwnd);
}

namespace {

// Only the calling thread's windows, and of those the filter's.
HWND FirstToPaint(Window* w, HWND filter) {
  if (w->destroying || !(w->style & WS_VISIBLE)) return nullptr;
  if (w->hasUpdate && Mine(w) && InFilter(w->hwnd, filter)) return w->hwnd;
  for (HWND child : w->zorder)
    if (HWND found = FirstToPaint(Find(child), filter)) return found;
  return nullptr;
}

// UpdateWindow: the window, then each of its children in z-order, and theirs.
void PaintTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying || !Visible(w)) return;
  if (w->hasUpdate) Send(hwnd, WM_PAINT, 0, 0);
  if (!(w = Find(hwnd))) return;
  std::vector<HWND> children = w->zorder;
  for (HWND child : children) PaintTree(child);
}

}  // namespace

// Top-level windows in the order they were made, each before its children.
HWND NextToPaint(HWND filter) {
  for (Window* w : AllWindows())
    if (!w->parent)
      if (HWND found = FirstToPaint(w, filter)) return found;
  return nullptr;
}

LRESULT Erase(HWND hwnd) {
  HDC hdc = OpenDc(hwnd);
  LRESULT erased = Send(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
  dcs.erase((uintptr_t)hdc);
  return erased;
}

LRESULT DefaultPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

void ResetPaint() { dcs.clear(); }

}  // namespace host

using host::Window;

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  host::Locked locked;
  if (host::Fails("InvalidateRect")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  // A hidden window keeps no update region: showing it paints it all anyway.
  if (host::Visible(w)) host::InvalidateTree(w, {rect ? *rect : host::ClientRect(w)}, erase != FALSE, false);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("UpdateWindow")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  host::PaintTree(hwnd);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  host::Locked locked;
  if (host::Fails("BeginPaint")) return nullptr;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(paint)) return nullptr;
  memset(paint, 0, sizeof *paint);
  if (w->framePending) {
    w->framePending = false;
    host::Send(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = host::Lookup(hwnd))) return nullptr;
  }
  if (w->erasePending) {
    w->erasePending = false;
    paint->fErase = !host::Erase(hwnd);
    if (!(w = host::Lookup(hwnd))) return nullptr;
  }
  if (w->hasUpdate) paint->rcPaint = w->update;
  w->hasUpdate = false;
  w->update = RECT{0, 0, 0, 0};
  paint->hdc = host::OpenDc(hwnd);
  return paint->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  host::Locked locked;
  (void)hwnd;
  if (host::Fails("EndPaint") || !host::Given(paint)) return FALSE;
  host::dcs.erase((uintptr_t)paint->hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("GetDC")) return nullptr;
  if (!hwnd) return host::OpenDc(nullptr);  // the screen: what is drawn there is kept nowhere
  if (!host::Lookup(hwnd)) return nullptr;
  return host::OpenDc(hwnd);
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
  host::Locked locked;
  (void)hwnd;
  if (host::Fails("ReleaseDC")) return 0;
  return host::dcs.erase((uintptr_t)hdc) ? 1 : 0;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  host::Locked locked;
  if (host::Fails("TextOutA")) return FALSE;
  if (!host::Known(hdc)) return 0;
  if (length < 0 || (!text && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::Record(hdc, {"TextOutA", std::string(text ? text : "", (size_t)length), RECT{x, y, x, y}, 0, nullptr});
  return TRUE;
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  host::Locked locked;
  if (host::Fails("DrawTextA")) return 0;
  if (!host::Known(hdc)) return 0;
  if (!host::Given(rect) || (!text && length != 0)) return 0;
  std::string s = length < 0 ? std::string(text) : std::string(text ? text : "", (size_t)length);
  // No fonts here: every line is one line high, and no line is broken.
  int lines = (format & DT_SINGLELINE) ? 1 : 1 + (int)std::count(s.begin(), s.end(), '\n');
  int height = lines * host::kLineHeight;
  if (format & DT_CALCRECT) {
    rect->bottom = rect->top + height;
    return height;
  }
  host::Record(hdc, {"DrawTextA", s, *rect, format, nullptr});
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) return (rect->bottom - rect->top - height) / 2 + height;
  if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) return rect->bottom - rect->top;
  return height;
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  host::Locked locked;
  if (host::Fails("FillRect")) return 0;
  if (!host::Known(hdc)) return 0;
  if (!host::Given(rect)) return 0;
  host::Record(hdc, {"FillRect", "", *rect, 0, brush});
  return 1;
}
