// The values of a window that Get/SetWindowLong(Ptr)A read and write: its
// procedure (subclassing), instance, parent or owner, identifier, user data,
// styles and the class's extra bytes; and CallWindowProcA, which subclassing
// hands messages on with. Pointer-sized values need the Ptr forms: the host
// is a 64-bit platform.
#include "internal.h"

#include <string.h>

namespace host {
namespace {

bool PointerSized(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

bool Valid(const Window* w, int index, size_t size) {
  bool known = index == GWL_STYLE || index == GWL_EXSTYLE || index == GWLP_ID || index == GWLP_USERDATA ||
               (PointerSized(index) && size == sizeof(LONG_PTR)) ||
               (index >= 0 && (size_t)index + size <= w->extra.size());
  if (!known) SetLastError(ERROR_INVALID_INDEX);
  return known;
}

LONG_PTR Read(const Window* w, int index, size_t size) {
  switch (index) {
    case GWL_STYLE: return (LONG_PTR)w->style;  // DWORD: no sign extension, as in 64-bit Windows
    case GWL_EXSTYLE: return (LONG_PTR)w->exStyle;
    case GWLP_ID: return (LONG_PTR)w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return (LONG_PTR)w->proc;
    case GWLP_HINSTANCE: return (LONG_PTR)w->instance;
    case GWLP_HWNDPARENT: return (LONG_PTR)(w->parent ? w->parent : w->owner);
    default: {
      if (size == sizeof(LONG)) {
        LONG value;
        memcpy(&value, &w->extra[(size_t)index], sizeof value);
        return value;
      }
      LONG_PTR value;
      memcpy(&value, &w->extra[(size_t)index], sizeof value);
      return value;
    }
  }
}

// A style change is announced before and after, and the program may alter
// the new style in WM_STYLECHANGING. It takes effect in the frame only at
// the next SWP_FRAMECHANGED.
LONG_PTR WriteStyle(HWND hwnd, int index, DWORD value) {
  Window* w = Find(hwnd);
  DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT change = {old, value};
  Send(hwnd, WM_STYLECHANGING, (WPARAM)index, (LPARAM)&change);
  if (!(w = Find(hwnd))) return (LONG_PTR)old;
  if (index == GWL_STYLE) {
    // Top-level windows keep clipping their siblings, as under Wine.
    w->style = change.styleNew | (w->parent ? 0 : WS_CLIPSIBLINGS);
    change.styleNew = w->style;
  } else {
    // WS_EX_TOPMOST is SetWindowPos's to change.
    w->exStyle = (change.styleNew & ~WS_EX_TOPMOST) | (old & WS_EX_TOPMOST);
    change.styleNew = w->exStyle;
  }
  Changed();  // a window shown or hidden this way may need painting
  Send(hwnd, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&change);
  return (LONG_PTR)old;
}

LONG_PTR Write(HWND hwnd, int index, size_t size, LONG_PTR value) {
  Window* w = Find(hwnd);
  LONG_PTR old = Read(w, index, size);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: return WriteStyle(hwnd, index, (DWORD)value);
    case GWLP_ID: w->id = (UINT_PTR)value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_WNDPROC:
      if (value) w->proc = (WNDPROC)value;  // a null procedure is ignored, as under Wine
      break;
    case GWLP_HINSTANCE: w->instance = (HINSTANCE)value; break;
    case GWLP_HWNDPARENT:
      if (w->parent) {
        // On a child Windows moves it under the new parent; the host does not.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->owner = (HWND)value;
      break;
    default:
      if (size == sizeof(LONG)) {
        LONG narrow = (LONG)value;
        memcpy(&w->extra[(size_t)index], &narrow, sizeof narrow);
      } else {
        memcpy(&w->extra[(size_t)index], &value, sizeof value);
      }
  }
  return old;
}

}  // namespace
}  // namespace host

using host::Window;

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  if (host::Fails("GetWindowLongA")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Valid(w, index, sizeof(LONG))) return 0;
  return (LONG)host::Read(w, index, sizeof(LONG));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  if (host::Fails("GetWindowLongPtrA")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Valid(w, index, sizeof(LONG_PTR))) return 0;
  return host::Read(w, index, sizeof(LONG_PTR));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (host::Fails("SetWindowLongA")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Valid(w, index, sizeof(LONG))) return 0;
  return (LONG)host::Write(hwnd, index, sizeof(LONG), value);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  if (host::Fails("SetWindowLongPtrA")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Valid(w, index, sizeof(LONG_PTR))) return 0;
  return host::Write(hwnd, index, sizeof(LONG_PTR), value);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (host::Fails("CallWindowProcA") || !proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}
