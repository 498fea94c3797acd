// Window classes and windows: registration, creation and destruction, the
// window text, properties, and the default window procedure. A window
// belongs to the thread that made it: messages sent to it from another
// thread wait for that thread, and only it may destroy the window.
#include "internal.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <memory>

namespace host {
namespace {

// Goes to the built-in Static class. Register adds one to the atom of the last class in the table,
// so the first class a program registers gets 0xC001.
const ATOM kFirstAtom = 0xC000;
// Handles are never reused within a run, so a stale one names no window.
uintptr_t lastHandle = 0x10000;

// Holds the classes by pointer so that a WindowClass keeps its address while the vector grows:
// each window stores a bare pointer to its class. The order matters too, since Register derives
// the next atom from the last entry.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
  static std::vector<std::unique_ptr<WindowClass>> classes;
  return classes;
}

// Owns the windows. Handles only rise, so walking the map visits windows in the order of their
// creation. A Window* taken from it dies when Forget or ResetWindows erases the entry.
std::map<uintptr_t, std::unique_ptr<Window>>& Windows() {
  static std::map<uintptr_t, std::unique_ptr<Window>> windows;
  return windows;
}

// Copies the class and menu names, since desc points into the caller's memory, and then aims the
// stored desc at the copies. The class lives on the heap, so those pointers hold when the
// unique_ptr moves into the table. A menu given as an integer is kept as the number it is.
WindowClass* AddClass(const WNDCLASSA& desc, ATOM atom, bool unicode = false, WNDPROC wideProc = nullptr) {
  auto cls = std::make_unique<WindowClass>();
  cls->unicode = unicode;
  cls->wideProc = wideProc;
  cls->name = desc.lpszClassName;
  if (desc.lpszMenuName && !IsIntAtom(desc.lpszMenuName)) cls->menuName = desc.lpszMenuName;
  cls->desc = desc;
  cls->desc.lpszClassName = cls->name.c_str();
  cls->desc.lpszMenuName = desc.lpszMenuName && !IsIntAtom(desc.lpszMenuName) ? cls->menuName.c_str()
                                                                                 : desc.lpszMenuName;
  cls->atom = atom;
  Classes().push_back(std::move(cls));
  return Classes().back().get();
}

void AddBuiltins() {
  // FindClass calls this on each search, but it works only on an empty table: the first time, or
  // after a reset.
  if (!Classes().empty()) return;
  // Windows' dialog class is the integer atom 32770, named "#32770".
  WNDCLASSA dialog = {};
  dialog.lpfnWndProc = DialogProc;
  dialog.lpszClassName = "#32770";
  // A wide procedure is what marks a class as built in: Register never passes one, and Create and
  // Face go by it.
  AddClass(dialog, 32770, false, DialogProcW);
  WNDCLASSA label = {};
  label.lpfnWndProc = StaticProc;
  label.lpszClassName = "Static";  // the name Windows reports for "STATIC"
  // Must be added last, because Register counts on from the last atom: after the dialog class that
  // would be 32771 instead of 0xC001.
  AddClass(label, kFirstAtom, false, StaticProcW);
}

// Class and property names are atoms, which Windows compares without regard
// to case in the ANSI code page (1252 here): ASCII letters, the accented
// letters 0xC0-0xDE and 0xE0-0xFE, and the pairs S/Z/OE with caron, Y diaeresis.
unsigned char Lower(unsigned char c) {
  // 0xD7 is the multiplication sign and has no lower case, so it stays as it is; 0xC9 becomes
  // 0xE9.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return (unsigned char)(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return (unsigned char)(c + 0x10);
  // The lower-case Y diaeresis does not lie at a fixed distance like the others, hence a line of
  // its own.
  if (c == 0x9F) return 0xFF;
  return c;
}

// Takes a name or an integer atom. A null name counts as atom 0, which no class has, so it finds
// nothing. The result stays valid until ResetWindows.
const WindowClass* FindClass(LPCSTR name) {
  AddBuiltins();
  for (const auto& cls : Classes()) {
    if (IsIntAtom(name) ? cls->atom == (ATOM)(uintptr_t)name : SameName(cls->name.c_str(), name))
      return cls.get();
  }
  return nullptr;
}

RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  // A default x makes y irrelevant, just as a default width below overrides the height, whatever
  // the caller passed for them.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    // Overlapped windows get three quarters of the 1024 x 768 screen, as
    // under Wine; children and pop-ups get nothing.
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    width = overlapped ? 768 : 0;
    height = overlapped ? 576 : 0;
  }
  // Keeps right and bottom from falling left of or above the origin. CW_USEDEFAULT is itself
  // negative, so given as a height beside a real width it ends as 0.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  return RECT{x, y, x + width, y + height};
}

// Destruction in two passes, as Windows does it: WM_DESTROY from the window
// down through its children, then WM_NCDESTROY from the innermost up.
void MarkDestroying(Window* w) {
  // Marks the whole tree before WM_DESTROY goes out, so that a procedure calling DestroyWindow on
  // any window of it finds Destroy returning at once. Each handle in children must name a live
  // window here.
  w->destroying = true;
  w->style &= ~WS_VISIBLE;
  for (HWND child : w->children) MarkDestroying(Find(child));
}

void SendDestroy(HWND hwnd) {
  Send(hwnd, WM_DESTROY, 0, 0);
  // The procedure has run in between, so the window is looked up anew. The children are copied
  // because a handler may add or reorder some while the loop runs.
  if (Window* w = Find(hwnd)) {
    std::vector<HWND> children = w->zorder;
    for (HWND child : children) SendDestroy(child);
  }
}

// Takes the window and its children out of every table, and sends nothing.
void Forget(HWND hwnd) {
  // The window must exist. Its pointer stays good through the recursion, which erases other
  // entries of the map only.
  Window* w = Find(hwnd);
  while (!w->zorder.empty()) {
    HWND child = w->zorder.front();
    if (Find(child)) {
      // The child takes itself out of this window's lists at the end of its own Forget, which is
      // what moves the loop on. A handle that names no window cannot do that and is removed by
      // hand, or the loop would never end.
      Forget(child);
    } else {
      for (std::vector<HWND>* siblings : {&w->children, &w->zorder})
        siblings->erase(std::remove(siblings->begin(), siblings->end(), child), siblings->end());
    }
  }
  // The map entry goes last, so that Unlink, the parent's lists and ForgetWindow are dealt with
  // while the handle can still be found.
  Unlink(hwnd);
  if (Window* parent = Find(w->parent)) {
    for (std::vector<HWND>* siblings : {&parent->children, &parent->zorder})
      siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
  }
  ForgetWindow(hwnd);
  Windows().erase((uintptr_t)hwnd);
}

void Release(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Children in z-order, as under Wine.
  while (!w->zorder.empty()) {
    // Ends in Forget, which shortens this zorder, so the next round meets another child. The
    // procedures called on the way may change things, hence the fresh lookup.
    Release(w->zorder.front());
    w = Find(hwnd);
  }
  // Sent while the window is still in the table, so that its procedure can use the handle one last
  // time; the entry is erased after it returns.
  Send(hwnd, WM_NCDESTROY, 0, 0);
  if (Find(hwnd)) Forget(hwnd);
}

// A window whose creation its procedure refused: Windows sends it
// WM_NCDESTROY only, and leaves ERROR_INVALID_WINDOW_HANDLE.
HWND Refuse(HWND hwnd) {
  // Also called when the window is already gone; then just the error is set. The error comes after
  // Release because the procedure that runs there may change the last error itself.
  if (Window* w = Find(hwnd)) MarkDestroying(w);
  Release(hwnd);
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

// Drawing the caption reads the window text back, as under Wine.
void DrawCaption(HWND hwnd) {
  Window* w = Find(hwnd);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set: a window with a mere
  // border has no caption.
  if (!w || !Visible(w) || (w->style & WS_CAPTION) != WS_CAPTION) return;
  char text[256];
  // The text is thrown away; what counts is that the window's procedure sees the message. That
  // procedure may do anything, so callers must not use their Window* afterwards.
  Send(hwnd, WM_GETTEXT, sizeof text, (LPARAM)text);
}

// An integer atom gets a spelled-out key, so 5 and the string "#5" name the same property.
std::string PropKey(LPCSTR name) {
  if (IsIntAtom(name)) return "#" + std::to_string((uintptr_t)name);
  return name;
}

// The result points into props and is good only until a property is added.
std::pair<std::string, HANDLE>* FindProp(Window* w, LPCSTR name) {
  std::string key = PropKey(name);
  for (auto& prop : w->props)
    if (SameName(prop.first.c_str(), key.c_str())) return &prop;
  return nullptr;
}

}  // namespace

// Null counts as an integer atom too, so a caller that must tell it apart tests for it first.
bool IsIntAtom(LPCSTR name) { return (uintptr_t)name < 0x10000; }

// Lower turns nothing but the terminator into 0, so a shorter name differs from a longer one at
// its end and the loop never runs past either.
bool SameName(const char* a, const char* b) {
  for (; Lower((unsigned char)*a) == Lower((unsigned char)*b); ++a, ++b)
    if (!*a) return true;
  return false;
}

bool Given(const void* out) {
  if (!out) SetLastError(ERROR_INVALID_PARAMETER);
  return out != nullptr;
}

// Leaves the last error alone, unlike Lookup. Null finds nothing, as the first handle is 0x10004;
// the walks up the parents rely on that to stop at a top-level window.
Window* Find(HWND hwnd) {
  CheckHeld();
  auto it = Windows().find((uintptr_t)hwnd);
  return it == Windows().end() ? nullptr : it->second.get();
}

Window* Lookup(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return SendAs(hwnd, msg, wParam, lParam, false); }

// The way to a window's procedure, or to SendAcross when another thread owns the window. The
// unicode argument tells the form of the caller's text, the window's own flag the form its
// procedure expects; CallConverted gets both.
LRESULT SendAs(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode) {
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  if (!Mine(w)) return SendAcross(w, msg, wParam, lParam, unicode);
  WNDPROC proc = w->proc ? w->proc : w->unicode ? DefProcW : DefProc;
  bool procUnicode = w->unicode;
  // The procedure and its kind are read before this, because the lock is given up for the call and
  // the procedure may destroy its window. For the same reason every Window* a caller holds must be
  // looked up again after a send.
  Unlocked unlocked;
  return CallConverted(proc, procUnicode, hwnd, msg, wParam, lParam, unicode);
}

void SetText(Window* w, const std::string& text) {
  w->text = text;
  w->wideText = Widen(text.data(), text.size());
}

// Both forms are kept in step so that DefProc and DefProcW each answer from their own. Text set
// wide keeps in wideText what the ANSI code page cannot hold.
void SetText(Window* w, const std::wstring& text) {
  w->wideText = text;
  w->text = Narrow(text.data(), text.size());
}

// A built-in class has a procedure for each kind of text. Given either one, this returns the one
// of the wanted kind; any other procedure comes back unchanged.
WNDPROC Face(WNDPROC proc, bool unicode) {
  for (const auto& cls : Classes())
    if (cls->wideProc && (proc == cls->wideProc || proc == cls->desc.lpfnWndProc))
      return unicode ? cls->wideProc : cls->desc.lpfnWndProc;
  return proc;
}

bool Mine(const Window* w) { return w->owner == MeIfAny(); }

// A filter window lets through messages for itself and for its descendants at any depth.
bool InFilter(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == (HWND)-1) return !hwnd;  // the thread's own messages only
  for (Window* w = Find(hwnd); w; w = Find(w->parent))
    if (w->hwnd == filter) return true;
  return false;
}

// As under Wine, the windows of a thread that ends go without a message.
void ForgetThreadWindows(Thread* t) {
  // Collects handles rather than pointers, because Forget takes the children along, even those
  // another thread made, and their pointers would then be stale.
  std::vector<HWND> gone;
  for (Window* w : AllWindows())
    if (w->owner == t) gone.push_back(w->hwnd);
  for (HWND hwnd : gone) {
    Window* w = Find(hwnd);
    if (!w) continue;  // went with its parent
    MarkDestroying(w);
    Forget(hwnd);
  }
}

void Destroy(HWND hwnd) {
  // The destroying flag is set only after the notifications, so a procedure may destroy the window
  // during one of them. That inner call then runs to its end, and the outer one stops at its next
  // check.
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  // A child tells its parent first, and a visible one hears it is hidden.
  if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    Send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->id), (LPARAM)hwnd);
  if (!(w = Find(hwnd)) || w->destroying) return;
  if (w->parent && (w->style & WS_VISIBLE)) Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if (!(w = Find(hwnd)) || w->destroying) return;
  // Hidden first, which hands activation on, then told of its end.
  Hide(hwnd);
  if (!(w = Find(hwnd)) || w->destroying) return;
  // From here on a nested Destroy of this window or a child does nothing, so WM_DESTROY goes out
  // once.
  MarkDestroying(w);
  SendDestroy(hwnd);
  Release(hwnd);
}

std::vector<Window*> AllWindows() {
  CheckHeld();
  std::vector<Window*> all;
  for (auto& entry : Windows()) all.push_back(entry.second.get());
  return all;
}

// Sends no messages. The windows go before the classes they point to.
void ResetWindows() {
  for (auto& entry : Windows()) ForgetWindow(entry.second->hwnd);
  Windows().clear();
  Classes().clear();
  AddBuiltins();
  ResetPlacement();
  ResetPaint();
}

}  // namespace host

using host::Window;

ATOM host::Register(const WNDCLASSA& desc, bool unicode) {
  const WNDCLASSA* wndClass = &desc;
  if (!wndClass->lpszClassName || host::IsIntAtom(wndClass->lpszClassName) || !*wndClass->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Class names are atoms, which hold 255 characters at most; Wine refuses
  // a longer one with this code.
  if (strlen(wndClass->lpszClassName) > 255) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The search ignores case and includes the built-in classes, so registering "STATIC" fails. It
  // also fills an empty table, which makes back() below valid.
  if (host::FindClass(wndClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ATOM atom = host::Classes().back()->atom + 1;
  return host::AddClass(*wndClass, atom, unicode)->atom;
}

HWND host::Create(DWORD exStyle, const void* className, const void* windowName, bool unicode, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // Class names are kept in the ANSI code page; the creation messages get
  // the names as the caller gave them.
  std::string narrowed;
  LPCSTR lookup = (LPCSTR)className;
  if (unicode && !host::IsIntAtom(lookup)) {
    narrowed = host::Narrow((LPCWSTR)className, wcslen((LPCWSTR)className));
    lookup = narrowed.c_str();
  }
  const host::WindowClass* cls = host::FindClass(lookup);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && !host::Lookup(parent)) return nullptr;
  if (!parent && (style & WS_CHILD)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto w = std::make_unique<Window>();
  // The first window gets 0x10004.
  host::lastHandle += 4;
  HWND hwnd = (HWND)host::lastHandle;
  w->hwnd = hwnd;
  w->cls = cls;
  w->owner = host::MyQueue();
  w->parent = parent;
  // A built-in class's window takes the kind of the call that made it.
  w->unicode = cls->wideProc ? unicode : cls->unicode;
  w->proc = w->unicode && cls->wideProc ? cls->wideProc : cls->desc.lpfnWndProc;
  w->ownerWindow = nullptr;
  // For a child the menu argument carries its identifier, which WM_PARENTNOTIFY reports later;
  // other windows get 0.
  w->id = (style & WS_CHILD) ? (UINT_PTR)menu : 0;
  w->instance = instance;
  w->userData = 0;
  w->extra.assign(cls->desc.cbWndExtra > 0 ? (size_t)cls->desc.cbWndExtra : 0, 0);
  w->rect = w->restored = host::InitialRect(style, x, y, width, height);
  // A style of 0 counts as overlapped and is stored as WS_CAPTION with WS_CLIPSIBLINGS. WS_VISIBLE
  // is held back until Show runs at the end, though the creation messages carry the style as the
  // caller gave it.
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  // An overlapped window always has a caption; top-level windows clip their
  // siblings, as under Wine.
  w->style = (style | (overlapped ? WS_CAPTION : 0) | ((style & WS_CHILD) ? 0 : WS_CLIPSIBLINGS)) &
             ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle | host::EdgeFor(w->style, exStyle);
  w->frameStyle = w->style;
  w->frameExStyle = w->exStyle;
  w->needSize = overlapped;
  w->destroying = false;
  w->hasUpdate = w->erasePending = w->framePending = false;
  w->update = RECT{0, 0, 0, 0};
  // The window must be in the table before the first message, since sends go by handle. The local
  // w is empty from here on, so the window is reached through Find.
  host::Windows()[host::lastHandle] = std::move(w);
  // A pop-up with a parent joins the parent's lists as a child does; a window without one goes to
  // Link.
  if (Window* p = host::Find(parent)) {
    p->children.push_back(hwnd);
    p->zorder.push_back(hwnd);
  } else {
    host::Link(hwnd);
  }

  // Sizes come from the resolved rectangle, so an overlapped window made with CW_USEDEFAULT is
  // told 768 x 576. The name pointers may really be wide; the unicode flag passed to SendAs says
  // which they are.
  RECT r = host::Find(hwnd)->rect;
  CREATESTRUCTA cs = {param,   instance, menu,       parent,    (int)(r.bottom - r.top),
                      (int)(r.right - r.left),      (int)r.top, (int)r.left, (LONG)style,
                      (LPCSTR)windowName, (LPCSTR)className, exStyle};
  if (overlapped || (style & WS_THICKFRAME)) {
    MINMAXINFO info = {};
    host::FillMinMaxInfo(host::Find(hwnd), &info);
    host::Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    // Each message may end in the window's destruction, so each is followed by a check. Refuse
    // copes with a window that is gone.
    if (!host::Find(hwnd)) return host::Refuse(hwnd);
  }
  // WM_NCCREATE refuses with 0, WM_CREATE only with -1, so a procedure returning 0 for both gets
  // no window.
  if (!host::SendAs(hwnd, WM_NCCREATE, 0, (LPARAM)&cs, unicode)) return host::Refuse(hwnd);
  if (!host::Find(hwnd)) return host::Refuse(hwnd);
  host::Send(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&r);
  if (!host::Find(hwnd)) return host::Refuse(hwnd);
  if (host::SendAs(hwnd, WM_CREATE, 0, (LPARAM)&cs, unicode) == -1) return host::Refuse(hwnd);
  Window* made = host::Find(hwnd);
  // Children and pop-ups hear their first size and position here. A window still flagged needSize,
  // as an overlapped one starts out, is passed over.
  if (made && !made->needSize) host::SendSizeMove(hwnd);
  if (parent && host::Find(hwnd) && host::Find(parent) && !(exStyle & WS_EX_NOPARENTNOTIFY))
    host::Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)(uintptr_t)menu), (LPARAM)hwnd);
  // Shown last, when the procedure has been through WM_CREATE and the parent has been told.
  if ((style & WS_VISIBLE) && host::Find(hwnd)) host::Show(hwnd, SW_SHOW);
  if (!host::Find(hwnd)) return host::Refuse(hwnd);
  return hwnd;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass) {
  host::Locked locked;
  if (host::Fails("RegisterClassA")) return 0;
  if (!host::Given(wndClass)) return 0;
  return host::Register(*wndClass, false);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wndClass) {
  host::Locked locked;
  if (host::Fails("RegisterClassExA")) return 0;
  // The size must match exactly; a caller that leaves cbSize at 0 is refused.
  if (!wndClass || wndClass->cbSize != sizeof *wndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The small icon is all the Ex form adds, and nothing is drawn here.
  WNDCLASSA plain = {wndClass->style,      wndClass->lpfnWndProc, wndClass->cbClsExtra,    wndClass->cbWndExtra,
                     wndClass->hInstance,  wndClass->hIcon,       wndClass->hCursor,       wndClass->hbrBackground,
                     wndClass->lpszMenuName, wndClass->lpszClassName};
  return host::Register(plain, false);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  host::Locked locked;
  if (host::Fails("CreateWindowExA")) return nullptr;
  return host::Create(exStyle, className, windowName, false, style, x, y, width, height, parent, menu, instance,
                      param);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("DestroyWindow")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  if (!host::Mine(w)) {
    SetLastError(ERROR_ACCESS_DENIED);  // only its own thread destroys a window
    return FALSE;
  }
  // TRUE is returned even if the window was already being destroyed and Destroy did nothing.
  host::Destroy(hwnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("IsWindow")) return FALSE;
  // Stays true through WM_DESTROY and WM_NCDESTROY, as the window leaves the table only after
  // them. A stale handle also sets the last error.
  return host::Lookup(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("IsWindowVisible")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w) return FALSE;
  // Visible only when every ancestor is, too.
  for (; w; w = host::Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("IsIconic")) return FALSE;
  Window* w = host::Lookup(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

HWND WINAPI GetParent(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("GetParent")) return nullptr;
  Window* w = host::Lookup(hwnd);
  // Null means either no parent or no such window; only the latter sets the last error.
  return w ? w->parent : nullptr;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
  host::Locked locked;
  if (host::Fails("GetClassNameA")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || maxCount <= 0 || !host::Given(className)) return 0;
  // One place is kept for the terminator: with maxCount 4, "Static" gives "Sta" and 3. The test
  // above rules out 0, for which the subtraction would wrap to a huge size.
  size_t n = w->cls->name.size() < (size_t)maxCount - 1 ? w->cls->name.size() : (size_t)maxCount - 1;
  memcpy(className, w->cls->name.data(), n);
  className[n] = '\0';
  return (int)n;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  host::Locked locked;
  if (host::Fails("SetWindowTextA") || !host::Lookup(hwnd)) return FALSE;
  // Goes through the window's procedure, which may change or refuse the text; a null text reaches
  // DefProc and empties it.
  return host::Send(hwnd, WM_SETTEXT, 0, (LPARAM)text) != 0;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
  host::Locked locked;
  if (host::Fails("GetWindowTextA") || !host::Lookup(hwnd) || maxCount <= 0 || !host::Given(text)) return 0;
  // A procedure that ignores WM_GETTEXT thus leaves an empty string, not whatever the buffer held.
  text[0] = '\0';
  return (int)host::Send(hwnd, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)text);
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("GetWindowTextLengthA") || !host::Lookup(hwnd)) return 0;
  return (int)host::Send(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  host::Locked locked;
  if (host::Fails("SetPropA")) return FALSE;
  Window* w = host::Lookup(hwnd);
  if (!w || !host::Given(name)) return FALSE;
  // Setting a name again, in any case, replaces its value, so a name occurs once in props.
  if (auto* prop = host::FindProp(w, name))
    prop->second = data;
  else
    w->props.emplace_back(host::PropKey(name), data);
  return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
  host::Locked locked;
  if (host::Fails("GetPropA")) return nullptr;
  Window* w = host::Lookup(hwnd);
  // A null name gives null without setting an error, unlike in SetPropA.
  if (!w || !name) return nullptr;
  auto* prop = host::FindProp(w, name);
  return prop ? prop->second : nullptr;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("SendMessageA")) return 0;
  return host::Send(hwnd, msg, wParam, lParam);
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  host::Locked locked;
  Window* w = host::Lookup(hwnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->owner->id;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("DefWindowProcA")) return 0;
  return host::DefProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK host::DefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Takes the lock itself because SendAs calls procedures without it. DefWindowProcA and DefProcW
  // arrive here already holding it, so the lock has to nest.
  host::Locked locked;
  Window* w = host::Lookup(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCALCSIZE:
      // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
      // change; otherwise to a plain RECT, as Create sends it. Either is changed in place.
      if (lParam)
        host::FrameToClient(w->style, w->exStyle, wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam);
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (lParam) host::ClampTracking(hwnd, (WINDOWPOS*)lParam);
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (lParam) host::SendMoveSize(hwnd, (const WINDOWPOS*)lParam);
      return 0;
    case WM_NCPAINT:
      host::DrawCaption(hwnd);
      return 0;
    case WM_NCACTIVATE:
      host::DrawCaption(hwnd);
      // TRUE lets the change of activation go ahead.
      return TRUE;
    case WM_ACTIVATE:
      // A nonzero high word says the window is minimized, and then it does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) host::SetFocusTo(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls->desc.hbrBackground;
      // 0 tells the sender that the background was not erased.
      if (!brush) return 0;
      RECT client = host::ClientRect(w);
      FillRect((HDC)wParam, &client, brush);
      return 1;
    }
    case WM_PAINT:
      return host::DefaultPaint(hwnd);
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NCCREATE: {
      const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
      // This is where a window gets its first text: a procedure that keeps WM_NCCREATE to itself
      // leaves the window without one. An integer in place of the name is not a string and is
      // skipped.
      if (cs && cs->lpszName && !host::IsIntAtom(cs->lpszName)) host::SetText(w, std::string(cs->lpszName));
      return TRUE;
    }
    case WM_CLOSE:
      // The window is normally gone after this, so w must not be used again.
      host::Destroy(hwnd);
      return 0;
    case WM_SETTEXT:
      host::SetText(w, std::string(lParam ? (LPCSTR)lParam : ""));
      host::DrawCaption(hwnd);
      return TRUE;
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return host::CopyOut(w->text, (LPSTR)lParam, wParam);
    case WM_GETTEXTLENGTH:
      return (LRESULT)w->text.size();
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
      return host::DefMouse(hwnd, msg, wParam, lParam);
    default:
      return 0;
  }
}

// DefWindowProcW's: the text messages in wide characters, the rest as
// DefWindowProcA.
LRESULT CALLBACK host::DefProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  Window* w = host::Lookup(hwnd);
  if (!w) return 0;
  // Each message whose lParam or result depends on the width of characters needs a case here:
  // DefProc would read a wide string as bytes and stop at its first zero byte.
  switch (msg) {
    case WM_NCCREATE: {
      const CREATESTRUCTW* cs = (const CREATESTRUCTW*)lParam;
      if (cs && cs->lpszName && !host::IsIntAtom((LPCSTR)cs->lpszName)) host::SetText(w, std::wstring(cs->lpszName));
      return TRUE;
    }
    case WM_SETTEXT:
      host::SetText(w, std::wstring(lParam ? (LPCWSTR)lParam : L""));
      host::DrawCaption(hwnd);
      return TRUE;
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return host::CopyOut(w->wideText, (LPWSTR)lParam, wParam);
    case WM_GETTEXTLENGTH:
      // Counts wide characters, from the same copy that WM_GETTEXT above hands out, so the length
      // fits the text.
      return (LRESULT)w->wideText.size();
    default:
      return host::DefProc(hwnd, msg, wParam, lParam);
  }
}
