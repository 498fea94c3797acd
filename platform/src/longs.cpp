// The values of a window that Get/SetWindowLong(Ptr)A and W read and write:
// its procedure (subclassing), instance, parent or owner, identifier, user
// data, styles and the class's extra bytes; and CallWindowProcA and W, which
// subclassing hands messages on with. Pointer-sized values need the Ptr
// forms: the host is a 64-bit platform.
#include "internal.h"

#include <string.h>

namespace host {
namespace {

// What GetWindowLongPtr gives out for a procedure of the other kind, as
// Windows does: a handle that only CallWindowProc knows, which converts
// between the kinds. Wine's handles, measured, are 0xFFFF0000 up; those here
// too. Never freed: a program may keep one past its window.
struct Handed {
  WNDPROC proc;
  bool unicode;
};
std::vector<Handed> handed;
const uintptr_t kFirstHandle = 0xFFFF0000;

WNDPROC HandleFor(WNDPROC proc, bool unicode) {
  size_t i = 0;
  while (i < handed.size() && (handed[i].proc != proc || handed[i].unicode != unicode)) ++i;
  if (i == handed.size()) handed.push_back(Handed{proc, unicode});
  return (WNDPROC)(kFirstHandle + i);
}

// A handle becomes the procedure it stands for, and its kind.
void Resolve(WNDPROC* proc, bool* unicode) {
  uintptr_t value = (uintptr_t)*proc;
  if (value < kFirstHandle || value - kFirstHandle >= handed.size()) return;
  const Handed& h = handed[value - kFirstHandle];
  *proc = h.proc;
  *unicode = h.unicode;
}

// The procedure as the A (unicode false) or W call reads it.
WNDPROC ProcAs(const Window* w, bool unicode) {
  WNDPROC face = Face(w->proc, unicode);
  if (face != w->proc || !w->proc || w->unicode == unicode) return face;
  return HandleFor(w->proc, w->unicode);
}

// Set through the A or W call, a procedure makes the window of that kind;
// a handle, of its procedure's.
void SetProc(Window* w, WNDPROC proc, bool unicode) {
  if (!proc) return;  // a null procedure is ignored, as under Wine
  bool kind = unicode;
  Resolve(&proc, &kind);
  w->proc = Face(proc, kind);
  w->unicode = kind;
}

bool PointerSized(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

bool Valid(const Window* w, int index, size_t size) {
  bool known = index == GWL_STYLE || index == GWL_EXSTYLE || index == GWLP_ID || index == GWLP_USERDATA ||
               (PointerSized(index) && size == sizeof(LONG_PTR)) ||
               (index >= 0 && (size_t)index + size <= w->extra.size());
  if (!known) SetLastError(ERROR_INVALID_INDEX);
  return known;
}

LONG_PTR Read(const Window* w, int index, size_t size, bool unicode) {
  switch (index) {
    case GWL_STYLE: return (LONG_PTR)w->style;  // DWORD: no sign extension, as in 64-bit Windows
    case GWL_EXSTYLE: return (LONG_PTR)w->exStyle;
    case GWLP_ID: return (LONG_PTR)w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return (LONG_PTR)ProcAs(w, unicode);
    case GWLP_HINSTANCE: return (LONG_PTR)w->instance;
    case GWLP_HWNDPARENT: return (LONG_PTR)(w->parent ? w->parent : w->ownerWindow);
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
  Changed(w->owner);  // a window shown or hidden this way may need painting
  Send(hwnd, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&change);
  return (LONG_PTR)old;
}

LONG_PTR Write(HWND hwnd, int index, size_t size, LONG_PTR value, bool unicode) {
  Window* w = Find(hwnd);
  LONG_PTR old = Read(w, index, size, unicode);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: return WriteStyle(hwnd, index, (DWORD)value);
    case GWLP_ID: w->id = (UINT_PTR)value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_WNDPROC: SetProc(w, (WNDPROC)value, unicode); break;
    case GWLP_HINSTANCE: w->instance = (HINSTANCE)value; break;
    case GWLP_HWNDPARENT:
      if (w->parent) {
        // On a child Windows moves it under the new parent; the host does not.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->ownerWindow = (HWND)value;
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

// The four readers and the four writers differ in the size and the kind.
LONG_PTR Get(const char* function, HWND hwnd, int index, size_t size, bool unicode) {
  Locked locked;
  if (Fails(function)) return 0;
  Window* w = Lookup(hwnd);
  if (!w || !Valid(w, index, size)) return 0;
  return Read(w, index, size, unicode);
}

LONG_PTR Set(const char* function, HWND hwnd, int index, size_t size, LONG_PTR value, bool unicode) {
  Locked locked;
  if (Fails(function)) return 0;
  Window* w = Lookup(hwnd);
  if (!w || !Valid(w, index, size)) return 0;
  return Write(hwnd, index, size, value, unicode);
}

// A procedure is called as it is, in the caller's kind; a handle's
// procedure gets the message converted to its own.
LRESULT CallProc(const char* function, WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                 bool unicode) {
  bool kind = unicode;
  {
    Locked locked;
    if (Fails(function) || !proc) return 0;
    Resolve(&proc, &kind);
  }
  Unlocked unlocked;  // for a caller inside the layer
  return CallConverted(proc, kind, hwnd, msg, wParam, lParam, unicode);
}

}  // namespace
}  // namespace host

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  return (LONG)host::Get("GetWindowLongA", hwnd, index, sizeof(LONG), false);
}

LONG WINAPI GetWindowLongW(HWND hwnd, int index) {
  return (LONG)host::Get("GetWindowLongW", hwnd, index, sizeof(LONG), true);
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  return host::Get("GetWindowLongPtrA", hwnd, index, sizeof(LONG_PTR), false);
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index) {
  return host::Get("GetWindowLongPtrW", hwnd, index, sizeof(LONG_PTR), true);
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  return (LONG)host::Set("SetWindowLongA", hwnd, index, sizeof(LONG), value, false);
}

LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value) {
  return (LONG)host::Set("SetWindowLongW", hwnd, index, sizeof(LONG), value, true);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return host::Set("SetWindowLongPtrA", hwnd, index, sizeof(LONG_PTR), value, false);
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return host::Set("SetWindowLongPtrW", hwnd, index, sizeof(LONG_PTR), value, true);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return host::CallProc("CallWindowProcA", proc, hwnd, msg, wParam, lParam, false);
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return host::CallProc("CallWindowProcW", proc, hwnd, msg, wParam, lParam, true);
}
