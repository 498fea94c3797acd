// The keyboard and the mouse: the test controls press keys and move the
// pointer, and the layer queues the input messages Windows would make of
// them, with a US keyboard layout, for the thread of the window they go to:
// keys for the foreground thread's focus, the mouse for the window under the
// pointer. GetMessageA takes them after posted messages; a mouse message is
// asked about first (WM_NCHITTEST, WM_SETCURSOR) as under Wine, and goes on
// to another thread's queue when the window there now is that thread's.
// TranslateMessage makes characters of key messages. GetKeyState gives the
// keys as of the input message the thread handles, GetAsyncKeyState the
// keyboard's now.
#include "internal.h"

#include <hostctl.h>

#include <string.h>

namespace host {
namespace {

BYTE keyboard[256];
const POINT kMiddle = {512, 384};  // where the rig's pointer rests
POINT pointer = kMiddle;

const BYTE kDown = 0x80;
const BYTE kToggled = 0x01;

bool Down(const BYTE* keys, int vk) { return (keys[vk] & kDown) != 0; }

// As under Wine: while a thread handles input, the keys as of it; else the
// keyboard's.
const BYTE* KeysOf(const Thread* t) { return t && t->handlingInput ? t->keys : keyboard; }

// Set 1 scan codes of a US keyboard; 0x100 marks an extended key.
UINT ScanCode(BYTE vk) {
  static const BYTE kLetters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                   0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (vk >= 'A' && vk <= 'Z') return kLetters[vk - 'A'];
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
  if (vk >= VK_NUMPAD7 && vk <= VK_NUMPAD9) return 0x47 + (vk - VK_NUMPAD7);
  if (vk >= VK_NUMPAD4 && vk <= VK_NUMPAD6) return 0x4B + (vk - VK_NUMPAD4);
  if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD3) return 0x4F + (vk - VK_NUMPAD1);
  switch (vk) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: case VK_LCONTROL: return 0x1D;
    case VK_RCONTROL: return 0x11D;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
    case VK_RSHIFT: return 0x36;
    case VK_MULTIPLY: return 0x37;
    case VK_MENU: case VK_LMENU: return 0x38;
    case VK_RMENU: return 0x138;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_NUMLOCK: return 0x45;
    case VK_SCROLL: return 0x46;
    case VK_SUBTRACT: return 0x4A;
    case VK_ADD: return 0x4E;
    case VK_NUMPAD0: return 0x52;
    case VK_DECIMAL: return 0x53;
    case VK_OEM_102: return 0x56;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_DIVIDE: return 0x135;
    case VK_SNAPSHOT: return 0x137;
    case VK_HOME: return 0x147;
    case VK_UP: return 0x148;
    case VK_PRIOR: return 0x149;
    case VK_LEFT: return 0x14B;
    case VK_RIGHT: return 0x14D;
    case VK_END: return 0x14F;
    case VK_DOWN: return 0x150;
    case VK_NEXT: return 0x151;
    case VK_INSERT: return 0x152;
    case VK_DELETE: return 0x153;
    case VK_LWIN: return 0x15B;
    case VK_RWIN: return 0x15C;
    case VK_APPS: return 0x15D;
    default: return 0;
  }
}

// A left or right modifier also sets its generic key, which the message carries.
BYTE Generic(BYTE vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

void Queue(Thread* t, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Input input = {MSG{hwnd, message, wParam, lParam, (DWORD)Now(), pointer}, {}};
  memcpy(input.keys, keyboard, sizeof keyboard);
  t->input.push_back(input);
  Changed(t);
}

void Key(BYTE vk, bool down) {
  BYTE generic = Generic(vk);
  bool wasDown = Down(keyboard, generic);
  bool altBefore = Down(keyboard, VK_MENU);
  for (BYTE k : {vk, generic}) {
    if (down && !Down(keyboard, k)) keyboard[k] ^= kToggled;
    keyboard[k] = (BYTE)((keyboard[k] & kToggled) | (down ? kDown : 0));
  }
  bool alt = Down(keyboard, VK_MENU), ctrl = Down(keyboard, VK_CONTROL);
  // Keys go to the foreground thread's focus (the host's: the caller's
  // while no thread has the foreground); without one its active window gets
  // them as system keys, as it does keys pressed with Alt (but not with Ctrl
  // too).
  Thread* t = ForegroundThread() ? ForegroundThread() : Me();
  HWND target = t->focus ? t->focus : t->active;
  if (!target) return;
  bool system = !t->focus || vk == VK_F10 || ((down ? alt : altBefore) && !ctrl);
  UINT scan = ScanCode(vk);
  LPARAM lParam = (LPARAM)(DWORD)(1 | (scan & 0xFF) << 16 | (scan & 0x100 ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) |
                                  (wasDown || !down ? 1u << 30 : 0) | (down ? 0 : 1u << 31));
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Queue(t, target, message, generic, lParam);
}

WPARAM MouseKeys(const BYTE* keys) {
  return (Down(keys, VK_LBUTTON) ? MK_LBUTTON : 0) | (Down(keys, VK_RBUTTON) ? MK_RBUTTON : 0) |
         (Down(keys, VK_MBUTTON) ? MK_MBUTTON : 0) | (Down(keys, VK_SHIFT) ? MK_SHIFT : 0) |
         (Down(keys, VK_CONTROL) ? MK_CONTROL : 0);
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HWND ChildAt(const Window* w, POINT screen) {
  if (w->style & WS_MINIMIZE) return w->hwnd;
  for (HWND child : w->zorder) {
    const Window* c = Find(child);
    if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && Inside(ScreenRect(c), screen))
      return ChildAt(c, screen);
  }
  return w->hwnd;
}

// The topmost visible window under the point, and the innermost child there.
HWND WindowAt(POINT screen) {
  for (HWND hwnd : ZOrder()) {
    const Window* w = Find(hwnd);
    if (w && !w->destroying && (w->style & WS_VISIBLE) && Inside(ScreenRect(w), screen)) return ChildAt(w, screen);
  }
  return nullptr;
}

// A window that answers HTTRANSPARENT lets the point through: to the
// sibling below it there, or to its parent.
HWND Beneath(HWND hwnd, POINT screen) {
  const Window* w = Find(hwnd);
  const Window* parent = w ? Find(w->parent) : nullptr;
  if (!parent) return nullptr;
  bool below = false;
  for (HWND sibling : parent->zorder) {
    const Window* s = Find(sibling);
    if (below && s && (s->style & WS_VISIBLE) && !(s->style & WS_DISABLED) && Inside(ScreenRect(s), screen))
      return ChildAt(s, screen);
    below = below || sibling == hwnd;
  }
  return parent->hwnd;
}

HWND TopOf(HWND hwnd) {
  const Window* w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->hwnd : nullptr;
}

bool ButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// What Windows does when a mouse message is taken: find the window, ask it
// where the point is, tell the parents of a click, let the click activate,
// set the cursor. False when the message goes nowhere or is eaten.
bool Deliver(MSG* msg) {
  POINT screen = msg->pt;
  LPARAM at = MAKELPARAM(screen.x, screen.y);
  HWND hwnd = WindowAt(screen);
  LRESULT hit = HTTRANSPARENT;
  for (; hwnd; hwnd = Beneath(hwnd, screen)) {
    hit = Send(hwnd, WM_NCHITTEST, 0, at);
    if (hit != HTTRANSPARENT || !Find(hwnd)) break;
  }
  if (!hwnd || !Find(hwnd)) return false;
  UINT message = msg->message;
  bool eaten = false;
  if (ButtonDown(message)) {
    for (Window* w = Find(hwnd); w && w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY); w = Find(w->parent)) {
      POINT inParent = screen;
      Window* parent = Find(w->parent);
      POINT origin = ScreenOrigin(parent);
      inParent.x -= origin.x;
      inParent.y -= origin.y;
      HWND next = w->parent;
      Send(next, WM_PARENTNOTIFY, MAKEWPARAM(message, 0), MAKELPARAM(inParent.x, inParent.y));
      if (!(w = Find(next))) break;
    }
    HWND top = TopOf(hwnd);
    if (Find(hwnd) && hwnd != Active()) {
      LRESULT how = Send(hwnd, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(hit, message));
      if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && top != Active() && Find(top)) {
        SkipNextCheck();
        SetFocus(top);
      }
      eaten = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
    }
  }
  if (!Find(hwnd)) return false;
  Send(hwnd, WM_SETCURSOR, (WPARAM)hwnd, MAKELPARAM(hit, message));
  if (eaten || !Find(hwnd)) return false;
  msg->hwnd = hwnd;
  if (hit == HTCLIENT) {
    POINT origin = ScreenOrigin(Find(hwnd));
    msg->lParam = MAKELPARAM(screen.x - origin.x, screen.y - origin.y);
  } else {
    // Outside the client area: the non-client forms, with the hit-test code.
    msg->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    msg->wParam = (WPARAM)hit;
    msg->lParam = at;
  }
  return true;
}

// A mouse message goes to the thread of the window under the pointer, or
// nowhere; moves that thread has not taken yet merge into one, as on Windows.
void QueueMouse(UINT message) {
  Window* w = Find(WindowAt(pointer));
  if (!w) return;
  std::deque<Input>& queued = w->owner->input;
  if (message == WM_MOUSEMOVE && !queued.empty() && queued.back().msg.message == WM_MOUSEMOVE) queued.pop_back();
  Queue(w->owner, nullptr, message, MouseKeys(keyboard), 0);
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool IsMouse(const MSG& msg) { return msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST; }

// The character a key makes on a US keyboard, 0 for none.
char CharOf(UINT vk, const BYTE* keys) {
  bool shift = Down(keys, VK_SHIFT), ctrl = Down(keys, VK_CONTROL), alt = Down(keys, VK_MENU);
  bool caps = (keys[VK_CAPITAL] & kToggled) != 0;
  if (ctrl && alt) return 0;  // no AltGr characters on a US keyboard
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return (char)(vk - 'A' + 1);
    return (char)(shift != caps ? vk : vk - 'A' + 'a');
  }
  static const struct {
    BYTE vk;
    char plain, shifted, control;
  } kKeys[] = {
      {'0', '0', ')', 0},          {'1', '1', '!', 0},          {'2', '2', '@', 0},          {'3', '3', '#', 0},
      {'4', '4', '$', 0},          {'5', '5', '%', 0},          {'6', '6', '^', 0},          {'7', '7', '&', 0},
      {'8', '8', '*', 0},          {'9', '9', '(', 0},          {VK_OEM_1, ';', ':', 0},     {VK_OEM_PLUS, '=', '+', 0},
      {VK_OEM_COMMA, ',', '<', 0}, {VK_OEM_MINUS, '-', '_', 0}, {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
      {VK_OEM_3, '`', '~', 0},     {VK_OEM_4, '[', '{', 0x1B},  {VK_OEM_5, '\\', '|', 0x1C}, {VK_OEM_6, ']', '}', 0x1D},
      {VK_OEM_7, '\'', '"', 0},    {VK_SPACE, ' ', ' ', ' '},   {VK_RETURN, '\r', '\r', '\n'}, {VK_BACK, 8, 8, 8},
      {VK_TAB, '\t', '\t', 0},     {VK_ESCAPE, 0x1B, 0x1B, 0x1B}, {VK_MULTIPLY, '*', '*', 0}, {VK_ADD, '+', '+', 0},
      {VK_SUBTRACT, '-', '-', 0},  {VK_DIVIDE, '/', '/', 0},
  };
  for (const auto& k : kKeys)
    if (k.vk == vk) return ctrl ? k.control : shift ? k.shifted : k.plain;
  return 0;
}

}  // namespace

bool TakeInput(Thread* me, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  auto& inputs = me->input;
  for (auto it = inputs.begin(); it != inputs.end();) {
    bool mouse = IsMouse(it->msg);
    HWND target = mouse ? WindowAt(it->msg.pt) : it->msg.hwnd;
    Window* w = Find(target);
    if (!w) {  // nothing there, or no longer
      it = inputs.erase(it);
      continue;
    }
    if (!Mine(w)) {  // the window there now is another thread's
      w->owner->input.push_back(*it);
      Changed(w->owner);
      it = inputs.erase(it);
      continue;
    }
    // A filter leaves what it does not take where it is.
    if (!InFilter(target, hwnd) || !InRange(it->msg.message, filterMin, filterMax)) {
      ++it;
      continue;
    }
    Input input = *it;
    inputs.erase(it);
    memcpy(me->keys, input.keys, sizeof me->keys);
    me->handlingInput = true;
    *msg = input.msg;
    if (!mouse || Deliver(msg)) return true;
    it = inputs.begin();
  }
  return false;
}

// A key message becomes a character, posted after what is already queued.
BOOL Translate(const MSG* msg) {
  UINT message = msg->message;
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP) return FALSE;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    if (char c = CharOf((UINT)msg->wParam, KeysOf(Me()))) {
      SkipNextCheck();
      PostMessageA(msg->hwnd, message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, (WPARAM)(unsigned char)c, msg->lParam);
    }
  }
  return TRUE;
}

LRESULT DefMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  switch (msg) {
    case WM_NCHITTEST:
      return HitTest(w, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_SETCURSOR:
      // A child asks its parent first.
      if (w->parent && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      return LOWORD(lParam) == HTCLIENT && w->cls->desc.hCursor;
    case WM_MOUSEACTIVATE:
      if (w->parent)
        if (LRESULT how = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return how;
      return MA_ACTIVATE;
    case WM_RBUTTONUP: {
      POINT origin = ScreenOrigin(w);
      Send(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd,
           MAKELPARAM((short)LOWORD(lParam) + origin.x, (short)HIWORD(lParam) + origin.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      if (w->parent) Send(w->parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

void ResetInput() {
  for (Thread* t : AllThreads()) {
    t->input.clear();
    memset(t->keys, 0, sizeof t->keys);
  }
  memset(keyboard, 0, sizeof keyboard);
  pointer = kMiddle;
}

}  // namespace host

SHORT WINAPI GetKeyState(int virtualKey) {
  host::Locked locked;
  if (host::Fails("GetKeyState") || virtualKey < 0 || virtualKey > 255) return 0;
  BYTE state = host::KeysOf(host::MeIfAny())[virtualKey];
  return (SHORT)((state & host::kDown ? 0x8000 : 0) | (state & host::kToggled));
}

SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  host::Locked locked;
  if (host::Fails("GetAsyncKeyState") || virtualKey < 0 || virtualKey > 255) return 0;
  return (SHORT)(host::keyboard[virtualKey] & host::kDown ? 0x8000 : 0);
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  host::Locked locked;
  if (host::Fails("GetCursorPos") || !point) return FALSE;
  *point = host::pointer;
  return TRUE;
}

void HostCtl_KeyDown(BYTE vk) {
  host::Locked locked;
  host::Key(vk, true);
}

void HostCtl_KeyUp(BYTE vk) {
  host::Locked locked;
  host::Key(vk, false);
}

void HostCtl_MouseMove(int x, int y) {
  host::Locked locked;
  if (x == host::pointer.x && y == host::pointer.y) return;
  host::pointer = POINT{x, y};
  host::QueueMouse(WM_MOUSEMOVE);
}

void HostCtl_MouseButton(BYTE vk, bool down) {
  host::Locked locked;
  UINT first = vk == VK_LBUTTON   ? WM_LBUTTONDOWN
               : vk == VK_RBUTTON ? WM_RBUTTONDOWN
               : vk == VK_MBUTTON ? WM_MBUTTONDOWN
                                  : 0;
  if (!first) return;
  host::keyboard[vk] = down ? host::kDown : 0;
  host::QueueMouse(down ? first : first + 1);
}
