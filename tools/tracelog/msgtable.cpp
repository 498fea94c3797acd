// Window message names (msgtable.h): one row a name, the first row of a
// number its name on lines; a hashed index over the rows for reading.
#include "msgtable.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

// Ascending by number; a second row of a number is another name for it.
const TL_NAME kNames[] = {
    {0x0000, "WM_NULL"}, {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"}, {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"}, {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"}, {0x000B, "WM_SETREDRAW"}, {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"}, {0x0011, "WM_QUERYENDSESSION"},
    {0x0012, "WM_QUIT"}, {0x0013, "WM_QUERYOPEN"}, {0x0014, "WM_ERASEBKGND"}, {0x0015, "WM_SYSCOLORCHANGE"},
    {0x0016, "WM_ENDSESSION"}, {0x0018, "WM_SHOWWINDOW"}, {0x001A, "WM_SETTINGCHANGE"},
    {0x001A, "WM_WININICHANGE"}, {0x001B, "WM_DEVMODECHANGE"}, {0x001C, "WM_ACTIVATEAPP"},
    {0x001D, "WM_FONTCHANGE"}, {0x001E, "WM_TIMECHANGE"}, {0x001F, "WM_CANCELMODE"}, {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"}, {0x0022, "WM_CHILDACTIVATE"}, {0x0023, "WM_QUEUESYNC"},
    {0x0024, "WM_GETMINMAXINFO"}, {0x0026, "WM_PAINTICON"}, {0x0027, "WM_ICONERASEBKGND"},
    {0x0028, "WM_NEXTDLGCTL"}, {0x002A, "WM_SPOOLERSTATUS"}, {0x002B, "WM_DRAWITEM"}, {0x002C, "WM_MEASUREITEM"},
    {0x002D, "WM_DELETEITEM"}, {0x002E, "WM_VKEYTOITEM"}, {0x002F, "WM_CHARTOITEM"}, {0x0030, "WM_SETFONT"},
    {0x0031, "WM_GETFONT"}, {0x0032, "WM_SETHOTKEY"}, {0x0033, "WM_GETHOTKEY"}, {0x0037, "WM_QUERYDRAGICON"},
    {0x0039, "WM_COMPAREITEM"}, {0x003D, "WM_GETOBJECT"}, {0x0041, "WM_COMPACTING"}, {0x0044, "WM_COMMNOTIFY"},
    {0x0046, "WM_WINDOWPOSCHANGING"}, {0x0047, "WM_WINDOWPOSCHANGED"}, {0x0048, "WM_POWER"},
    {0x004A, "WM_COPYDATA"}, {0x004B, "WM_CANCELJOURNAL"}, {0x004E, "WM_NOTIFY"},
    {0x0050, "WM_INPUTLANGCHANGEREQUEST"}, {0x0051, "WM_INPUTLANGCHANGE"}, {0x0052, "WM_TCARD"},
    {0x0053, "WM_HELP"}, {0x0054, "WM_USERCHANGED"}, {0x0055, "WM_NOTIFYFORMAT"}, {0x007B, "WM_CONTEXTMENU"},
    {0x007C, "WM_STYLECHANGING"}, {0x007D, "WM_STYLECHANGED"}, {0x007E, "WM_DISPLAYCHANGE"},
    {0x007F, "WM_GETICON"}, {0x0080, "WM_SETICON"}, {0x0081, "WM_NCCREATE"}, {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"}, {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"}, {0x0086, "WM_NCACTIVATE"},
    {0x0087, "WM_GETDLGCODE"}, {0x0088, "WM_SYNCPAINT"}, {0x00A0, "WM_NCMOUSEMOVE"},
    {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"}, {0x00A3, "WM_NCLBUTTONDBLCLK"},
    {0x00A4, "WM_NCRBUTTONDOWN"}, {0x00A5, "WM_NCRBUTTONUP"}, {0x00A6, "WM_NCRBUTTONDBLCLK"},
    {0x00A7, "WM_NCMBUTTONDOWN"}, {0x00A8, "WM_NCMBUTTONUP"}, {0x00A9, "WM_NCMBUTTONDBLCLK"},
    {0x00AB, "WM_NCXBUTTONDOWN"}, {0x00AC, "WM_NCXBUTTONUP"}, {0x00AD, "WM_NCXBUTTONDBLCLK"},
    {0x00FE, "WM_INPUT_DEVICE_CHANGE"}, {0x00FF, "WM_INPUT"}, {0x0100, "WM_KEYDOWN"}, {0x0100, "WM_KEYFIRST"},
    {0x0101, "WM_KEYUP"}, {0x0102, "WM_CHAR"}, {0x0103, "WM_DEADCHAR"}, {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"}, {0x0106, "WM_SYSCHAR"}, {0x0107, "WM_SYSDEADCHAR"}, {0x0109, "WM_UNICHAR"},
    {0x0109, "WM_KEYLAST"}, {0x010D, "WM_IME_STARTCOMPOSITION"}, {0x010E, "WM_IME_ENDCOMPOSITION"},
    {0x010F, "WM_IME_COMPOSITION"}, {0x010F, "WM_IME_KEYLAST"}, {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"}, {0x0112, "WM_SYSCOMMAND"}, {0x0113, "WM_TIMER"}, {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"}, {0x0116, "WM_INITMENU"}, {0x0117, "WM_INITMENUPOPUP"}, {0x0119, "WM_GESTURE"},
    {0x011A, "WM_GESTURENOTIFY"}, {0x011F, "WM_MENUSELECT"}, {0x0120, "WM_MENUCHAR"}, {0x0121, "WM_ENTERIDLE"},
    {0x0122, "WM_MENURBUTTONUP"}, {0x0123, "WM_MENUDRAG"}, {0x0124, "WM_MENUGETOBJECT"},
    {0x0125, "WM_UNINITMENUPOPUP"}, {0x0126, "WM_MENUCOMMAND"}, {0x0127, "WM_CHANGEUISTATE"},
    {0x0128, "WM_UPDATEUISTATE"}, {0x0129, "WM_QUERYUISTATE"}, {0x0132, "WM_CTLCOLORMSGBOX"},
    {0x0133, "WM_CTLCOLOREDIT"}, {0x0134, "WM_CTLCOLORLISTBOX"}, {0x0135, "WM_CTLCOLORBTN"},
    {0x0136, "WM_CTLCOLORDLG"}, {0x0137, "WM_CTLCOLORSCROLLBAR"}, {0x0138, "WM_CTLCOLORSTATIC"},
    {0x01E1, "MN_GETHMENU"}, {0x0200, "WM_MOUSEMOVE"}, {0x0200, "WM_MOUSEFIRST"}, {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"}, {0x0203, "WM_LBUTTONDBLCLK"}, {0x0204, "WM_RBUTTONDOWN"}, {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"}, {0x0207, "WM_MBUTTONDOWN"}, {0x0208, "WM_MBUTTONUP"},
    {0x0209, "WM_MBUTTONDBLCLK"}, {0x020A, "WM_MOUSEWHEEL"}, {0x020B, "WM_XBUTTONDOWN"}, {0x020C, "WM_XBUTTONUP"},
    {0x020D, "WM_XBUTTONDBLCLK"}, {0x020E, "WM_MOUSEHWHEEL"}, {0x020E, "WM_MOUSELAST"},
    {0x0210, "WM_PARENTNOTIFY"}, {0x0211, "WM_ENTERMENULOOP"}, {0x0212, "WM_EXITMENULOOP"},
    {0x0213, "WM_NEXTMENU"}, {0x0214, "WM_SIZING"}, {0x0215, "WM_CAPTURECHANGED"}, {0x0216, "WM_MOVING"},
    {0x0218, "WM_POWERBROADCAST"}, {0x0219, "WM_DEVICECHANGE"}, {0x0220, "WM_MDICREATE"},
    {0x0221, "WM_MDIDESTROY"}, {0x0222, "WM_MDIACTIVATE"}, {0x0223, "WM_MDIRESTORE"}, {0x0224, "WM_MDINEXT"},
    {0x0225, "WM_MDIMAXIMIZE"}, {0x0226, "WM_MDITILE"}, {0x0227, "WM_MDICASCADE"},
    {0x0228, "WM_MDIICONARRANGE"}, {0x0229, "WM_MDIGETACTIVE"}, {0x0230, "WM_MDISETMENU"},
    {0x0231, "WM_ENTERSIZEMOVE"}, {0x0232, "WM_EXITSIZEMOVE"}, {0x0233, "WM_DROPFILES"},
    {0x0234, "WM_MDIREFRESHMENU"}, {0x0238, "WM_POINTERDEVICECHANGE"}, {0x0239, "WM_POINTERDEVICEINRANGE"},
    {0x023A, "WM_POINTERDEVICEOUTOFRANGE"}, {0x0240, "WM_TOUCH"}, {0x0241, "WM_NCPOINTERUPDATE"},
    {0x0242, "WM_NCPOINTERDOWN"}, {0x0243, "WM_NCPOINTERUP"}, {0x0245, "WM_POINTERUPDATE"},
    {0x0246, "WM_POINTERDOWN"}, {0x0247, "WM_POINTERUP"}, {0x0249, "WM_POINTERENTER"},
    {0x024A, "WM_POINTERLEAVE"}, {0x024B, "WM_POINTERACTIVATE"}, {0x024C, "WM_POINTERCAPTURECHANGED"},
    {0x024D, "WM_TOUCHHITTESTING"}, {0x024E, "WM_POINTERWHEEL"}, {0x024F, "WM_POINTERHWHEEL"},
    {0x0251, "WM_POINTERROUTEDTO"}, {0x0252, "WM_POINTERROUTEDAWAY"}, {0x0253, "WM_POINTERROUTEDRELEASED"},
    {0x0281, "WM_IME_SETCONTEXT"}, {0x0282, "WM_IME_NOTIFY"}, {0x0283, "WM_IME_CONTROL"},
    {0x0284, "WM_IME_COMPOSITIONFULL"}, {0x0285, "WM_IME_SELECT"}, {0x0286, "WM_IME_CHAR"},
    {0x0288, "WM_IME_REQUEST"}, {0x0290, "WM_IME_KEYDOWN"}, {0x0291, "WM_IME_KEYUP"},
    {0x02A0, "WM_NCMOUSEHOVER"}, {0x02A1, "WM_MOUSEHOVER"}, {0x02A2, "WM_NCMOUSELEAVE"},
    {0x02A3, "WM_MOUSELEAVE"}, {0x02B1, "WM_WTSSESSION_CHANGE"}, {0x02C0, "WM_TABLET_FIRST"},
    {0x02DF, "WM_TABLET_LAST"}, {0x02E0, "WM_DPICHANGED"}, {0x02E2, "WM_DPICHANGED_BEFOREPARENT"},
    {0x02E3, "WM_DPICHANGED_AFTERPARENT"}, {0x02E4, "WM_GETDPISCALEDSIZE"}, {0x0300, "WM_CUT"},
    {0x0301, "WM_COPY"}, {0x0302, "WM_PASTE"}, {0x0303, "WM_CLEAR"}, {0x0304, "WM_UNDO"},
    {0x0305, "WM_RENDERFORMAT"}, {0x0306, "WM_RENDERALLFORMATS"}, {0x0307, "WM_DESTROYCLIPBOARD"},
    {0x0308, "WM_DRAWCLIPBOARD"}, {0x0309, "WM_PAINTCLIPBOARD"}, {0x030A, "WM_VSCROLLCLIPBOARD"},
    {0x030B, "WM_SIZECLIPBOARD"}, {0x030C, "WM_ASKCBFORMATNAME"}, {0x030D, "WM_CHANGECBCHAIN"},
    {0x030E, "WM_HSCROLLCLIPBOARD"}, {0x030F, "WM_QUERYNEWPALETTE"}, {0x0310, "WM_PALETTEISCHANGING"},
    {0x0311, "WM_PALETTECHANGED"}, {0x0312, "WM_HOTKEY"}, {0x0317, "WM_PRINT"}, {0x0318, "WM_PRINTCLIENT"},
    {0x0319, "WM_APPCOMMAND"}, {0x031A, "WM_THEMECHANGED"}, {0x031D, "WM_CLIPBOARDUPDATE"},
    {0x031E, "WM_DWMCOMPOSITIONCHANGED"}, {0x031F, "WM_DWMNCRENDERINGCHANGED"},
    {0x0320, "WM_DWMCOLORIZATIONCOLORCHANGED"}, {0x0321, "WM_DWMWINDOWMAXIMIZEDCHANGE"},
    {0x0323, "WM_DWMSENDICONICTHUMBNAIL"}, {0x0326, "WM_DWMSENDICONICLIVEPREVIEWBITMAP"},
    {0x033F, "WM_GETTITLEBARINFOEX"}, {0x0358, "WM_HANDHELDFIRST"}, {0x035F, "WM_HANDHELDLAST"},
    {0x0360, "WM_AFXFIRST"}, {0x037F, "WM_AFXLAST"}, {0x0380, "WM_PENWINFIRST"}, {0x038F, "WM_PENWINLAST"},
    {0x03E0, "WM_DDE_INITIATE"}, {0x03E0, "WM_DDE_FIRST"}, {0x03E1, "WM_DDE_TERMINATE"},
    {0x03E2, "WM_DDE_ADVISE"}, {0x03E3, "WM_DDE_UNADVISE"}, {0x03E4, "WM_DDE_ACK"}, {0x03E5, "WM_DDE_DATA"},
    {0x03E6, "WM_DDE_REQUEST"}, {0x03E7, "WM_DDE_POKE"}, {0x03E8, "WM_DDE_EXECUTE"}, {0x03E8, "WM_DDE_LAST"},
    {0x0400, "WM_USER"}, {0x8000, "WM_APP"},
};
const size_t kCount = sizeof kNames / sizeof kNames[0];

// Names the log writes for other numbers than the headers give them.
const TL_NAME kLogOnly[] = {{0x0108, "WM_KEYLAST"}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// FNV-1a. With fold, wm_paint hashes as WM_PAINT does. The cast keeps a byte above 127 from being
// sign-extended into the upper bits.
uint32_t Hash(std::string_view s, bool fold) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ (unsigned char)(fold ? Upper(c) : c)) * 16777619u;
  return h;
}

// Folding raises only a, so with fold b must be upper case already, as the table's names and
// REGISTERED: are.
bool Same(std::string_view a, const char* b, bool fold) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  if (!fold) return memcmp(a.data(), b, n) == 0;
  for (size_t i = 0; i < n; ++i)
    if ((fold ? Upper(a[i]) : a[i]) != b[i]) return false;
  return true;
}

// Open addressing over the rows: 1024 slots for under 300 names.
struct Index {
  // A power of two, so that & (kSlots - 1) wraps a probe around. There must be more slots than
  // rows, since a search for an unknown name stops only at an empty slot.
  enum { kSlots = 1024 };
  short slot[kSlots];
  unsigned char length[sizeof kNames / sizeof kNames[0]];
  short primary[0x400];  // the first row of each number below WM_USER, or -1
  // Enters each row by its name, then notes the first row of each number below WM_USER. 0x001A has
  // two rows: both names are found, but it is shown as WM_SETTINGCHANGE, the upper one. So the
  // order of the rows of one number matters.
  Index() {
    for (short& s : slot) s = -1;
    for (short& p : primary) p = -1;
    for (size_t i = 0; i < kCount; ++i) {
      length[i] = (unsigned char)strlen(kNames[i].name);
      uint32_t h = Hash(kNames[i].name, false) & (kSlots - 1);
      while (slot[h] >= 0) h = (h + 1) & (kSlots - 1);
      slot[h] = (short)i;
      if (kNames[i].msg < 0x400 && primary[kNames[i].msg] < 0) primary[kNames[i].msg] = (short)i;
    }
  }
  // Names are upper case in the table, so a folded hash finds any case.
  uint32_t Find(std::string_view name, bool fold) const {
    // Walks from the hash's slot over whatever collided there until the name matches. An empty
    // slot means the name is missing, since the constructor would have used that slot for it.
    uint32_t h = Hash(name, fold) & (kSlots - 1);
    for (; slot[h] >= 0; h = (h + 1) & (kSlots - 1))
      if (length[slot[h]] == name.size() && Same(name, kNames[slot[h]].name, fold)) return kNames[slot[h]].msg;
    return TL_NO_MESSAGE;
  }
};

// Built at the first call, so it doesn't depend on the order in which files set up their statics;
// C++ lets only one thread build it.
const Index& TheIndex() {
  static const Index index;
  return index;
}

int Digit(char c, int base) {
  // 99 stands for no digit and is above both bases in use. A is 10, so it fails in base 10 and
  // passes in 16.
  int d = c >= '0' && c <= '9' ? c - '0' : Upper(c) >= 'A' && Upper(c) <= 'F' ? Upper(c) - 'A' + 10 : 99;
  return d < base ? d : -1;
}

// Digits in a base, up to 32 bits; false for anything else.
bool Number(std::string_view s, int base, uint32_t* n) {
  // Ten characters are enough for 4294967295, and even ten hex digits, 40 bits, can't overflow v.
  // Leading zeros count towards the ten.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = Digit(c, base);
    if (d < 0) return false;
    v = v * (uint64_t)base + (uint64_t)d;
  }
  // 4294967296 has ten digits too but needs 33 bits. On failure n is left as it was.
  if (v > 0xFFFFFFFFu) return false;
  *n = (uint32_t)v;
  return true;
}

// Without a prefix the digits are decimal: 100 is 0x0064, while 0x100 is WM_KEYDOWN. A prefix with
// nothing after it is tried as decimal and fails.
bool AnyNumber(std::string_view s, uint32_t* n) {
  if (s.size() > 2 && (s.substr(0, 2) == "0x" || s.substr(0, 2) == "0X" || s.substr(0, 2) == "#x"))
    return Number(s.substr(2), 16, n);
  return Number(s, 10, n);
}

}  // namespace

// Reads a name exactly as a log has it, case included; the looser forms a user may type are for
// TL_UserMessage. Whatever isn't known gives TL_NO_MESSAGE.
uint32_t TL_LogMessage(std::string_view name) {
  if (name.size() > 2 && name[0] == '#' && name[1] == 'x') {
    uint32_t n;
    for (char c : name.substr(2))
      if (c >= 'a' && c <= 'f') return TL_NO_MESSAGE;  // the log writes upper case
    return Number(name.substr(2), 16, &n) ? n : TL_NO_MESSAGE;
  }
  // Ahead of the index, which has WM_KEYLAST as 0x0109, while in a log it means 0x0108.
  for (const TL_NAME& other : kLogOnly)
    if (Same(name, other.name, false)) return other.msg;
  return TheIndex().Find(name, false);
}

// The view returned is a constant name or lies in buffer, so buffer needs 24 bytes and must
// outlive the view. TL_UserMessage reads each form back: 0x0401 gives WM_USER+1, 0xC001 gives
// registered:0xC001, and 0x0009, which has no row, gives #x0009.
std::string_view TL_ShowName(uint32_t msg, char* buffer) {
  if (msg < 0x400) {
    short row = TheIndex().primary[msg];
    if (row >= 0) return kNames[row].name;
  }
  int n;
  if (msg == 0x400)
    return "WM_USER";
  else if (msg == 0x8000)
    return "WM_APP";
  else if (msg > 0x400 && msg < 0x8000)
    n = snprintf(buffer, 24, "WM_USER+%u", msg - 0x400);
  else if (msg > 0x8000 && msg < 0xC000)
    n = snprintf(buffer, 24, "WM_APP+%u", msg - 0x8000);
  else if (msg >= 0xC000 && msg <= 0xFFFF)
    n = snprintf(buffer, 24, "registered:0x%04X", msg);
  else
    n = snprintf(buffer, 24, "#x%04X", msg);
  // The longest form, registered:0xFFFF, has 17 characters, so snprintf never cuts and n is the
  // length written.
  return std::string_view(buffer, (size_t)n);
}

// Tries a number, then a base with an offset, then registered:, then a name in any case. No name
// in the table holds a plus or a colon, so the forms can't be mistaken for one another.
uint32_t TL_UserMessage(std::string_view text) {
  uint32_t n;
  if (AnyNumber(text, &n)) return n;
  size_t plus = text.find('+');
  if (plus != std::string_view::npos) {
    // Cut at the first plus, so the base has none and the recursion goes one level deep. Any
    // spelling of the base will do: wm_user+5, 0x400+5 and 1024+5 are all 0x0405.
    uint32_t base = TL_UserMessage(text.substr(0, plus));
    // The offset must stay in the base's own range: 0x0400 + 0x7BFF is 0x7FFF, the last before
    // WM_APP, and 0x8000 + 0x3FFF is 0xBFFF, the last before registered messages.
    if ((base == 0x400 || base == 0x8000) && AnyNumber(text.substr(plus + 1), &n) &&
        n < (base == 0x400 ? 0x7C00u : 0x4000u))
      return base + n;
    return TL_NO_MESSAGE;
  }
  // 11 is the length of the prefix. The number may be decimal, 49153 for 0xC001; one out of range
  // goes on to the index and isn't found there.
  if (text.size() > 11 && Same(text.substr(0, 11), "REGISTERED:", true) && AnyNumber(text.substr(11), &n) &&
      n >= 0xC000 && n <= 0xFFFF)
    return n;
  return TheIndex().Find(text, true);
}

// Scores each row against the text and returns the nearest, at most count of them. Distance has no
// limit, so even nonsense gets suggestions.
std::vector<std::string> TL_ClosestNames(std::string_view text, size_t count) {
  std::string want;
  // Raised because the table is upper case, and cut at 64 because the work for each row grows with
  // the length.
  for (char c : text.substr(0, 64)) want += Upper(c);
  // Edit distance, with a prefix of WM_ added when the user left it out.
  auto distance = [](const std::string& a, const char* b) {
    size_t m = strlen(b);
    // One row of the edit distance table: before pass i, row[j] is the distance from the first i -
    // 1 characters of a to the first j of b. At the start a's part is empty, which takes j
    // insertions.
    std::vector<size_t> row(m + 1);
    for (size_t j = 0; j <= m; ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      // Keeps the value up and to the left, which row itself has already overwritten.
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= m; ++j) {
        size_t up = row[j];
        // Drop a's character, add b's, or go on from diagonal, free when the two agree. WM_PANT to
        // WM_PAINT costs 1, for the added I.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[m];
  };
  std::vector<std::pair<size_t, const char*>> scored;
  for (const TL_NAME& n : kNames) {
    size_t d = distance(want, n.name);
    // As typed, paint is 3 away from WM_PAINT, and 0 with the prefix. The smaller counts, so
    // MN_GETHMENU, which has another prefix, still scores 0 as typed.
    if (want.compare(0, 3, "WM_") != 0) d = std::min(d, distance("WM_" + want, n.name));
    scored.emplace_back(d, n.name);
  }
  // Stable, so names equally far away keep the table's order by number.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < scored.size() && names.size() < count; ++i) names.push_back(scored[i].second);
  return names;
}

// Hands out the table itself, which lives as long as the program. Second names are rows of their
// own, and the log's 0x0108 is not in it.
const TL_NAME* TL_Names(size_t* count) {
  *count = kCount;
  return kNames;
}
