// Unicode windows: the W entry points, and the conversions Windows makes
// between a caller and a window procedure of different kinds (a window of a
// class registered with RegisterClassW takes wide text): characters in
// WM_CHAR and its kin, and the text of WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH and the creation messages. The ANSI code page is 1252, as
// in the rig; a character it lacks becomes '?' (Windows and Wine map some
// 468 more to a near letter, Ā to A: the host does not).
#include "internal.h"

#include <string.h>
#include <wchar.h>

#include <vector>

namespace host {
namespace {

// 0x80 to 0x9F of code page 1252; the five it leaves out stand for
// themselves, as on Windows.
const wchar_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                           0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t WidenChar(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : (wchar_t)c; }

char NarrowChar(wchar_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return (char)c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return (char)(0x80 + i);
  return '?';
}

bool CarriesACharacter(UINT msg) {
  return msg == WM_CHAR || msg == WM_DEADCHAR || msg == WM_SYSCHAR || msg == WM_SYSDEADCHAR;
}

WPARAM ConvertCharacter(WPARAM wParam, bool toWide) {
  return toWide ? (WPARAM)WidenChar((unsigned char)wParam) : (WPARAM)(unsigned char)NarrowChar((wchar_t)wParam);
}

LRESULT Clamped(LRESULT n, WPARAM room) { return n < 0 ? 0 : (WPARAM)n >= room ? (LRESULT)room - 1 : n; }

// A creation message's names for a procedure of the other kind; atoms stay.
LRESULT CallWithCreateStruct(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool toWide) {
  CREATESTRUCTA cs = *(const CREATESTRUCTA*)lParam;  // the W form has the same layout
  std::string narrowName, narrowClass;
  std::wstring wideName, wideClass;
  if (toWide) {
    if (cs.lpszName && !IsIntAtom(cs.lpszName)) {
      wideName = Widen(cs.lpszName, strlen(cs.lpszName));
      cs.lpszName = (LPCSTR)wideName.c_str();
    }
    if (cs.lpszClass && !IsIntAtom(cs.lpszClass)) {
      wideClass = Widen(cs.lpszClass, strlen(cs.lpszClass));
      cs.lpszClass = (LPCSTR)wideClass.c_str();
    }
  } else {
    LPCWSTR name = (LPCWSTR)cs.lpszName, cls = (LPCWSTR)cs.lpszClass;
    if (name && !IsIntAtom(cs.lpszName)) {
      narrowName = Narrow(name, wcslen(name));
      cs.lpszName = narrowName.c_str();
    }
    if (cls && !IsIntAtom(cs.lpszClass)) {
      narrowClass = Narrow(cls, wcslen(cls));
      cs.lpszClass = narrowClass.c_str();
    }
  }
  return proc(hwnd, msg, wParam, (LPARAM)&cs);
}

}  // namespace

std::wstring Widen(const char* text, size_t length) {
  std::wstring wide(length, L'\0');
  for (size_t i = 0; i < length; ++i) wide[i] = WidenChar((unsigned char)text[i]);
  return wide;
}

std::string Narrow(const wchar_t* text, size_t length) {
  std::string narrow(length, '\0');
  for (size_t i = 0; i < length; ++i) narrow[i] = NarrowChar(text[i]);
  return narrow;
}

LRESULT CallConverted(WNDPROC proc, bool procUnicode, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                      bool unicode) {
  if (procUnicode == unicode) return proc(hwnd, msg, wParam, lParam);
  bool toWide = procUnicode;
  if (CarriesACharacter(msg)) return proc(hwnd, msg, ConvertCharacter(wParam, toWide), lParam);
  switch (msg) {
    case WM_SETTEXT: {
      if (!lParam) break;
      if (toWide) {
        std::wstring text = Widen((LPCSTR)lParam, strlen((LPCSTR)lParam));
        return proc(hwnd, msg, wParam, (LPARAM)text.c_str());
      }
      std::string text = Narrow((LPCWSTR)lParam, wcslen((LPCWSTR)lParam));
      return proc(hwnd, msg, wParam, (LPARAM)text.c_str());
    }
    case WM_GETTEXT: {
      if (!lParam || !wParam) break;
      if (toWide) {
        std::vector<wchar_t> buffer(wParam + 1, L'\0');
        LRESULT n = Clamped(proc(hwnd, msg, wParam, (LPARAM)buffer.data()), wParam);
        return CopyOut(Narrow(buffer.data(), (size_t)n), (char*)lParam, wParam);
      }
      std::vector<char> buffer(wParam + 1, '\0');
      LRESULT n = Clamped(proc(hwnd, msg, wParam, (LPARAM)buffer.data()), wParam);
      return CopyOut(Widen(buffer.data(), (size_t)n), (wchar_t*)lParam, wParam);
    }
    case WM_GETTEXTLENGTH: {
      // An ANSI caller of a wide procedure: Windows reads the text to count
      // its length in the code page (measured: a WM_GETTEXT follows).
      if (!toWide) break;
      LRESULT n = proc(hwnd, msg, wParam, lParam);
      if (n <= 0) return n;
      std::vector<wchar_t> buffer((size_t)n + 1, L'\0');
      LRESULT got = Clamped(proc(hwnd, WM_GETTEXT, (WPARAM)n + 1, (LPARAM)buffer.data()), (WPARAM)n + 1);
      return (LRESULT)Narrow(buffer.data(), (size_t)got).size();
    }
    case WM_NCCREATE:
    case WM_CREATE:
      if (lParam) return CallWithCreateStruct(proc, hwnd, msg, wParam, lParam, toWide);
      break;
    default:
      break;
  }
  return proc(hwnd, msg, wParam, lParam);
}

MSG Retrieved(const Posted& posted, bool unicode) {
  MSG msg = posted.msg;
  if (posted.unicode != unicode && CarriesACharacter(msg.message)) msg.wParam = ConvertCharacter(msg.wParam, unicode);
  return msg;
}

}  // namespace host

using host::Window;

ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass) {
  host::Locked locked;
  if (host::Fails("RegisterClassW")) return 0;
  if (!host::Given(wndClass)) return 0;
  // Kept in the ANSI code page, as every class name here.
  WNDCLASSA narrow;
  memcpy(&narrow, wndClass, sizeof narrow);  // the same layout but for the names' kind
  std::string name, menu;
  if (wndClass->lpszClassName && !host::IsIntAtom((LPCSTR)wndClass->lpszClassName)) {
    name = host::Narrow(wndClass->lpszClassName, wcslen(wndClass->lpszClassName));
    narrow.lpszClassName = name.c_str();
  }
  if (wndClass->lpszMenuName && !host::IsIntAtom((LPCSTR)wndClass->lpszMenuName)) {
    menu = host::Narrow(wndClass->lpszMenuName, wcslen(wndClass->lpszMenuName));
    narrow.lpszMenuName = menu.c_str();
  }
  return host::Register(narrow, true);
}

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  host::Locked locked;
  if (host::Fails("CreateWindowExW")) return nullptr;
  return host::Create(exStyle, className, windowName, true, style, x, y, width, height, parent, menu, instance,
                      param);
}

BOOL WINAPI IsWindowUnicode(HWND hwnd) {
  host::Locked locked;
  if (host::Fails("IsWindowUnicode")) return FALSE;
  Window* w = host::Lookup(hwnd);
  return w && w->unicode;
}

LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (host::Fails("DefWindowProcW")) return 0;
  return host::DefProcW(hwnd, msg, wParam, lParam);
}

BOOL WINAPI GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  host::Locked locked;
  if (host::Fails("GetMessageW")) return -1;
  return host::GetMessageAs(msg, hwnd, filterMin, filterMax, true);
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
  host::Locked locked;
  if (host::Fails("DispatchMessageW")) return 0;
  return host::DispatchAs(msg, true);
}

BOOL WINAPI PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("PostMessageW")) return FALSE;
  return host::PostAs(hwnd, msg, wParam, lParam, true);
}

BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("PostThreadMessageW")) return FALSE;
  return host::PostToThread(threadId, msg, wParam, lParam, true);
}

LRESULT WINAPI SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("SendMessageW")) return 0;
  return host::SendAs(hwnd, msg, wParam, lParam, true);
}

BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
  host::Locked locked;
  if (host::Fails("SetWindowTextW") || !host::Lookup(hwnd)) return FALSE;
  return host::SendAs(hwnd, WM_SETTEXT, 0, (LPARAM)text, true) != 0;
}

int WINAPI GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
  host::Locked locked;
  if (host::Fails("GetWindowTextW") || !host::Lookup(hwnd) || maxCount <= 0 || !host::Given(text)) return 0;
  text[0] = L'\0';
  return (int)host::SendAs(hwnd, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)text, true);
}

int WINAPI GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
  host::Locked locked;
  if (host::Fails("GetClassNameW")) return 0;
  Window* w = host::Lookup(hwnd);
  if (!w || maxCount <= 0 || !host::Given(className)) return 0;
  return (int)host::CopyOut(host::Widen(w->cls->name.data(), w->cls->name.size()), className, (WPARAM)maxCount);
}

// As FindWindowA; a title with characters outside the code page must match
// the window's wide text exactly.
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  host::Locked locked;
  if (host::Fails("FindWindowW")) return nullptr;
  std::string cls, title;
  LPCSTR narrowClass = (LPCSTR)className;
  if (className && !host::IsIntAtom(narrowClass)) {
    cls = host::Narrow(className, wcslen(className));
    narrowClass = cls.c_str();
  }
  if (windowName) title = host::Narrow(windowName, wcslen(windowName));
  bool exact = windowName && host::Widen(title.data(), title.size()) != windowName;
  for (HWND hwnd : host::ZOrder()) {
    Window* w = host::Find(hwnd);
    if (!w || w->destroying) continue;
    bool classMatches = !className || (host::IsIntAtom(narrowClass) ? w->cls->atom == (ATOM)(uintptr_t)narrowClass
                                                                     : host::SameName(w->cls->name.c_str(), narrowClass));
    bool titleMatches = !windowName || (exact ? w->wideText == windowName : host::SameName(w->text.c_str(), title.c_str()));
    if (classMatches && titleMatches) return hwnd;
  }
  return nullptr;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR cursorName) {
  if (host::Fails("LoadCursorW")) return nullptr;
  host::SkipNextCheck();
  if (host::IsIntAtom((LPCSTR)cursorName)) return LoadCursorA(instance, (LPCSTR)cursorName);
  return LoadCursorA(instance, host::Narrow(cursorName, wcslen(cursorName)).c_str());
}

// The box shows its text in the ANSI code page.
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  host::Locked locked;
  if (host::Fails("MessageBoxW")) return 0;
  std::string narrowText = text ? host::Narrow(text, wcslen(text)) : "";
  std::string narrowCaption = caption ? host::Narrow(caption, wcslen(caption)) : "";
  host::SkipNextCheck();
  return MessageBoxA(owner, text ? narrowText.c_str() : nullptr, caption ? narrowCaption.c_str() : nullptr, type);
}

namespace host {
namespace {

// One character of UTF-8 from text[*at] on (n bytes in all); a malformed
// sequence is U+FFFD, as Windows gives it without MB_ERR_INVALID_CHARS.
wchar_t Utf8At(const unsigned char* text, size_t n, size_t* at) {
  unsigned c = text[(*at)++];
  if (c < 0x80) return (wchar_t)c;
  const int more = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  unsigned code = c & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    if (*at >= n || (text[*at] & 0xC0) != 0x80) return 0xFFFD;
    code = code << 6 | (text[(*at)++] & 0x3F);
  }
  const unsigned least[] = {0, 0x80, 0x800, 0x10000};
  if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0xFFFD;
  return (wchar_t)code;
}

size_t Utf8Of(wchar_t wide, char* out) {
  unsigned c = (unsigned)wide;
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
  if (c < 0x80) return out[0] = (char)c, 1;
  if (c < 0x800) return out[0] = (char)(0xC0 | c >> 6), out[1] = (char)(0x80 | (c & 0x3F)), 2;
  if (c < 0x10000)
    return out[0] = (char)(0xE0 | c >> 12), out[1] = (char)(0x80 | (c >> 6 & 0x3F)), out[2] = (char)(0x80 | (c & 0x3F)), 3;
  out[0] = (char)(0xF0 | c >> 18), out[1] = (char)(0x80 | (c >> 12 & 0x3F));
  out[2] = (char)(0x80 | (c >> 6 & 0x3F)), out[3] = (char)(0x80 | (c & 0x3F));
  return 4;
}

// The caller's room, or how much it takes when there is none: 0 with
// ERROR_INSUFFICIENT_BUFFER when it does not fit.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& text, Unit* out, int room) {
  if (room == 0) return (int)text.size();
  if ((size_t)room < text.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(out, text.data(), text.size() * sizeof(Unit));
  return (int)text.size();
}

}  // namespace
}  // namespace host

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int room) {
  (void)flags;  // no flag changes these two code pages' results here
  if (!text || length == 0 || room < 0 || (room > 0 && !wide) || (codePage != CP_ACP && codePage != 1252 && codePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t n = length < 0 ? strlen(text) + 1 : (size_t)length;
  std::wstring out;
  const unsigned char* bytes = (const unsigned char*)text;
  for (size_t at = 0; at < n;) out += codePage == CP_UTF8 ? host::Utf8At(bytes, n, &at) : host::WidenChar(bytes[at++]);
  return host::Deliver(out, wide, room);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int room,
                               LPCSTR defaultChar, BOOL* usedDefault) {
  (void)flags;
  const bool utf8 = codePage == CP_UTF8;
  // Windows refuses a default character for UTF-8; Wine takes it, and so does this layer.
  if (!wide || length == 0 || room < 0 || (room > 0 && !text) || (!utf8 && codePage != CP_ACP && codePage != 1252)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t n = length < 0 ? wcslen(wide) + 1 : (size_t)length;
  std::string out;
  bool defaulted = false;
  for (size_t i = 0; i < n; ++i) {
    char bytes[4];
    if (utf8) {
      out.append(bytes, host::Utf8Of(wide[i], bytes));
      continue;
    }
    const char narrow = host::NarrowChar(wide[i]);
    const bool unmapped = narrow == '?' && wide[i] != L'?';
    defaulted |= unmapped;
    out += unmapped && defaultChar ? *defaultChar : narrow;
  }
  if (usedDefault) *usedDefault = defaulted;
  return host::Deliver(out, text, room);
}
