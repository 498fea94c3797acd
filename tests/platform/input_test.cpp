// The keyboard and the mouse as the platform delivers them: key messages
// with their scan codes and state bits to the window with the focus,
// characters from TranslateMessage, mouse messages to the window under the
// pointer after WM_NCHITTEST and WM_SETCURSOR; and the focus itself.
#include "recorder.h"
#include "userinput.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;

using Table = std::vector<std::string>;

// A shown window 400 x 300 at (100, 100), client area at (104, 123), and a
// child at (10, 10) in it, 200 x 40; the focus on the window.
class Input : public RecorderTest {
 protected:
  // Creating and showing the windows makes messages of its own. The queue is run and the record
  // cleared last, so each test starts with an empty record.
  void SetUp() override {
    RecorderTest::SetUp();
    top = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
    ShowWindow(top, SW_SHOWNORMAL);
    child = CreateChild(top, 10, 10, 200, 40);
    Label(child, "c");
    Drain();
    Forget();
  }
  // The queue is run before the base class tears down, so messages still waiting are handled while
  // the fixture is whole.
  void TearDown() override {
    platformtest::ReleaseInput();
    Drain();
    RecorderTest::TearDown();
  }
  // The traffic with the values of the input messages: wParam and lParam in hex.
  Table Step() {
    // Line i of the trace is matched with messages_[i], so the two must run in step. Forget comes
    // after the loop because m refers into messages_.
    Table lines = Trace();
    for (size_t i = 0; i < lines.size(); ++i) {
      const Message& m = messages_[i];
      // WM_NCMOUSEMOVE and the others named singly lie outside the two ranges. A message not
      // listed here keeps its bare line, as ".WM_COMMAND" does in the label test.
      bool input = (m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST) || (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) ||
                   m.msg == WM_NCHITTEST || m.msg == WM_SETCURSOR || m.msg == WM_MOUSEACTIVATE ||
                   m.msg == WM_PARENTNOTIFY || m.msg == WM_NCMOUSEMOVE || m.msg == WM_CONTEXTMENU;
      if (!input) continue;
      char values[40];
      // Window handles differ from run to run: the top window is "top", the others go by their labels.
      bool handle = m.msg == WM_SETCURSOR || m.msg == WM_MOUSEACTIVATE || m.msg == WM_CONTEXTMENU;
      // A handle that is neither the top window nor labelled prints as "?", so an unexpected
      // window still shows up as a mismatch.
      std::string w = m.wParam == (WPARAM)top ? "top" : "?";
      for (const auto& label : labels_)
        if (m.wParam == (WPARAM)label.first) w = label.second;
      // wParam is printed without padding: VK_SHIFT gives "10", Return gives "d".
      if (!handle) snprintf(values, sizeof values, "%lx", (unsigned long)m.wParam);
      lines[i] += " " + (handle ? w : std::string(values));
      // lParam is cut to its low 32 bits. A key release has the top bit set, and this prints it as
      // c01e0001 even where LPARAM is 64 bits wide and sign-extended.
      snprintf(values, sizeof values, " %08lx", (unsigned long)(DWORD)m.lParam);
      lines[i] += values;
    }
    Forget();
    return lines;
  }
  // Each case's traffic once the queue has run after it.
  struct Acting {
    // The failure text, the input to make, and the lines Step must then return, in order. An empty
    // table means that no message may arrive.
    const char* what;
    std::function<void()> act;
    Table traffic;
  };
  // Cases run in order on the same windows, and the pointer stays where the last case left it, so
  // a click without a move depends on the case before it. Step clears the record, so each table
  // holds its own case only. A mismatch doesn't stop the later cases.
  void Expect(const std::vector<Acting>& cases) {
    for (const Acting& c : cases) {
      c.act();
      Drain();
      EXPECT_EQ(c.traffic, Step()) << c.what;
    }
  }
  HWND top = nullptr, child = nullptr;
};

TEST_F(Input, KeysGoToTheFocusWithTheirScanCodesAndBecomeCharacters) {
  using platformtest::KeyDown;
  using platformtest::KeyUp;
  using platformtest::Type;
  // In lParam the low word is the repeat count, bits 16 to 23 the scan code, bit 24 the extended
  // key, bit 30 the previous state and bit 31 the release. So 001e0001 is scan code 1e pressed
  // once, c01e0001 adds bits 30 and 31 for its release, 401e0001 is a repeat with the key already
  // down, and 014b0001 has the extended bit.
  Expect({
      {"a letter", [] { Type('A'); },
       {"WM_KEYDOWN 41 001e0001", "WM_CHAR 61 001e0001", "WM_KEYUP 41 c01e0001"}},
      {"with Shift", [] { KeyDown(VK_SHIFT); Type('1'); KeyUp(VK_SHIFT); },
       {"WM_KEYDOWN 10 002a0001", "WM_KEYDOWN 31 00020001", "WM_CHAR 21 00020001", "WM_KEYUP 31 c0020001",
        "WM_KEYUP 10 c02a0001"}},
      {"with Ctrl", [] { KeyDown(VK_CONTROL); Type('C'); KeyUp(VK_CONTROL); },
       {"WM_KEYDOWN 11 001d0001", "WM_KEYDOWN 43 002e0001", "WM_CHAR 3 002e0001", "WM_KEYUP 43 c02e0001",
        "WM_KEYUP 11 c01d0001"}},
      {"an extended key, no character", [] { Type(VK_LEFT); },
       {"WM_KEYDOWN 25 014b0001", "WM_KEYUP 25 c14b0001"}},
      {"Return", [] { Type(VK_RETURN); },
       {"WM_KEYDOWN d 001c0001", "WM_CHAR d 001c0001", "WM_KEYUP d c01c0001"}},
      {"held: the repeat has the previous state", [] { KeyDown('A'); KeyDown('A'); KeyUp('A'); },
       {"WM_KEYDOWN 41 001e0001", "WM_CHAR 61 001e0001", "WM_KEYDOWN 41 401e0001", "WM_CHAR 61 401e0001",
        "WM_KEYUP 41 c01e0001"}},
  });
  // SetFocus sends its focus messages at once. Forget drops them, so the table below holds the key
  // traffic alone.
  SetFocus(child);
  Forget();
  Type('B');
  Drain();
  EXPECT_EQ((Table{"c:WM_KEYDOWN 42 00300001", "c:WM_CHAR 62 00300001", "c:WM_KEYUP 42 c0300001"}), Step())
      << "the child with the focus";
  // The window stays active without the focus. Bit 29, which would say that Alt is down, is clear
  // in these system keys: 001e0001, not 201e0001.
  SetFocus(nullptr);
  Forget();
  Type('A');
  Drain();
  EXPECT_EQ((Table{"WM_SYSKEYDOWN 41 001e0001", "WM_SYSCHAR 61 001e0001", "WM_SYSKEYUP 41 c01e0001"}), Step())
      << "no focus: the active window gets system keys";
}

// The characters of a US keyboard, as TranslateMessage makes them.
TEST_F(Input, TranslateMessageMakesTheCharactersOfAUsKeyboard) {
  // A modifier of 0 means none is held. An empty chars expects no WM_CHAR at all, which differs
  // from one carrying a zero character.
  struct Case {
    BYTE modifier, vk;
    const char* chars;  // WM_CHAR's wParam, one character each
  };
  // Ctrl turns a letter into its place in the alphabet, so A gives 1. Ctrl with Return gives a
  // line feed where Return alone gives a carriage return, and Ctrl with Tab gives nothing.
  const Case cases[] = {
      {0, 'Z', "z"},           {VK_SHIFT, 'Z', "Z"},       {0, '0', "0"},          {VK_SHIFT, '2', "@"},
      {0, VK_SPACE, " "},      {0, VK_BACK, "\b"},         {0, VK_TAB, "\t"},      {0, VK_ESCAPE, "\x1b"},
      {0, VK_OEM_1, ";"},      {VK_SHIFT, VK_OEM_2, "?"},  {0, VK_OEM_7, "'"},     {VK_SHIFT, VK_OEM_3, "~"},
      {0, VK_MULTIPLY, "*"},   {VK_CONTROL, 'A', "\x01"},  {VK_CONTROL, VK_OEM_4, "\x1b"},
      {VK_CONTROL, VK_OEM_5, "\x1c"}, {VK_CONTROL, VK_RETURN, "\n"}, {VK_CONTROL, VK_BACK, "\b"},
      {VK_CONTROL, VK_SPACE, " "}, {VK_CONTROL, '2', ""},  {VK_CONTROL, VK_TAB, ""}, {0, VK_F2, ""},
      {0, VK_DELETE, ""},      {0, VK_HOME, ""},
  };
  // The modifier is released before Drain is called, so each character must follow the key state
  // as of its own message. Judged by the state at the end, Shift with Z would give "z".
  for (const Case& c : cases) {
    if (c.modifier) platformtest::KeyDown(c.modifier);
    platformtest::Type(c.vk);
    if (c.modifier) platformtest::KeyUp(c.modifier);
    Drain();
    std::string chars;
    for (const Message& m : Recorded(WM_CHAR)) chars += (char)m.wParam;
    EXPECT_EQ(c.chars, chars) << "key " << (int)c.vk << " with " << (int)c.modifier;
    Forget();
  }
  // Caps Lock toggles on each press. The first Q comes out as a capital, Shift reverses the second
  // to "q", and the last press switches the lock off again so that it doesn't carry over.
  platformtest::Type(VK_CAPITAL);
  platformtest::Type('Q');
  platformtest::KeyDown(VK_SHIFT);
  platformtest::Type('Q');
  platformtest::KeyUp(VK_SHIFT);
  platformtest::Type(VK_CAPITAL);
  Drain();
  std::string chars;
  for (const Message& m : Recorded(WM_CHAR)) chars += (char)m.wParam;
  EXPECT_EQ("Qq", chars) << "Caps Lock";

  // A release makes no character, yet the call returns TRUE. The cast is needed where LPARAM has
  // 32 bits: 0xC01E0001 is unsigned there and would be a narrowing error inside the braces.
  MSG key = {top, WM_KEYUP, 'A', (LPARAM)0xC01E0001, 0, {0, 0}};
  EXPECT_TRUE(TranslateMessage(&key)) << "every key message counts as translated";
  MSG other = {top, WM_USER, 'A', 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(Input, KeyStateIsAsOfTheMessage) {
  SHORT shift = 0, later = 0;
  // GetKeyState gives a negative SHORT while the key is down. It is read inside the handler,
  // because that is when the state belongs to the message being handled.
  onMessage = [&](const Message& m) {
    if (m.msg == WM_KEYDOWN && m.wParam == 'A') shift = GetKeyState(VK_SHIFT);
    if (m.msg == WM_KEYUP && m.wParam == VK_SHIFT) later = GetKeyState(VK_SHIFT);
  };
  // Shift is already released before Drain is called, so a state read from the keyboard as it is
  // now would show Shift up when A arrives.
  platformtest::KeyDown(VK_SHIFT);
  platformtest::Type('A');
  platformtest::KeyUp(VK_SHIFT);
  Drain();
  // The handler holds references to locals of this test, so it is removed before they go out of
  // scope.
  onMessage = nullptr;
  EXPECT_LT(shift, 0) << "Shift down while A came";
  EXPECT_GE(later, 0) << "and up with its own release";
}

TEST_F(Input, TheMouseGoesToTheWindowUnderThePointer) {
  using platformtest::Button;
  using platformtest::MoveMouse;
  // WM_NCHITTEST carries screen coordinates, mouse messages client ones. The point (150, 200) is
  // 00c80096 on the screen; less the client origin (104, 123) it is (46, 77), or 004d002e. For the
  // child (130, 140) becomes (16, 7), or 00070010. WM_SETCURSOR has the hit code in its low word
  // and the mouse message in its high word: 02000001 is WM_MOUSEMOVE over HTCLIENT.
  Expect({
      {"over the client area", [] { MoveMouse(150, 200); },
       {"WM_NCHITTEST 0 00c80096", "WM_SETCURSOR top 02000001", "WM_MOUSEMOVE 0 004d002e"}},
      {"over the child, which asks its parent about the cursor", [] { MoveMouse(130, 140); },
       {"c:WM_NCHITTEST 0 008c0082", "c:WM_SETCURSOR c 02000001", ".WM_SETCURSOR c 02000001",
        "c:WM_MOUSEMOVE 0 00070010"}},
      {"a click on the child: the parent hears of it, the child may activate", [] {
         // The pointer is still at (130, 140). WM_PARENTNOTIFY gives the point in the parent's
         // client area: (26, 17), or 0011001a.
         Button(VK_LBUTTON, true);
         Button(VK_LBUTTON, false);
       },
       {"c:WM_NCHITTEST 0 008c0082", "WM_PARENTNOTIFY 201 0011001a", "c:WM_MOUSEACTIVATE top 02010001",
        ".WM_MOUSEACTIVATE top 02010001", "c:WM_SETCURSOR c 02010001", ".WM_SETCURSOR c 02010001",
        "c:WM_LBUTTONDOWN 1 00070010", "c:WM_NCHITTEST 0 008c0082", "c:WM_SETCURSOR c 02020001",
        ".WM_SETCURSOR c 02020001", "c:WM_LBUTTONUP 0 00070010"}},
      {"a right click on the window: a context menu is asked for", [] {
         // The context menu is asked for on the release, and its point is in screen coordinates,
         // 00c80096, unlike that of the button messages.
         MoveMouse(150, 200);
         Button(VK_RBUTTON, true);
         Button(VK_RBUTTON, false);
       },
       {"WM_NCHITTEST 0 00c80096", "WM_SETCURSOR top 02000001", "WM_MOUSEMOVE 0 004d002e", "WM_NCHITTEST 0 00c80096",
        "WM_SETCURSOR top 02040001", "WM_RBUTTONDOWN 2 004d002e", "WM_NCHITTEST 0 00c80096",
        "WM_SETCURSOR top 02050001", "WM_RBUTTONUP 0 004d002e", ".WM_CONTEXTMENU top 00c80096"}},
      {"a click with Shift held", [] {
         // wParam holds the buttons and modifiers: 5 is MK_LBUTTON (1) plus MK_SHIFT (4), and the
         // release leaves 4. The pointer is still at (150, 200).
         platformtest::KeyDown(VK_SHIFT);
         Button(VK_LBUTTON, true);
         Button(VK_LBUTTON, false);
         platformtest::KeyUp(VK_SHIFT);
       },
       {"WM_KEYDOWN 10 002a0001", "WM_NCHITTEST 0 00c80096", "WM_SETCURSOR top 02010001",
        "WM_LBUTTONDOWN 5 004d002e", "WM_NCHITTEST 0 00c80096", "WM_SETCURSOR top 02020001",
        "WM_LBUTTONUP 4 004d002e", "WM_KEYUP 10 c02a0001"}},
      {"over the caption: the non-client form", [] { MoveMouse(150, 110); },
       {"WM_NCHITTEST 0 006e0096", "WM_SETCURSOR top 02000002", "WM_NCMOUSEMOVE 2 006e0096"}},
      {"away from every window", [] { MoveMouse(600, 600); }, {}},
  });
}

// A STATIC answers HTTRANSPARENT: the mouse goes on to the window beneath,
// the sibling below or the parent. With SS_NOTIFY it takes the mouse and
// tells its parent of a click.
TEST_F(Input, ALabelLetsTheMouseThroughUnlessItNotifies) {
  // Makes a STATIC child of the top window at x 10, 200 x 40, and records its messages under its
  // own name.
  auto label = [&](const char* name, DWORD style, int y) {
    HWND hwnd = CreateWindowExA(0, "STATIC", name, WS_CHILD | WS_VISIBLE | style, 10, y, 200, 40, top, nullptr,
                                nullptr, nullptr);
    Subclass(hwnd, name);
    return hwnd;
  };
  label("s", 0, 60);
  label("n", SS_NOTIFY, 110);
  // The label "o" covers client rows 0 to 39 and the child rows 10 to 49, so both contain the test
  // point at row 17. Raising "o" makes sure it is asked first.
  SetWindowPos(label("o", 0, 0), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Drain();
  Forget();
  using platformtest::Button;
  using platformtest::MoveMouse;
  Expect({
      {"over a label: its parent", [] { MoveMouse(130, 190); },
       {"s:WM_NCHITTEST 0 00be0082", "WM_NCHITTEST 0 00be0082", "WM_SETCURSOR top 02000001",
        "WM_MOUSEMOVE 0 0043001a"}},
      {"a click on it: the parent's", [] {
         // The label has passed the click on, so the parent is the target itself and no
         // WM_PARENTNOTIFY comes.
         Button(VK_LBUTTON, true);
         Button(VK_LBUTTON, false);
       },
       {"s:WM_NCHITTEST 0 00be0082", "WM_NCHITTEST 0 00be0082", "WM_SETCURSOR top 02010001",
        "WM_LBUTTONDOWN 1 0043001a", "s:WM_NCHITTEST 0 00be0082", "WM_NCHITTEST 0 00be0082",
        "WM_SETCURSOR top 02020001", "WM_LBUTTONUP 0 0043001a"}},
      {"a click on one that notifies", [] {
         // WM_COMMAND reaches the parent during the press, before the button is released.
         MoveMouse(130, 240);
         Button(VK_LBUTTON, true);
         Button(VK_LBUTTON, false);
       },
       {"n:WM_NCHITTEST 0 00f00082", "n:WM_SETCURSOR n 02000001", ".WM_SETCURSOR n 02000001",
        "n:WM_MOUSEMOVE 0 00070010", "n:WM_NCHITTEST 0 00f00082", "WM_PARENTNOTIFY 201 0075001a",
        "n:WM_MOUSEACTIVATE top 02010001", ".WM_MOUSEACTIVATE top 02010001", "n:WM_SETCURSOR n 02010001",
        ".WM_SETCURSOR n 02010001", "n:WM_LBUTTONDOWN 1 00070010", ".WM_COMMAND", "n:WM_NCHITTEST 0 00f00082",
        "n:WM_SETCURSOR n 02020001", ".WM_SETCURSOR n 02020001", "n:WM_LBUTTONUP 0 00070010"}},
      {"over a label above the child: the child below it", [] { MoveMouse(130, 140); },
       {"o:WM_NCHITTEST 0 008c0082", "c:WM_NCHITTEST 0 008c0082", "c:WM_SETCURSOR c 02000001",
        ".WM_SETCURSOR c 02000001", "c:WM_MOUSEMOVE 0 00070010"}},
  });
}

// Wine's hit-test codes for a 400 x 300 overlapped window at (100, 100).
TEST_F(Input, DefWindowProcTellsWhereAPointIs) {
  struct Case {
    int x, y;
    LRESULT hit;
  };
  // Many points come in pairs on either side of an edge: x 121 is still the system menu and 122
  // the caption. The window's right edge is exclusive, 100 + 400 = 500, so x 500 is outside. With
  // a 4-pixel frame the last client pixel is (495, 395). Row 122, between caption and client area,
  // belongs to neither.
  const Case cases[] = {
      {99, 200, HTNOWHERE},    {100, 100, HTTOPLEFT},    {121, 101, HTTOPLEFT},  {122, 101, HTTOP},
      {478, 101, HTTOPRIGHT},  {101, 122, HTLEFT},       {101, 378, HTBOTTOMLEFT}, {300, 397, HTBOTTOM},
      {497, 200, HTRIGHT},     {499, 399, HTBOTTOMRIGHT}, {104, 110, HTSYSMENU}, {121, 110, HTSYSMENU},
      {122, 110, HTCAPTION},   {442, 110, HTMINBUTTON},  {460, 110, HTMAXBUTTON}, {478, 110, HTCLOSE},
      {495, 121, HTCLOSE},     {300, 122, HTNOWHERE},    {104, 123, HTCLIENT},   {495, 395, HTCLIENT},
      {500, 200, HTNOWHERE},
  };
  // The hit test takes screen coordinates in lParam and needs no mouse input, so the points can be
  // asked directly.
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, DefWindowProcA(top, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y))) << c.x << ", " << c.y;
  // The child's corner is at (104 + 10, 123 + 60) = (114, 183). Its border is one pixel wide, so
  // the client area starts at (115, 184).
  HWND framed = CreateChild(top, 10, 60, 100, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
  EXPECT_EQ(HTBORDER, DefWindowProcA(framed, WM_NCHITTEST, 0, MAKELPARAM(114, 183)));
  EXPECT_EQ(HTCLIENT, DefWindowProcA(framed, WM_NCHITTEST, 0, MAKELPARAM(115, 184)));
}

// Works without the Input fixture because its windows must start hidden and without the focus.
class Focus : public RecorderTest {};

TEST_F(Focus, MovesWithItsMessagesAndActivatesTheTopLevelWindow) {
  HWND top = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  HWND child = CreateChild(top, 10, 10, 200, 40);
  Label(child, "c");
  Forget();
  SetFocus(child);
  EXPECT_EQ((Table{"WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE", ".WM_SETFOCUS", "WM_KILLFOCUS", "c:WM_SETFOCUS"}),
            Trace())
      << "a child of a hidden window: the window is activated first";
  EXPECT_EQ(child, GetFocus());
  EXPECT_EQ(top, GetActiveWindow());
  EXPECT_EQ(child, SetFocus(child)) << "again: nothing happens";
  Forget();
  // SetFocus returns the window that had the focus before, so each return value also confirms the
  // step before it.
  EXPECT_EQ(child, SetFocus(top));
  EXPECT_EQ((Table{"c:WM_KILLFOCUS", "WM_SETFOCUS"}), Trace());
  EXPECT_EQ((WPARAM)child, Recorded(WM_SETFOCUS)[0].wParam) << "the window that lost it";
  Forget();
  EXPECT_EQ(top, SetFocus(nullptr));
  EXPECT_EQ((Table{"WM_KILLFOCUS"}), Trace());
  EXPECT_EQ(nullptr, GetFocus());
  EXPECT_EQ(top, GetActiveWindow()) << "still active";
  EXPECT_EQ(nullptr, SetFocus(top)) << "none had it";
  // Null can mean either that no window had the focus or that the call failed. The last error is
  // cleared first to tell the two apart, and the focus must be unchanged afterwards.
  SetLastError(0);
  EXPECT_EQ(nullptr, SetFocus((HWND)0x1234));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  EXPECT_EQ(top, GetFocus());
}

// PostQuitMessage from any window's handler ends the loop, after what was
// posted before it.
TEST_F(Focus, AnyWindowMayEndTheLoop) {
  HWND top = CreateTop();
  HWND child = CreateChild(top);
  onMessage = [&](const Message& m) {
    // WM_USER + 1 is still in the queue when this runs. WM_QUIT is held back until the posted
    // messages are gone, so the loop must still receive it.
    if (m.hwnd == child && m.msg == WM_USER) PostQuitMessage(7);
  };
  PostMessageA(child, WM_USER, 0, 0);
  PostMessageA(top, WM_USER + 1, 0, 0);
  MSG msg = {};
  std::vector<UINT> got;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error; "> 0" ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    got.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  onMessage = nullptr;
  EXPECT_EQ((std::vector<UINT>{WM_USER, WM_USER + 1}), got);
  EXPECT_EQ(7u, msg.wParam);
  // A send within the thread calls the window procedure directly, so it still works after the loop
  // has ended.
  EXPECT_EQ(5, SendMessageA(child, WM_GETTEXTLENGTH, 0, 0)) << "a child answers a send at once";
}

}  // namespace
