// Frames and painting: the client area inside each kind of frame, default and
// limiting sizes, the update region and WM_PAINT, BeginPaint and the drawing
// calls' results.
#include "recorder.h"

#include <testkit.h>

#ifndef _WIN32
#include <hostctl.h>
#endif

#include <string>
#include <vector>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;

using Table = std::vector<std::string>;

// Lets a timer come due: real time under Wine, the virtual clock on the host.
void LetTimePass(DWORD ms) {
#ifdef _WIN32
  Sleep(ms);
#else
  HostCtl_Advance(ms);
#endif
}

// RECT has neither a comparison nor a printer, so the tests convert to this to use EXPECT_EQ and
// get readable failures. The members are in RECT's order.
struct Box {
  LONG left, top, right, bottom;
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
void PrintTo(const Box& b, std::ostream* out) {
  *out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}
Box Of(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

Box WindowBox(HWND hwnd) {
  // Some tests expect an all-zero rectangle, so the start value is -1: a call that fails and
  // writes nothing then cannot pass for an empty window.
  RECT r = {-1, -1, -1, -1};
  GetWindowRect(hwnd, &r);
  return Of(r);
}

Box ClientBox(HWND hwnd) {
  // As in WindowBox, -1 tells a failed call from a client area that is really empty, such as that
  // of a minimized window.
  RECT r = {-1, -1, -1, -1};
  GetClientRect(hwnd, &r);
  return Of(r);
}

class Frames : public RecorderTest {
 protected:
  // Where the client area starts inside the window: a child at (0, 0) sits
  // on its corner.
  POINT ClientOffset(HWND hwnd) {
    // Not visible, so it adds no painting of its own. Only its window rectangle is wanted.
    HWND corner = CreateChild(hwnd, 0, 0, 1, 1, WS_CHILD);
    Box outer = WindowBox(hwnd), inner = WindowBox(corner);
    DestroyWindow(corner);
    // Both rectangles are in screen coordinates, so the difference is the frame's width on the
    // left and top. With the window at (100, 100) and the corner at (104, 123) it is (4, 23).
    return POINT{inner.left - outer.left, inner.top - outer.top};
  }
};

// Wine's metrics in the test rig: a thick frame 4 wide with a caption of 19
// (a tool window's 16), a dialog frame 3, a border 1. Each window is 400 x 300 at (100, 100), each
// child 200 x 40 at (10, 10) in such a window.
TEST_F(Frames, TheClientAreaLiesInsideTheFrame) {
  HWND parent = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  struct Case {
    const char* name;
    DWORD style;
    // The expected client size, then the offset of the client area from the window's outer corner.
    LONG width, height, left, top;
    // Last and with a default, so that rows without an extended style can leave it out.
    DWORD exStyle = 0;
  };
  // The sizes follow from the metrics above. WS_OVERLAPPEDWINDOW has 400 - 2 * 4 = 392 across and
  // 300 - 4 - 19 - 4 = 273 down, starting at 4 + 19 = 23. A caption on a dialog frame gives 300 -
  // 3 - 19 - 3 = 275, and on a tool window 300 - 3 - 16 - 3 = 278. WS_THICKFRAME without a caption
  // takes 3 a side, not 4.
  const Case cases[] = {
      {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW, 392, 273, 4, 23},
      {"WS_OVERLAPPED (gets a caption)", WS_OVERLAPPED, 394, 275, 3, 22},
      {"WS_POPUP", WS_POPUP, 400, 300, 0, 0},
      {"WS_POPUP | WS_BORDER", WS_POPUP | WS_BORDER, 398, 298, 1, 1},
      {"WS_POPUP | WS_CAPTION", WS_POPUP | WS_CAPTION, 394, 275, 3, 22},
      {"a tool window", WS_POPUP | WS_CAPTION, 394, 278, 3, 19, WS_EX_TOOLWINDOW},
      {"WS_POPUP | WS_THICKFRAME", WS_POPUP | WS_THICKFRAME, 394, 294, 3, 3},
      {"WS_POPUP | WS_DLGFRAME", WS_POPUP | WS_DLGFRAME, 394, 294, 3, 3},
      {"WS_CHILD", WS_CHILD, 200, 40, 0, 0},
      {"WS_CHILD | WS_BORDER", WS_CHILD | WS_BORDER, 198, 38, 1, 1},
      {"WS_CHILD | WS_THICKFRAME", WS_CHILD | WS_THICKFRAME, 194, 34, 3, 3},
      {"WS_CHILD | WS_CAPTION", WS_CHILD | WS_CAPTION, 194, 15, 3, 22},
  };
  for (const Case& c : cases) {
    bool child = (c.style & WS_CHILD) != 0;
    HWND hwnd = CreateWindowExA(c.exStyle, ClassName(), "w", c.style, child ? 10 : 100, child ? 10 : 100,
                                child ? 200 : 400, child ? 40 : 300, child ? parent : nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(nullptr, hwnd) << c.name;
    // The parent's client area starts at (104, 123) on the screen, so a child at (10, 10) begins
    // at (114, 133) and ends 200 and 40 further on.
    EXPECT_EQ((child ? Box{114, 133, 314, 173} : Box{100, 100, 500, 400}), WindowBox(hwnd)) << c.name;
    EXPECT_EQ((Box{0, 0, c.width, c.height}), ClientBox(hwnd)) << c.name;
    POINT offset = ClientOffset(hwnd);
    EXPECT_EQ(c.left, offset.x) << c.name;
    EXPECT_EQ(c.top, offset.y) << c.name;
    DestroyWindow(hwnd);
  }
}

TEST_F(Frames, DefaultSizes) {
  HWND overlapped = CreateTop(WS_OVERLAPPEDWINDOW);
  EXPECT_EQ((Box{0, 0, 768, 576}), WindowBox(overlapped));  // three quarters of the 1024 x 768 screen
  // The frame takes 8 across and 27 down: 768 - 8 = 760 and 576 - 27 = 549.
  EXPECT_EQ((Box{0, 0, 760, 549}), ClientBox(overlapped));
  HWND popup = CreateTop(WS_POPUP);
  // The three-quarter default belongs to overlapped windows; a popup made with the same CreateTop
  // defaults comes out empty at the origin.
  EXPECT_EQ((Box{0, 0, 0, 0}), WindowBox(popup));
  HWND child = CreateChild(overlapped, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  // Default values give a child no size and place it at its parent's client corner, which is (4,
  // 23) on the screen because the parent is at (0, 0).
  EXPECT_EQ((Box{4, 23, 4, 23}), WindowBox(child));
}

TEST_F(Frames, ASizableWindowKeepsRoomForItsCaption) {
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  HWND child = CreateChild(hwnd, 10, 10, 200, 40, WS_CHILD);
  // Asks for 10 x 5 and then 0 x 0. Both are raised to the same least size, 116 x 27.
  for (int side : {5, 0}) {
    SetWindowPos(hwnd, nullptr, 0, 0, 2 * side, side, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ((Box{100, 100, 216, 127}), WindowBox(hwnd)) << 2 * side << " x " << side;
    // The least height of 27 is used up by two frame edges of 4 and the caption of 19, which
    // leaves 0 for the client area; the width keeps 116 - 8 = 108.
    EXPECT_EQ((Box{0, 0, 108, 0}), ClientBox(hwnd)) << 2 * side << " x " << side;
  }
  SetWindowPos(child, nullptr, 0, 0, 10, 5, SWP_NOMOVE | SWP_NOZORDER);  // a plain child has no least size
  EXPECT_EQ((Box{0, 0, 10, 5}), ClientBox(child));
}

TEST_F(Frames, MaximizedAndMinimized) {
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_EQ((Box{-4, -4, 1028, 772}), WindowBox(hwnd));  // the frame lies off the screen
  // The window is 1032 x 776, 4 beyond the screen on each side. Without its frame and caption that
  // is the full 1024 across and 776 - 27 = 749 down.
  EXPECT_EQ((Box{0, 0, 1024, 749}), ClientBox(hwnd));
  ShowWindow(hwnd, SW_MINIMIZE);
  // The icon is 160 x 24, so on a screen 768 high its top is at 744.
  EXPECT_EQ((Box{0, 744, 160, 768}), WindowBox(hwnd));  // no window manager: the icon sits bottom left
  EXPECT_EQ((Box{0, 0, 0, 0}), ClientBox(hwnd));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_EQ((Box{-4, -4, 1028, 772}), WindowBox(hwnd)) << "minimized from maximized, restored to maximized";
  ShowWindow(hwnd, SW_RESTORE);
  // The second restore leaves the maximized state. The normal position is kept through both
  // earlier changes and comes back unchanged.
  EXPECT_EQ((Box{100, 100, 500, 400}), WindowBox(hwnd));
}

class Painting : public RecorderTest {
 protected:
  // Gives a visible window with nothing left to paint and an empty record. The order matters:
  // Drain handles the messages that showing causes, and Forget then drops what was recorded of
  // them.
  HWND Shown() {
    HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Drain();
    Forget();
    return hwnd;
  }
  // Takes one message of any kind and dispatches it, so the window procedure has already run when
  // the caller looks at the copy. It waits if nothing is pending, and WM_QUIT counts as a failure
  // here.
  MSG Fetch() {
    MSG msg = {};
    EXPECT_EQ(TRUE, GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
    return msg;
  }
};

TEST_F(Painting, PaintComesAfterPostedMessagesAndBeforeTimers) {
  HWND hwnd = Shown();
  SetTimer(hwnd, 1, 10, nullptr);
  // The timer is due before the other two requests are even made, so the order below comes from
  // the kind of message and not from its time.
  LetTimePass(50);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessageA(hwnd, WM_USER, 0, 0);
  std::vector<UINT> got;
  // Fetch dispatches WM_PAINT, which validates the window. Otherwise the third message would be
  // WM_PAINT again, and the timer would not get its turn.
  for (int i = 0; i < 3; ++i) got.push_back(Fetch().message);
  KillTimer(hwnd, 1);
  EXPECT_EQ((std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}), got);
}

TEST_F(Painting, PaintComesAgainUntilTheRegionIsValidated) {
  HWND hwnd = Shown();
  // With a fixed answer the message does not reach DefWindowProcA, and no one calls BeginPaint, so
  // the update region stays as it is.
  Answer(WM_PAINT, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  for (int i = 0; i < 3; ++i) {
    MSG msg = Fetch();
    EXPECT_EQ(hwnd, msg.hwnd);
    EXPECT_EQ((UINT)WM_PAINT, msg.message);
  }
  answers_.clear();  // DefWindowProcA validates it
  EXPECT_EQ((UINT)WM_PAINT, Fetch().message);
  Forget();
  // With the region validated there is no further WM_PAINT, so draining leaves the record empty.
  Drain();
  EXPECT_EQ(Table{}, Trace());
}

TEST_F(Painting, BeginPaintGivesTheBoundsOfTheRegionAndErasesFirst) {
  HWND hwnd = Shown();
  PAINTSTRUCT ps = {};
  HDC hdc = nullptr;
  // Writes into the locals by reference, so after each Drain they hold what the latest WM_PAINT
  // was given.
  onMessage = [&](const Message& m) {
    if (m.msg != WM_PAINT) return;
    hdc = BeginPaint(m.hwnd, &ps);
    EndPaint(m.hwnd, &ps);
  };
  Answer(WM_PAINT, 0);
  RECT a = {10, 20, 30, 40}, b = {50, 5, 60, 25};
  EXPECT_TRUE(InvalidateRect(hwnd, &a, FALSE));
  // One invalidation with TRUE is enough to have the background erased, though the one before it
  // asked for none.
  EXPECT_TRUE(InvalidateRect(hwnd, &b, TRUE));
  Drain();
  // The dot shows that the erase request is sent from inside the WM_PAINT handler, by its call to
  // BeginPaint.
  EXPECT_EQ((Table{"WM_PAINT", ".WM_ERASEBKGND"}), Trace());
  EXPECT_NE(nullptr, hdc);
  EXPECT_EQ(hdc, ps.hdc);
  // The smallest rectangle around both: left is the lesser of 10 and 50, top of 20 and 5, right
  // the greater of 30 and 60, bottom of 40 and 25.
  EXPECT_EQ((Box{10, 5, 60, 40}), Of(ps.rcPaint));
  EXPECT_TRUE(ps.fErase);  // the class has no background brush: DefWindowProcA erased nothing
  Forget();
  // Invalidated without an erase request, so this time BeginPaint sends no WM_ERASEBKGND and
  // fErase is false. The earlier request does not linger.
  InvalidateRect(hwnd, nullptr, FALSE);
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Trace());
  EXPECT_EQ((Box{0, 0, 392, 273}), Of(ps.rcPaint));
  EXPECT_FALSE(ps.fErase);
}

TEST_F(Painting, UpdateWindowPaintsAtOnce) {
  HWND hwnd = Shown();
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_EQ(Table{}, Trace()) << "nothing to paint";
  InvalidateRect(hwnd, nullptr, TRUE);
  EXPECT_EQ(Table{}, Trace()) << "invalidating sends nothing";
  // Sends WM_PAINT straight to the procedure, so the trace is complete without a Drain. No answer
  // is set here: DefWindowProcA does the painting and thereby the erasing.
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_EQ((Table{"WM_PAINT", ".WM_ERASEBKGND"}), Trace());
}

// What each WM_PAINT had to paint, as BeginPaint gives it.
class Exposure : public Painting {
 protected:
  void SetUp() override {
    Painting::SetUp();
    // Keeps DefWindowProcA from handling the message as well. The handler below validates the
    // window itself, so Drain comes to an end.
    Answer(WM_PAINT, 0);
    onMessage = [this](const Message& m) {
      if (m.msg != WM_PAINT) return;
      PAINTSTRUCT ps;
      BeginPaint(m.hwnd, &ps);
      EndPaint(m.hwnd, &ps);
      painted.push_back({m.hwnd, Of(ps.rcPaint)});
    };
  }
  // Returns what was painted since the last call and clears both lists. It also forgets the
  // recorded messages, so a test that wants Trace() has to read it first. Called for its effect
  // alone, it gives the next step a clean start.
  std::vector<std::pair<HWND, Box>> Painted() {
    Drain();
    std::vector<std::pair<HWND, Box>> got = painted;
    painted.clear();
    Forget();
    return got;
  }
  // In the order of painting; the rectangles are in the client coordinates of the window beside
  // them.
  std::vector<std::pair<HWND, Box>> painted;
};

// Only the new strips are painted: a window made only taller paints the
// strip below, one made only wider the strip on the right.
TEST_F(Exposure, AResizedWindowPaintsWhatItGrewBy) {
  HWND hwnd = Shown();
  HWND child = CreateChild(hwnd, 10, 10, 200, 40);
  Painted();
  struct Case {
    const char* what;
    HWND hwnd;
    int width, height;
    std::vector<std::pair<HWND, Box>> painted;
  };
  // Each row starts from 400 x 300 for the window or 200 x 40 for the child. Growing by 10
  // uncovers client rows 273 to 283 or columns 392 to 402. When both sides change the strips form
  // an L, whose bounds are the whole area. When the child shrinks the strips belong to the parent,
  // in its coordinates: a height of 30 leaves rows 10 + 30 = 40 to 50.
  const Case cases[] = {
      {"taller", hwnd, 400, 310, {{hwnd, {0, 273, 392, 283}}}},
      {"wider", hwnd, 410, 300, {{hwnd, {392, 0, 402, 273}}}},
      {"both", hwnd, 410, 310, {{hwnd, {0, 0, 402, 283}}}},
      {"smaller", hwnd, 390, 290, {}},
      {"a child made taller", child, 200, 50, {{child, {0, 40, 200, 50}}}},
      {"a child made wider", child, 210, 40, {{child, {200, 0, 210, 40}}}},
      {"a child made smaller: its parent paints the strips", child, 190, 30, {{hwnd, {10, 10, 210, 50}}}},
      {"a child made shorter: its parent paints the strip", child, 200, 30, {{hwnd, {10, 40, 210, 50}}}},
  };
  for (const Case& c : cases) {
    RECT r;
    GetWindowRect(c.hwnd, &r);
    int width = c.hwnd == hwnd ? 400 : 200, height = c.hwnd == hwnd ? 300 : 40;
    // Puts the window back to its starting size first, so a case does not depend on the one
    // before; the Painted() below throws away what this causes.
    SetWindowPos(c.hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Painted();
    SetWindowPos(c.hwnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(c.painted, Painted()) << c.what;
  }
}

// Where a child was, its parent paints: once hidden, destroyed or moved away.
TEST_F(Exposure, AParentPaintsWhereAChildWas) {
  HWND hwnd = Shown();
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    // What the action sends at once, before any queued painting.
    Table traffic;
    Box painted;
  };
  // Hiding and destroying have the parent erase at once, between the child's two position
  // messages. Moving from x = 10 to 20 uncovers just the strip from 10 to 20, and the child itself
  // does not paint again.
  const Case cases[] = {
      {"hidden", [](HWND c) { ShowWindow(c, SW_HIDE); },
       {"c:WM_SHOWWINDOW", "c:WM_WINDOWPOSCHANGING", "WM_ERASEBKGND", "c:WM_WINDOWPOSCHANGED"}, {10, 60, 210, 100}},
      {"destroyed", [](HWND c) { DestroyWindow(c); },
       {"WM_PARENTNOTIFY", "c:WM_SHOWWINDOW", "c:WM_WINDOWPOSCHANGING", "WM_ERASEBKGND", "c:WM_WINDOWPOSCHANGED",
        "c:WM_DESTROY", "c:WM_NCDESTROY"},
       {10, 60, 210, 100}},
      {"moved right: the parent erases when it paints", [](HWND c) { MoveWindow(c, 20, 60, 200, 40, TRUE); },
       {"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", ".c:WM_MOVE"}, {10, 60, 20, 100}},
  };
  for (const Case& c : cases) {
    HWND child = CreateChild(hwnd, 10, 60, 200, 40);
    Label(child, "c");
    Painted();
    c.act(child);
    // Has to come before Painted(), which clears the record.
    EXPECT_EQ(c.traffic, Trace()) << c.what;
    Forget();
    EXPECT_EQ((std::vector<std::pair<HWND, Box>>{{hwnd, c.painted}}), Painted()) << c.what;
    // Removes the child before the next case makes its own in the same place. After the
    // "destroyed" case the handle is already gone and the call merely fails.
    DestroyWindow(child);
    Painted();
  }
}

// A child's SetWindowPos, even one that changes or draws nothing, erases
// what its parent has waiting to be erased.
TEST_F(Exposure, PlacingAChildErasesWhatItsParentHasWaiting) {
  HWND hwnd = Shown();
  HWND child = CreateChild(hwnd, 10, 10, 200, 40);
  Label(child, "c");
  Painted();
  for (UINT flags : {0u, (UINT)SWP_NOREDRAW}) {
    // Lies clear of the child, which covers (10, 10) to (210, 50), so the erasing below cannot be
    // due to the child's own area.
    RECT r = {300, 200, 350, 250};
    InvalidateRect(hwnd, &r, TRUE);
    // The child is already at this place and size, so WM_WINDOWPOSCHANGED is not sent.
    SetWindowPos(child, nullptr, 10, 10, 200, 40, SWP_NOZORDER | SWP_NOACTIVATE | flags);
    EXPECT_EQ((Table{"c:WM_WINDOWPOSCHANGING", "WM_ERASEBKGND"}), Trace()) << flags;
    Forget();
    // Erasing early does not validate: the parent still gets its WM_PAINT for the same rectangle.
    EXPECT_EQ((std::vector<std::pair<HWND, Box>>{{hwnd, {300, 200, 350, 250}}}), Painted()) << flags;
  }
}

TEST_F(Painting, AHiddenWindowIsNotPainted) {
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  Forget();
  // Both calls report success although the window was never shown, so their results do not tell
  // whether anything will be painted.
  EXPECT_TRUE(InvalidateRect(hwnd, nullptr, TRUE));
  EXPECT_TRUE(UpdateWindow(hwnd));
  Drain();
  EXPECT_EQ(Table{}, Trace());
}

TEST_F(Painting, DrawingCallsAnswerAsUnderWine) {
  HWND hwnd = Shown();
  HDC hdc = GetDC(hwnd);
  ASSERT_NE(nullptr, hdc);
  EXPECT_TRUE(TextOutA(hdc, 5, 6, "Hi", 2));
  struct Case {
    const char* text;
    UINT format;
    int height;  // what DrawTextA returns, in the system font's 16-pixel lines
  };
  // The result runs from the rectangle's top to the bottom of the text, not just the text's own
  // height. Centred in 50, a line of 16 starts at (50 - 16) / 2 = 17 and ends at 33; at the bottom
  // it ends at 50.
  const Case cases[] = {
      {"Hello", DT_LEFT, 16},
      {"Hello\nworld", DT_LEFT, 32},
      {"Hello", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 33},  // 17 down, centred in 50
      {"Hello", DT_SINGLELINE | DT_BOTTOM, 50},
  };
  for (const Case& c : cases) {
    RECT r = {0, 0, 100, 50};
    EXPECT_EQ(c.height, DrawTextA(hdc, c.text, -1, &r, c.format)) << c.text << " " << c.format;
  }
  RECT calc = {0, 0, 100, 50};
  EXPECT_EQ(16, DrawTextA(hdc, "Hello", -1, &calc, DT_CALCRECT));
  // DT_CALCRECT shrinks the rectangle to the text, from a bottom of 50 to 16.
  EXPECT_EQ(16, calc.bottom);
  RECT fill = {0, 0, 10, 10};
  EXPECT_NE(0, FillRect(hdc, &fill, (HBRUSH)GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(1, ReleaseDC(hwnd, hdc));
}

TEST_F(Painting, DrawingIsKeptPerWindow) {
  HOST_ONLY();
#ifndef _WIN32
  HWND hwnd = Shown();
  HWND other = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
  onMessage = [&](const Message& m) {
    if (m.msg != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m.hwnd, &ps);
    // The count of 2 cuts the text, so "Hi" is what the record should hold.
    TextOutA(hdc, 5, 6, "Hi there", 2);
    RECT r = {0, 0, 100, 50};
    DrawTextA(hdc, "centred", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    FillRect(hdc, &r, black);
    DrawTextA(hdc, "measured", -1, &r, DT_CALCRECT);  // draws nothing
    EndPaint(m.hwnd, &ps);
    TextOutA(hdc, 0, 0, "after EndPaint", 14);  // the device context is gone
  };
  Answer(WM_PAINT, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  Drain();
  std::vector<HostDrawing> drawn = HostCtl_Drawings(hwnd);
  // Of the five calls in the handler three are kept: the measuring one and the one after EndPaint
  // leave no entry.
  ASSERT_EQ(3u, drawn.size());
  EXPECT_EQ("TextOutA", drawn[0].call);
  EXPECT_EQ("Hi", drawn[0].text);
  // TextOutA takes a point and no rectangle, so the entry has both corners at (5, 6).
  EXPECT_EQ((Box{5, 6, 5, 6}), Of(drawn[0].rect));
  EXPECT_EQ("DrawTextA", drawn[1].call);
  EXPECT_EQ("centred", drawn[1].text);
  EXPECT_EQ((Box{0, 0, 100, 50}), Of(drawn[1].rect));
  EXPECT_EQ((UINT)(DT_SINGLELINE | DT_CENTER | DT_VCENTER), drawn[1].format);
  EXPECT_EQ("FillRect", drawn[2].call);
  EXPECT_EQ(black, drawn[2].brush);
  // The second window was never drawn on, which shows that the entries are filed by window.
  EXPECT_TRUE(HostCtl_Drawings(other).empty());
#endif
}

}  // namespace
