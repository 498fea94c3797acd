// Decoded parameters (decode.h), from the meanings Windows documents for
// each message's WPARAM and LPARAM.
#include "decode.h"

#include "filter.h"

#include <stdarg.h>
#include <stdio.h>

namespace {

// Turns a window message's number, parameters and result into readable text at the end of the
// caller's string. TL_DecodeParameters picks a branch by message number; the branch splits the
// values into 16-bit halves, looks codes up in the constant tables and appends words through the
// small helpers. WM_SIZE with an LPARAM of 0x012C0190 becomes " (restored 400 x 300)". A message
// without a branch leaves the string as it was. TL_DecodeResult does the same for the answer to
// WM_NCHITTEST.
int Low(uint64_t v) { return (int)(v & 0xFFFF); }
int High(uint64_t v) { return (int)((v >> 16) & 0xFFFF); }
// The cast through short keeps the sign, which coordinates left of or above the origin need:
// 0xFFF0 gives -16, where Low gives 65520.
int SignedLow(uint64_t v) { return (int)(short)(v & 0xFFFF); }
int SignedHigh(uint64_t v) { return (int)(short)((v >> 16) & 0xFFFF); }

struct Named {
  int value;
  const char* name;
};

// Returns the first match, or null when the value is not in the table, so callers must supply
// their own text for that case.
const char* NameIn(const Named* table, size_t n, int value) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].value == value) return table[i].name;
  return nullptr;
}
// Takes the array itself; with a pointer the sizeof division would give a wrong count.
#define NAME_IN(table, value) NameIn(table, sizeof table / sizeof table[0], value)

// Two codes are negative, so a 16-bit hit-test value must be sign-extended before it is looked up
// here.
const Named kHitTests[] = {
    {-2, "HTERROR"},     {-1, "HTTRANSPARENT"}, {0, "HTNOWHERE"},   {1, "HTCLIENT"},     {2, "HTCAPTION"},
    {3, "HTSYSMENU"},    {4, "HTGROWBOX"},      {5, "HTMENU"},      {6, "HTHSCROLL"},    {7, "HTVSCROLL"},
    {8, "HTMINBUTTON"},  {9, "HTMAXBUTTON"},    {10, "HTLEFT"},     {11, "HTRIGHT"},     {12, "HTTOP"},
    {13, "HTTOPLEFT"},   {14, "HTTOPRIGHT"},    {15, "HTBOTTOM"},   {16, "HTBOTTOMLEFT"}, {17, "HTBOTTOMRIGHT"},
    {18, "HTBORDER"},    {19, "HTOBJECT"},      {20, "HTCLOSE"},    {21, "HTHELP"},
};

// The low four bits of these values are zero; callers mask them off before the lookup.
const Named kSysCommands[] = {
    {0xF000, "SC_SIZE"},     {0xF010, "SC_MOVE"},       {0xF020, "SC_MINIMIZE"},    {0xF030, "SC_MAXIMIZE"},
    {0xF040, "SC_NEXTWINDOW"}, {0xF050, "SC_PREVWINDOW"}, {0xF060, "SC_CLOSE"},     {0xF070, "SC_VSCROLL"},
    {0xF080, "SC_HSCROLL"},  {0xF090, "SC_MOUSEMENU"},  {0xF100, "SC_KEYMENU"},     {0xF110, "SC_ARRANGE"},
    {0xF120, "SC_RESTORE"},  {0xF130, "SC_TASKLIST"},   {0xF140, "SC_SCREENSAVE"},  {0xF150, "SC_HOTKEY"},
    {0xF160, "SC_DEFAULT"},  {0xF170, "SC_MONITORPOWER"}, {0xF180, "SC_CONTEXTHELP"},
};

// Digits, letters, the numeric pad's digits and the function keys are absent, because KeyName
// forms those names by arithmetic.
const Named kVirtualKeys[] = {
    {0x01, "VK_LBUTTON"}, {0x02, "VK_RBUTTON"}, {0x03, "VK_CANCEL"}, {0x04, "VK_MBUTTON"}, {0x08, "VK_BACK"},
    {0x09, "VK_TAB"},     {0x0C, "VK_CLEAR"},   {0x0D, "VK_RETURN"}, {0x10, "VK_SHIFT"},   {0x11, "VK_CONTROL"},
    {0x12, "VK_MENU"},    {0x13, "VK_PAUSE"},   {0x14, "VK_CAPITAL"}, {0x1B, "VK_ESCAPE"}, {0x20, "VK_SPACE"},
    {0x21, "VK_PRIOR"},   {0x22, "VK_NEXT"},    {0x23, "VK_END"},    {0x24, "VK_HOME"},    {0x25, "VK_LEFT"},
    {0x26, "VK_UP"},      {0x27, "VK_RIGHT"},   {0x28, "VK_DOWN"},   {0x29, "VK_SELECT"},  {0x2A, "VK_PRINT"},
    {0x2B, "VK_EXECUTE"}, {0x2C, "VK_SNAPSHOT"}, {0x2D, "VK_INSERT"}, {0x2E, "VK_DELETE"}, {0x2F, "VK_HELP"},
    {0x5B, "VK_LWIN"},    {0x5C, "VK_RWIN"},    {0x5D, "VK_APPS"},   {0x5F, "VK_SLEEP"},   {0x6A, "VK_MULTIPLY"},
    {0x6B, "VK_ADD"},     {0x6C, "VK_SEPARATOR"}, {0x6D, "VK_SUBTRACT"}, {0x6E, "VK_DECIMAL"}, {0x6F, "VK_DIVIDE"},
    {0x90, "VK_NUMLOCK"}, {0x91, "VK_SCROLL"},  {0xA0, "VK_LSHIFT"}, {0xA1, "VK_RSHIFT"}, {0xA2, "VK_LCONTROL"},
    {0xA3, "VK_RCONTROL"}, {0xA4, "VK_LMENU"},  {0xA5, "VK_RMENU"},  {0xBA, "VK_OEM_1"},  {0xBB, "VK_OEM_PLUS"},
    {0xBC, "VK_OEM_COMMA"}, {0xBD, "VK_OEM_MINUS"}, {0xBE, "VK_OEM_PERIOD"}, {0xBF, "VK_OEM_2"}, {0xC0, "VK_OEM_3"},
    {0xDB, "VK_OEM_4"},   {0xDC, "VK_OEM_5"},   {0xDD, "VK_OEM_6"},  {0xDE, "VK_OEM_7"},
};

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void Add(std::string* to, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string* to, const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had, so a longer text is cut to the 159
  // characters that fit. A negative return, an error, appends nothing.
  if (n > 0) to->append(text, (size_t)n < sizeof text ? (size_t)n : sizeof text - 1);
}

// Names a virtual key, trying the computed ranges before the table: 0x41 gives 'A', 0x61
// VK_NUMPAD1 and 0x74 VK_F5. These are key codes and not characters, so 0x61 is not the letter a.
// A key without a name comes out as its number.
std::string KeyName(int vk) {
  char text[16];
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    snprintf(text, sizeof text, "'%c'", vk);
    return text;
  }
  if (vk >= 0x60 && vk <= 0x69) {
    snprintf(text, sizeof text, "VK_NUMPAD%d", vk - 0x60);
    return text;
  }
  if (vk >= 0x70 && vk <= 0x87) {
    snprintf(text, sizeof text, "VK_F%d", vk - 0x70 + 1);
    return text;
  }
  if (const char* name = NAME_IN(kVirtualKeys, vk)) return name;
  snprintf(text, sizeof text, "0x%02X", vk);
  return text;
}

// MK_ flags of mouse messages' WPARAM.
std::string Buttons(int keys) {
  static const Named flags[] = {{0x01, "MK_LBUTTON"}, {0x02, "MK_RBUTTON"}, {0x04, "MK_SHIFT"}, {0x08, "MK_CONTROL"},
                                {0x10, "MK_MBUTTON"}, {0x20, "MK_XBUTTON1"}, {0x40, "MK_XBUTTON2"}};
  std::string s;
  // Names are joined in table order: 0x05 gives MK_LBUTTON|MK_SHIFT.
  for (const Named& f : flags)
    if (keys & f.value) s += (s.empty() ? "" : "|") + std::string(f.name);
  return s.empty() ? "no keys" : s;
}

// Writes the same words as Buttons straight into the caller's string, without a string in between.
// The two flag tables must stay alike.
void AppendButtons(std::string* to, int keys) {
  static const Named flags[] = {{0x01, "MK_LBUTTON"}, {0x02, "MK_RBUTTON"}, {0x04, "MK_SHIFT"}, {0x08, "MK_CONTROL"},
                                {0x10, "MK_MBUTTON"}, {0x20, "MK_XBUTTON1"}, {0x40, "MK_XBUTTON2"}};
  // Needed because the caller's string already holds text, so its being empty cannot tell whether
  // a flag was written.
  bool any = false;
  for (const Named& f : flags) {
    if (!(keys & f.value)) continue;
    if (any) *to += '|';
    *to += f.name;
    any = true;
  }
  if (!any) *to += "no keys";
}

// "x 16, y 20": the position of a mouse message's LPARAM, fast, as it is on
// most lines of a trace.
void Position(std::string* to, uint64_t l) {
  *to += "x ";
  TL_AppendNumber(to, SignedLow(l));
  *to += ", y ";
  TL_AppendNumber(to, SignedHigh(l));
}

// The key messages' LPARAM: repeat count, scan code and the flags.
void KeyData(std::string* to, uint64_t lparam) {
  // For example, 0xC01E0001 gives "repeat 1, scan 0x1E, was down, up", since bits 30 and 31 are
  // set.
  Add(to, "repeat %d, scan 0x%02X", Low(lparam), (int)((lparam >> 16) & 0xFF));
  if (lparam & (1u << 24)) *to += ", extended";
  if (lparam & (1u << 29)) *to += ", alt";
  if (lparam & (1u << 30)) *to += ", was down";
  if (lparam & (1u << 31)) *to += ", up";
}

// A character as C writes it, whatever byte it is.
void Character(std::string* to, uint64_t ch) {
  // The quote, the backslash and whatever lies outside printable ASCII are written as hexadecimal,
  // so a carriage return becomes '\x0D' and cannot break the output line.
  if (ch >= 0x20 && ch < 0x7F && ch != '\'' && ch != '\\')
    Add(to, "'%c'", (char)ch);
  else
    Add(to, "'\\x%02llX'", (unsigned long long)ch);
}

}  // namespace

void TL_DecodeParameters(std::string* to, uint32_t msg, uint64_t w, uint64_t l, int bits) {
  size_t start = to->size();
  *to += " (";
  // Two marks are kept: inside tells at the end whether a branch wrote anything, and start is
  // where the string is cut back to if none did.
  size_t inside = to->size();
  switch (msg) {
    case 0x0005: {  // WM_SIZE
      static const char* kinds[] = {"restored", "minimized", "maximized", "maxshow", "maxhide"};
      // The comparison guards the array index, as w comes from the log and may hold any value.
      Add(to, "%s %d x %d", w < 5 ? kinds[w] : "kind ?", Low(l), High(l));
      break;
    }
    case 0x0003:  // WM_MOVE
      Add(to, "x %d, y %d", SignedLow(l), SignedHigh(l));
      break;
    case 0x0006:  // WM_ACTIVATE
      // One hexadecimal digit stands for four bits, so handles are 8 digits wide for 32 bits and
      // 16 for 64.
      Add(to, "%s%s, other 0x%0*llX", Low(w) == 0 ? "WA_INACTIVE" : Low(w) == 1 ? "WA_ACTIVE" : Low(w) == 2 ? "WA_CLICKACTIVE" : "?",
          High(w) ? ", minimized" : "", bits / 4, (unsigned long long)l);
      break;
    case 0x0018: {  // WM_SHOWWINDOW
      static const char* why[] = {"by ShowWindow", "SW_PARENTCLOSING", "SW_OTHERZOOM", "SW_PARENTOPENING",
                                  "SW_OTHERUNZOOM"};
      Add(to, "%s, %s", w ? "shown" : "hidden", l < 5 ? why[l] : "?");
      break;
    }
    case 0x0020: {  // WM_SETCURSOR
      static const char hex[] = "0123456789ABCDEF";
      const char* hit = NAME_IN(kHitTests, SignedLow(l));
      *to += "window 0x";
      // Goes from the highest four bits down, so leading zeros are kept.
      for (int shift = bits - 4; shift >= 0; shift -= 4) *to += hex[(w >> shift) & 15];
      *to += ", ";
      *to += hit ? hit : "HT?";
      *to += ", mouse 0x";
      for (int shift = 12; shift >= 0; shift -= 4) *to += hex[(High(l) >> shift) & 15];
      break;
    }
    case 0x0084:  // WM_NCHITTEST
      Position(to, l);
      break;
    case 0x0100: case 0x0101: case 0x0104: case 0x0105:  // key down and up
      *to += KeyName((int)(w & 0xFFFF)) + ", ";
      KeyData(to, l);
      break;
    case 0x0102: case 0x0103: case 0x0106: case 0x0107:  // characters
      Character(to, w);
      *to += ", ";
      KeyData(to, l);
      break;
    case 0x0111:  // WM_COMMAND
      // A nonzero LPARAM is the control's handle. Without one the high word tells the source: a
      // WPARAM of 0x00010064 gives "id 100, accelerator".
      if (l)
        Add(to, "id %d, code %d, control 0x%0*llX", Low(w), High(w), bits / 4, (unsigned long long)l);
      else
        Add(to, "id %d, %s", Low(w), High(w) == 1 ? "accelerator" : High(w) == 0 ? "menu" : "code ?");
      break;
    case 0x0112: {  // WM_SYSCOMMAND
      // Windows uses the low four bits itself, so 0xF012 must be masked to 0xF010 to be found as
      // SC_MOVE. An unknown command is shown unmasked.
      const char* sc = NAME_IN(kSysCommands, (int)(w & 0xFFF0));
      if (sc)
        *to += sc;
      else
        Add(to, "0x%04X", (int)(w & 0xFFFF));
      // SC_KEYMENU and SC_MOUSEMENU are written without a position.
      if ((w & 0xFFF0) == 0xF100 || (w & 0xFFF0) == 0xF090) break;
      Add(to, ", x %d, y %d", SignedLow(l), SignedHigh(l));
      break;
    }
    case 0x0113:  // WM_TIMER
      *to += "id ";
      TL_AppendNumber(to, (int64_t)w);
      break;
    case 0x020A: case 0x020E:  // the wheels: screen position
      // The delta is signed: a high word of 0xFF88 is -120, one notch towards the user.
      Add(to, "delta %d, %s, x %d, y %d", SignedHigh(w), Buttons(Low(w)).c_str(), SignedLow(l), SignedHigh(l));
      break;
    case 0x020B: case 0x020C: case 0x020D:  // X buttons
      Add(to, "XBUTTON%d, %s, x %d, y %d", High(w), Buttons(Low(w)).c_str(), SignedLow(l), SignedHigh(l));
      break;
    default:
      // The wheel and X button messages have cases above, so this range ends at 0x0209.
      if (msg >= 0x0200 && msg <= 0x0209) {  // mouse in the client area
        Position(to, l);
        *to += ", ";
        AppendButtons(to, (int)(w & 0xFFFF));
      } else if ((msg >= 0x00A0 && msg <= 0x00A9) || (msg >= 0x00AB && msg <= 0x00AD)) {  // non-client mouse
        const char* hit = NAME_IN(kHitTests, (int)(short)(w & 0xFFFF));
        Add(to, "%s, x %d, y %d", hit ? hit : "HT?", SignedLow(l), SignedHigh(l));
      }
      break;
  }
  // Nothing was written after the bracket, so the bracket goes too.
  if (to->size() == inside)
    to->resize(start);
  else
    *to += ')';
}

void TL_DecodeResult(std::string* to, uint32_t msg, uint64_t result, int bits) {
  if (msg != 0x0084) return;  // WM_NCHITTEST
  // A 32-bit result is sign-extended first, so 0xFFFFFFFF becomes -1, HTTRANSPARENT.
  int64_t value = bits == 32 ? (int64_t)(int32_t)(uint32_t)result : (int64_t)result;
  // The range is checked before the cast to int, which would otherwise turn a 64-bit 0x100000001
  // into 1, HTCLIENT.
  const char* hit = value >= -2 && value <= 21 ? NAME_IN(kHitTests, (int)value) : nullptr;
  if (hit) *to += std::string(" (") + hit + ")";
}
