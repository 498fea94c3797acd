// Unicode windows beside ANSI ones: a window of a class registered with
// RegisterClassW takes characters and text wide, an ANSI window in the code
// page (1252 in the rig), and what goes between the two kinds is converted
// as Windows converts it: when GetMessageA or GetMessageW takes a posted
// message, and when a message reaches a procedure of the other kind. What
// each procedure got is compared as literal tables, units in hexadecimal.
#include <windows.h>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <hostctl.h>
#endif

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

namespace {

using Table = std::vector<std::string>;

// Writes two hexadecimal digits for a byte, with a space between bytes, so "\x80\xE9" becomes "80
// E9". A negative count reads up to the terminator; a count of zero or more takes that many units,
// zeros among them.
std::string Units(const char* text, int count = -1) {
  std::string out;
  char unit[8];
  for (int i = 0; count < 0 ? text[i] != 0 : i < count; ++i) {
    // Without the cast a byte such as E9 would be sign-extended where char is signed and print as
    // FFFFFFE9.
    snprintf(unit, sizeof unit, "%s%02X", out.empty() ? "" : " ", (unsigned char)text[i]);
    out += unit;
  }
  return out;
}

// Four digits for a wide unit keep the kinds apart in the tables: e acute shows as E9 in ANSI text
// and as 00E9 in wide text.
std::string Units(const WCHAR* text, int count = -1) {
  std::string out;
  char unit[16];  // room the optimiser can see for any unsigned
  for (int i = 0; count < 0 ? text[i] != 0 : i < count; ++i) {
    snprintf(unit, sizeof unit, "%s%04X", out.empty() ? "" : " ", (unsigned)text[i]);
    out += unit;
  }
  return out;
}

// Both window procedures append here in the order their messages arrive, and the tests read it. It
// outlives a test, so it has to be cleared before the part that is to be compared.
Table got;

void Note(const std::string& line) { got.push_back(line); }

// Pads to four digits and doesn't cut longer values short, so 0x80 reads 0080. A character looks
// the same whichever kind of procedure got it, and only its value tells whether it was converted.
std::string Hex(WPARAM wParam) {
  char text[16];
  snprintf(text, sizeof text, "%04X", (unsigned)wParam);
  return text;
}

// What a procedure of either kind got, with its own kind's structures.
template <typename CreateStruct, typename Char>
LRESULT Record(const char* kind, WNDPROC defaultProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Each line starts with the kind of the procedure that ran, not the kind the window was
  // registered with. The two part ways once a window is subclassed.
  std::string who = kind;
  switch (msg) {
    case WM_CHAR:
    case WM_USER:
      Note(who + (msg == WM_CHAR ? " WM_CHAR " : " WM_USER ") + Hex(wParam));
      // The recorded characters and WM_USER end here, so the default procedure can't add messages
      // of its own to the table.
      return 0;
    case WM_NCCREATE: {
      // The structure type also picks the overload of Units, so names are read in units of the
      // procedure's own kind, and a missing conversion would show in the table. Both members are
      // read as strings: windows of these classes need a title and a class name, not a null title
      // or a class atom.
      const CreateStruct* cs = (const CreateStruct*)lParam;
      Note(who + " WM_NCCREATE " + Units(cs->lpszName) + ", class " + Units(cs->lpszClass));
      break;
    }
    case WM_SETTEXT:
      Note(who + " WM_SETTEXT " + Units((const Char*)lParam));
      break;
    case WM_GETTEXT:
      // For WM_GETTEXT wParam is the room offered, in characters with the terminator. Recording it
      // shows what size a converted call asks the procedure for.
      Note(who + " WM_GETTEXT " + std::to_string(wParam));
      break;
    case WM_GETTEXTLENGTH:
      Note(who + " WM_GETTEXTLENGTH");
      break;
    default:
      break;
  }
  // Creation and text messages must go on: the default WM_NCCREATE stores the title and returns
  // TRUE, without which the window would not be created, and the default text handling keeps and
  // returns the text. The default procedure has to be of the same kind as the caller, since it
  // reads the same pointers.
  return defaultProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WideProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Record<CREATESTRUCTW, WCHAR>("W", DefWindowProcW, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK AnsiProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Record<CREATESTRUCTA, char>("A", DefWindowProcA, hwnd, msg, wParam, lParam);
}

// A class of each kind ("UW" and "UA" with the test's name: under Wine
// classes outlive a test) and a hidden window of each.
class Unicode : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    HostCtl_Reset();
#endif
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ansiClass = "UA" + name;
    // Widening one char at a time is enough because a test's name is a C++ identifier in plain
    // ASCII.
    wideClass = L"UW" + std::wstring(name.begin(), name.end());
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WideProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = wideClass.c_str();
    // A failed assertion here ends SetUp and the test's body is skipped, so the tests can rely on
    // both windows being there.
    ASSERT_NE(0, RegisterClassW(&wc));
    WNDCLASSA ac = {};
    ac.lpfnWndProc = AnsiProc;
    ac.hInstance = GetModuleHandleA(nullptr);
    ac.lpszClassName = ansiClass.c_str();
    ASSERT_NE(0, RegisterClassA(&ac));
    wide = CreateWindowExW(0, wideClass.c_str(), L"w", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ansi = CreateWindowExA(0, ansiClass.c_str(), "a", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, wide);
    ASSERT_NE(nullptr, ansi);
    // Creating the two windows has already recorded a WM_NCCREATE for each; the tests' tables
    // start after that.
    got.clear();
  }
  // Only the windows go. The classes stay registered, which is why their names must differ from
  // test to test.
  void TearDown() override {
    DestroyWindow(wide);
    DestroyWindow(ansi);
  }

  std::string ansiClass;
  std::wstring wideClass;
  HWND wide = nullptr, ansi = nullptr;
};

TEST_F(Unicode, TheKindOfAWindowIsItsClasss) {
  EXPECT_TRUE(IsWindowUnicode(wide));
  EXPECT_FALSE(IsWindowUnicode(ansi));
  char name[64] = "";
  // Either kind of call can read either kind of class name. The result counts characters without
  // the terminator, and as the name is ASCII it has the same length in both kinds.
  EXPECT_EQ((int)wideClass.size(), GetClassNameA(wide, name, sizeof name));
  EXPECT_EQ(std::string(wideClass.begin(), wideClass.end()), name);
  WCHAR wideName[64] = L"";
  EXPECT_EQ((int)ansiClass.size(), GetClassNameW(ansi, wideName, 64));
  EXPECT_EQ(std::wstring(ansiClass.begin(), ansiClass.end()), wideName);
  // Clearing the error first proves that the code checked below was set by the second
  // registration. That one leaves hInstance null, and the name still counts as taken.
  SetLastError(0);
  WNDCLASSW again = {};
  again.lpfnWndProc = WideProc;
  again.lpszClassName = wideClass.c_str();
  EXPECT_EQ(0, RegisterClassW(&again));
  EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError());
}

// A character posted with one kind of call to a window of either kind, taken
// with GetMessageA or GetMessageW and dispatched with the same kind.
TEST_F(Unicode, PostedCharactersAreConvertedWhenTakenAndWhenDispatched) {
  struct Case {
    bool postWide;
    bool toWide;
    // The value is in the units of the posting call: the euro sign is 0x80 for PostMessageA and
    // 0x20AC for PostMessageW.
    WPARAM character;
  };
  // E9 is the same number in both kinds, 4E2D has no place in code page 1252 and turns into 3F, a
  // question mark, and the euro sign has a different number in each kind. Between them they show
  // an unchanged, a lost and a converted character.
  const Case cases[] = {
      {true, true, 0xE9}, {true, true, 0x4E2D}, {false, true, 0xE9}, {false, true, 0x80},
      {true, false, 0xE9}, {true, false, 0x4E2D}, {true, false, 0x20AC}, {false, false, 0x80},
  };
  Table seen;
  // The eight cases run first through the ANSI loop and then through the wide one, which gives the
  // sixteen rows below in that order.
  for (bool loopWide : {false, true}) {
    for (const Case& c : cases) {
      HWND to = c.toWide ? wide : ansi;
      got.clear();
      if (c.postWide)
        PostMessageW(to, WM_CHAR, c.character, 0);
      else
        PostMessageA(to, WM_CHAR, c.character, 0);
      MSG msg;
      // Each case takes its own message off the queue before the next one posts. Comparing with
      // TRUE also catches the -1 that GetMessage returns for an error.
      ASSERT_EQ(TRUE, loopWide ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0));
      if (loopWide)
        DispatchMessageW(&msg);
      else
        DispatchMessageA(&msg);
      // A row shows the value after GetMessage and again in the procedure, so it can be seen at
      // which of the two points a character changed. If no procedure was reached the row says
      // "nothing" and got[0] is not touched.
      seen.push_back(std::string(c.postWide ? "PostMessageW" : "PostMessageA") + " " + Hex(c.character) + " to " +
                     (c.toWide ? "W" : "A") + ", " + (loopWide ? "GetMessageW " : "GetMessageA ") + Hex(msg.wParam) +
                     ", " + (got.empty() ? "nothing" : got[0]));
    }
  }
  // Where a character is lost depends on the loop. 4E2D posted wide to the wide window is 003F as
  // soon as GetMessageA has taken it, and dispatching can't bring it back. Taken with GetMessageW
  // for the ANSI window it is still 4E2D in the message and becomes 003F only on its way into the
  // procedure.
  EXPECT_EQ((Table{
                "PostMessageW 00E9 to W, GetMessageA 00E9, W WM_CHAR 00E9",
                "PostMessageW 4E2D to W, GetMessageA 003F, W WM_CHAR 003F",
                "PostMessageA 00E9 to W, GetMessageA 00E9, W WM_CHAR 00E9",
                "PostMessageA 0080 to W, GetMessageA 0080, W WM_CHAR 20AC",
                "PostMessageW 00E9 to A, GetMessageA 00E9, A WM_CHAR 00E9",
                "PostMessageW 4E2D to A, GetMessageA 003F, A WM_CHAR 003F",
                "PostMessageW 20AC to A, GetMessageA 0080, A WM_CHAR 0080",
                "PostMessageA 0080 to A, GetMessageA 0080, A WM_CHAR 0080",
                "PostMessageW 00E9 to W, GetMessageW 00E9, W WM_CHAR 00E9",
                "PostMessageW 4E2D to W, GetMessageW 4E2D, W WM_CHAR 4E2D",
                "PostMessageA 00E9 to W, GetMessageW 00E9, W WM_CHAR 00E9",
                "PostMessageA 0080 to W, GetMessageW 20AC, W WM_CHAR 20AC",
                "PostMessageW 00E9 to A, GetMessageW 00E9, A WM_CHAR 00E9",
                "PostMessageW 4E2D to A, GetMessageW 4E2D, A WM_CHAR 003F",
                "PostMessageW 20AC to A, GetMessageW 20AC, A WM_CHAR 0080",
                "PostMessageA 0080 to A, GetMessageW 20AC, A WM_CHAR 0080",
            }),
            seen);
}

// A message sent within the thread goes straight to the procedure, so there is one conversion at
// most: 20AC sent wide reaches the ANSI procedure as 0080, and 80 sent with the ANSI call reaches
// the wide one as 20AC.
TEST_F(Unicode, SentCharactersAreConvertedForTheProcedureOnly) {
  SendMessageW(ansi, WM_CHAR, 0xE9, 0);
  SendMessageW(ansi, WM_CHAR, 0x4E2D, 0);
  SendMessageW(ansi, WM_CHAR, 0x20AC, 0);
  SendMessageA(wide, WM_CHAR, 0x80, 0);
  SendMessageA(wide, WM_CHAR, 0xE9, 0);
  SendMessageW(wide, WM_CHAR, 0x4E2D, 0);
  PostMessageW(ansi, WM_USER, 0x4E2D, 0);  // not a character: as it is
  MSG msg;
  // The messages sent above never went through the queue, so the one taken here is the posted
  // WM_USER. Its 4E2D passes GetMessageA and an ANSI procedure whole, where a WM_CHAR would have
  // become 003F.
  ASSERT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
  DispatchMessageA(&msg);
  // AnsiProc is a plain address and not a handle, so CallWindowProcW has nothing to tell it the
  // procedure's kind and converts nothing: the last row has 4E2D, where the same character sent to
  // the window gave 003F.
  CallWindowProcW(AnsiProc, ansi, WM_CHAR, 0x4E2D, 0);  // a procedure called as it is
  EXPECT_EQ((Table{"A WM_CHAR 00E9", "A WM_CHAR 003F", "A WM_CHAR 0080", "W WM_CHAR 20AC", "W WM_CHAR 00E9",
                   "W WM_CHAR 4E2D", "A WM_USER 4E2D", "A WM_CHAR 4E2D"}),
            got);
}

// A procedure set with SetWindowLongPtrA or W gives the window that kind.
// Read with the call of the other kind, a window's procedure is a handle
// that CallWindowProc converts through; set again, it gives back its kind.
TEST_F(Unicode, SubclassingGivesTheWindowTheKindOfTheCall) {
  Table seen;
  // Adds a heading with the present kind of both windows, the one in wide first, then the lines
  // recorded since the last call. "AW" thus means that the two have changed places.
  auto kinds = [&](const std::string& what) {
    seen.push_back(what + ": " + (IsWindowUnicode(wide) ? "W" : "A") + (IsWindowUnicode(ansi) ? "W" : "A"));
    for (const std::string& line : got) seen.push_back("  " + line);
    got.clear();
  };
  EXPECT_EQ((LONG_PTR)WideProc, GetWindowLongPtrW(wide, GWLP_WNDPROC));
  EXPECT_EQ((LONG_PTR)AnsiProc, GetWindowLongPtrA(ansi, GWLP_WNDPROC));
  // Each procedure is read with the call of the other kind, before any subclassing, to get the
  // handles that the rest of the test calls through and sets back.
  WNDPROC wideAsA = (WNDPROC)GetWindowLongPtrA(wide, GWLP_WNDPROC);
  WNDPROC ansiAsW = (WNDPROC)GetWindowLongPtrW(ansi, GWLP_WNDPROC);
  EXPECT_NE(WideProc, wideAsA) << "a handle";
  EXPECT_NE(AnsiProc, ansiAsW) << "a handle";
  EXPECT_EQ((LONG_PTR)wideAsA, GetWindowLongPtrA(wide, GWLP_WNDPROC)) << "the same handle each time";
  // Only the low 32 bits are looked at, as a pointer may be wider. Their upper half must be FFFF;
  // the lower half may be anything.
  EXPECT_EQ(0xFFFF0000u, (DWORD)(UINT_PTR)wideAsA & 0xFFFF0000u) << "a handle as Windows gives out";

  // Setting returns the earlier procedure in the form the same call would have read it, here the
  // handle. From now on the window in wide is an ANSI one and the window in ansi a wide one.
  EXPECT_EQ((LONG_PTR)wideAsA, SetWindowLongPtrA(wide, GWLP_WNDPROC, (LONG_PTR)AnsiProc));
  EXPECT_EQ((LONG_PTR)ansiAsW, SetWindowLongPtrW(ansi, GWLP_WNDPROC, (LONG_PTR)WideProc));
  // Sent wide to what is now an ANSI window, the euro sign arrives as 0080; the next line is the
  // same the other way round and arrives as 20AC.
  SendMessageW(wide, WM_CHAR, 0x20AC, 0);
  SendMessageA(ansi, WM_CHAR, 0x80, 0);
  kinds("each subclassed with the other kind");
  // The handle remembers the kind of the procedure behind it. Whether the character comes in as 80
  // through the A call or as 20AC through the W call, WideProc gets 20AC, and AnsiProc gets 0080
  // in the two calls after.
  CallWindowProcA(wideAsA, wide, WM_CHAR, 0x80, 0);
  CallWindowProcW(wideAsA, wide, WM_CHAR, 0x20AC, 0);
  CallWindowProcW(ansiAsW, ansi, WM_CHAR, 0x20AC, 0);
  CallWindowProcA(ansiAsW, ansi, WM_CHAR, 0x80, 0);
  kinds("the old procedures called on through their handles");
  EXPECT_EQ((LONG_PTR)AnsiProc, GetWindowLongPtrA(wide, GWLP_WNDPROC));

  // Both are set with the A call, yet the windows end up as "WA": a handle brings its own kind
  // along, and the kind of the call doesn't count.
  SetWindowLongPtrA(wide, GWLP_WNDPROC, (LONG_PTR)wideAsA);
  SetWindowLongPtrA(ansi, GWLP_WNDPROC, (LONG_PTR)ansiAsW);
  SendMessageA(wide, WM_CHAR, 0x80, 0);
  kinds("the handles set back with SetWindowLongPtrA");
  EXPECT_EQ((LONG_PTR)WideProc, GetWindowLongPtrW(wide, GWLP_WNDPROC));
  EXPECT_EQ((LONG_PTR)AnsiProc, GetWindowLongPtrA(ansi, GWLP_WNDPROC));

  // A plain address carries no kind, so here the call decides: the window becomes ANSI although
  // WideProc is written for wide messages. Hence "AA".
  SetWindowLongPtrA(wide, GWLP_WNDPROC, (LONG_PTR)WideProc);
  kinds("a W procedure set with SetWindowLongPtrA");
  SetWindowLongPtrW(wide, GWLP_WNDPROC, (LONG_PTR)WideProc);
  EXPECT_EQ((Table{
                "each subclassed with the other kind: AW",
                "  A WM_CHAR 0080",
                "  W WM_CHAR 20AC",
                "the old procedures called on through their handles: AW",
                "  W WM_CHAR 20AC",
                "  W WM_CHAR 20AC",
                "  A WM_CHAR 0080",
                "  A WM_CHAR 0080",
                "the handles set back with SetWindowLongPtrA: WA",
                "  W WM_CHAR 20AC",
                "a W procedure set with SetWindowLongPtrA: AA",
            }),
            seen);
}

// A built-in class's window takes the kind of the CreateWindowEx that made
// it, and has a procedure of each kind.
TEST_F(Unicode, ALabelIsOfTheKindOfItsCreation) {
  // The labels are children of the fixture's windows and are destroyed with them in TearDown.
  HWND labels[2] = {
      CreateWindowExW(0, L"STATIC", L"\x4E2D\x00E9", WS_CHILD, 0, 0, 50, 20, wide, nullptr, nullptr, nullptr),
      CreateWindowExA(0, "STATIC", "\x80\xE9", WS_CHILD, 0, 0, 50, 20, ansi, nullptr, nullptr, nullptr),
  };
  EXPECT_TRUE(IsWindowUnicode(labels[0]));
  EXPECT_FALSE(IsWindowUnicode(labels[1]));
  Table seen;
  for (HWND label : labels) {
    // Reading with each kind of call gives two different values, whatever kind the label has. Each
    // is then called with the CallWindowProc of the kind it was read with.
    WNDPROC a = (WNDPROC)GetWindowLongPtrA(label, GWLP_WNDPROC), w = (WNDPROC)GetWindowLongPtrW(label, GWLP_WNDPROC);
    EXPECT_NE(a, w);
    WCHAR text[8] = L"";
    char narrow[8] = "";
    // The 8 is the room in characters, not bytes, for both buffers, and the result leaves the
    // terminator out.
    int n = (int)CallWindowProcW(w, label, WM_GETTEXT, 8, (LPARAM)text);
    int m = (int)CallWindowProcA(a, label, WM_GETTEXT, 8, (LPARAM)narrow);
    seen.push_back(std::to_string(n) + ": " + Units(text) + ", " + std::to_string(m) + ": " + Units(narrow));
  }
  // The label made wide loses 4E2D only when read as ANSI, where it comes back as 3F. The one made
  // ANSI holds 80, which the wide read turns into 20AC.
  EXPECT_EQ((Table{"2: 4E2D 00E9, 2: 3F E9", "2: 20AC 00E9, 2: 80 E9"}), seen);
}

// The text calls of each kind on windows of each kind, the traffic each made
// and what it gave back.
TEST_F(Unicode, TextIsConvertedBetweenTheKinds) {
  WCHAR w[64];
  char a[64];
  Table seen;
  // To be called after the call it describes: the heading goes in first, with the result, and the
  // messages which that call caused follow, indented.
  auto step = [&](const std::string& what) {
    seen.push_back(what);
    for (const std::string& line : got) seen.push_back("  " + line);
    got.clear();
  };
  SetWindowTextW(wide, L"\x4E2D\x6587\x00E9");
  step("SetWindowTextW(W)");
  int n = GetWindowTextW(wide, w, 64);
  step("GetWindowTextW(W) " + std::to_string(n) + ": " + Units(w));
  n = GetWindowTextA(wide, a, 64);
  step("GetWindowTextA(W) " + std::to_string(n) + ": " + Units(a));
  // Room for two is one character and the terminator, so one character comes back in either kind.
  n = GetWindowTextW(wide, w, 2);
  step("GetWindowTextW(W, 2) " + std::to_string(n) + ": " + Units(w));
  n = GetWindowTextA(wide, a, 2);
  step("GetWindowTextA(W, 2) " + std::to_string(n) + ": " + Units(a));
  // The length wanted is that of the converted text, which the number of wide characters doesn't
  // settle in general. The table shows the wide procedure being asked for its length, 3, and then
  // for the text itself with room for 4.
  n = (int)SendMessageA(wide, WM_GETTEXTLENGTH, 0, 0);
  step("SendMessageA(W, WM_GETTEXTLENGTH) " + std::to_string(n));
  n = (int)SendMessageA(wide, WM_GETTEXT, 3, (LPARAM)a);
  step("SendMessageA(W, WM_GETTEXT, 3) " + std::to_string(n) + ": " + Units(a));
  // Calling the default procedure directly passes WideProc by, so nothing is listed under this
  // heading, but the stored text still comes back converted to ANSI.
  n = (int)DefWindowProcA(wide, WM_GETTEXT, 64, (LPARAM)a);
  step("DefWindowProcA(W, WM_GETTEXT) " + std::to_string(n) + ": " + Units(a));
  SetWindowTextA(wide, "\x80\xE9");
  step("SetWindowTextA(W)");
  n = GetWindowTextW(wide, w, 64);
  step("GetWindowTextW(W) " + std::to_string(n) + ": " + Units(w));

  // The text is converted before the ANSI procedure sees it, so both Chinese characters are stored
  // as 3F. Later wide reads give 003F for them; E9 and the euro sign survive.
  SetWindowTextW(ansi, L"\x4E2D\x6587\x00E9\x20AC");
  step("SetWindowTextW(A)");
  n = GetWindowTextW(ansi, w, 64);
  step("GetWindowTextW(A) " + std::to_string(n) + ": " + Units(w));
  n = GetWindowTextA(ansi, a, 64);
  step("GetWindowTextA(A) " + std::to_string(n) + ": " + Units(a));
  // In this direction the table has the length message alone, with no WM_GETTEXT after it.
  n = (int)SendMessageW(ansi, WM_GETTEXTLENGTH, 0, 0);
  step("SendMessageW(A, WM_GETTEXTLENGTH) " + std::to_string(n));
  n = (int)SendMessageW(ansi, WM_GETTEXT, 3, (LPARAM)w);
  step("SendMessageW(A, WM_GETTEXT, 3) " + std::to_string(n) + ": " + Units(w));
  n = (int)DefWindowProcW(ansi, WM_GETTEXT, 64, (LPARAM)w);
  step("DefWindowProcW(A, WM_GETTEXT) " + std::to_string(n) + ": " + Units(w));
  EXPECT_EQ((Table{
                "SetWindowTextW(W)",
                "  W WM_SETTEXT 4E2D 6587 00E9",
                "GetWindowTextW(W) 3: 4E2D 6587 00E9",
                "  W WM_GETTEXT 64",
                "GetWindowTextA(W) 3: 3F 3F E9",
                "  W WM_GETTEXT 64",
                "GetWindowTextW(W, 2) 1: 4E2D",
                "  W WM_GETTEXT 2",
                "GetWindowTextA(W, 2) 1: 3F",
                "  W WM_GETTEXT 2",
                "SendMessageA(W, WM_GETTEXTLENGTH) 3",
                "  W WM_GETTEXTLENGTH",
                "  W WM_GETTEXT 4",
                "SendMessageA(W, WM_GETTEXT, 3) 2: 3F 3F",
                "  W WM_GETTEXT 3",
                "DefWindowProcA(W, WM_GETTEXT) 3: 3F 3F E9",
                "SetWindowTextA(W)",
                "  W WM_SETTEXT 20AC 00E9",
                "GetWindowTextW(W) 2: 20AC 00E9",
                "  W WM_GETTEXT 64",
                "SetWindowTextW(A)",
                "  A WM_SETTEXT 3F 3F E9 80",
                "GetWindowTextW(A) 4: 003F 003F 00E9 20AC",
                "  A WM_GETTEXT 64",
                "GetWindowTextA(A) 4: 3F 3F E9 80",
                "  A WM_GETTEXT 64",
                "SendMessageW(A, WM_GETTEXTLENGTH) 4",
                "  A WM_GETTEXTLENGTH",
                "SendMessageW(A, WM_GETTEXT, 3) 2: 003F 003F",
                "  A WM_GETTEXT 3",
                "DefWindowProcW(A, WM_GETTEXT) 4: 003F 003F 00E9 20AC",
            }),
            seen);
}

// The creation messages carry the title and class name in the procedure's
// kind, whichever CreateWindowEx made the window; FindWindowW finds it by its
// wide title.
TEST_F(Unicode, CreationNamesComeInTheProceduresKind) {
  // The three pair calls and classes differently: wide with wide, an ANSI call with the wide
  // class, and a wide call with the ANSI class. The titles differ from one another so that each
  // window can be found by its own.
  HWND made[3] = {
      CreateWindowExW(0, wideClass.c_str(), L"\x4E2D\x00E9", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                      nullptr, nullptr),
      CreateWindowExA(0, std::string(wideClass.begin(), wideClass.end()).c_str(), "\x80\xE9", WS_OVERLAPPEDWINDOW, 0,
                      0, 200, 100, nullptr, nullptr, nullptr, nullptr),
      CreateWindowExW(0, std::wstring(ansiClass.begin(), ansiClass.end()).c_str(), L"\x4E2D\x00E9\x20AC",
                      WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr),
  };
  std::string wideUnits = Units(wideClass.c_str()), ansiUnits = Units(ansiClass.c_str());
  EXPECT_EQ((Table{"W WM_NCCREATE 4E2D 00E9, class " + wideUnits, "W WM_NCCREATE 20AC 00E9, class " + wideUnits,
                   "A WM_NCCREATE 3F E9 80, class " + ansiUnits}),
            got);
  EXPECT_EQ(made[0], FindWindowW(wideClass.c_str(), L"\x4E2D\x00E9"));
  // A null class matches windows of any class, so this one is found by its title alone, given in
  // wide form though the window was made with the ANSI call.
  EXPECT_EQ(made[1], FindWindowW(nullptr, L"\x20AC\x00E9"));
  // One unit differs from the first window's title. In code page 1252 both 4E2D and 4E2E would be
  // a question mark and match, so finding nothing shows that titles are compared wide.
  EXPECT_EQ(nullptr, FindWindowW(wideClass.c_str(), L"\x4E2E\x00E9"));
  // TearDown knows only the fixture's own two windows.
  for (HWND hwnd : made) DestroyWindow(hwnd);
}

// Text between the ANSI code page (1252 in the rig) or UTF-8 and wide
// characters, as a library converts a class name.
TEST(CodePages, TextConvertsBothWaysAndSaysWhatItNeeds) {
  const char ansi[] = "\xE9\x80!";  // e acute, the euro sign
  wchar_t wide[8] = {};
  EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0)) << "the terminator counts";
  ASSERT_EQ(4, MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 8));
  EXPECT_EQ(std::wstring(L"\x00E9\x20AC!"), std::wstring(wide));
  char back[8] = {};
  // Starts as TRUE so that the FALSE expected below must have been written by the call.
  BOOL defaulted = TRUE;
  ASSERT_EQ(4, WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 8, nullptr, &defaulted));
  EXPECT_STREQ(ansi, back);
  EXPECT_FALSE(defaulted);
  const wchar_t chinese[] = L"\x4E2D?";
  ASSERT_EQ(2, WideCharToMultiByte(CP_ACP, 0, chinese, 2, back, 8, nullptr, &defaulted));
  EXPECT_EQ(std::string("??"), std::string(back, 2));
  EXPECT_TRUE(defaulted) << "no such character in code page 1252";

  // Three bytes make 4E2D and two make 00E9, so with the terminator six bytes become three wide
  // characters, and the way back asks for six again.
  const char utf8[] = "\xE4\xB8\xAD\xC3\xA9";
  ASSERT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 8));
  EXPECT_EQ(std::wstring(L"\x4E2D\x00E9"), std::wstring(wide));
  EXPECT_EQ(6, WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr));

  SetLastError(0);
  // Six bytes are needed and two are offered: the call fails with 0 and doesn't report a shortened
  // length.
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 2, nullptr, nullptr));
  EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
  SetLastError(0);
  // A source length of 0 is an error, not an empty text; an empty string would be passed with -1
  // or with its terminator counted.
  EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, ansi, 0, wide, 8));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

}  // namespace
