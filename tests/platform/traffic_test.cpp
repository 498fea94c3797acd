// The whole traffic of each step of a window's life, nesting included, as
// Wine sends it: creation, showing, painting, placement, the text, the
// states, activation, children and the end.
#include "recorder.h"

#include <string>
#include <vector>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;

using Table = std::vector<std::string>;

// A window away from the middle of the screen, where the rig's pointer rests
// (a window under it gets mouse messages as well).
class Traffic : public RecorderTest {
 protected:
  // The fixed place and size matter to the tables below: later steps count on growing, shrinking
  // or moving from 400 by 300 at 100, 100.
  HWND Make(DWORD style = WS_OVERLAPPEDWINDOW) { return CreateTop(style, 100, 100, 400, 300); }
  // Made, shown and painted, with nothing recorded.
  HWND Shown() {
    // Drain comes before Forget so that the pending paint is handled and dropped here, and doesn't
    // turn up in the next step's table.
    HWND hwnd = Make();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Drain();
    Forget();
    return hwnd;
  }
  // The traffic of one step, after which the record starts anew.
  Table Step() {
    // Each call consumes the record, so every expectation covers just what happened since the last
    // Step or Forget.
    Table lines = Trace();
    Forget();
    return lines;
  }
};

// The first showing of a window that also becomes active. WM_GETTEXT is nested where the default
// procedure reads the title to draw the caption. WM_PAINT is absent, as it waits for the queue.
const Table kShow = {"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE", ".WM_GETTEXT",
                     "WM_ACTIVATE", ".WM_SETFOCUS", "WM_NCPAINT", ".WM_GETTEXT", "WM_ERASEBKGND",
                     "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"};

// One window goes through every step, and each table depends on the state the previous step left,
// so the steps can't be reordered.
TEST_F(Traffic, ALifeFromCreationToClose) {
  HWND hwnd = Make();
  ASSERT_NE(nullptr, hwnd);
  // WM_GETMINMAXINFO comes ahead of WM_NCCREATE, so a hook can't take WM_NCCREATE for a top
  // window's first message.
  EXPECT_EQ((Table{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE"}), Step()) << "created";
  ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_EQ(kShow, Step()) << "shown";
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Step()) << "the queue run";
  // From 400 by 300 to 500 by 200: the added width is uncovered and painted by the next Drain.
  // SWP_NOMOVE makes the zero position ignored.
  SetWindowPos(hwnd, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT", ".WM_GETTEXT",
                   "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", ".WM_SIZE"}),
            Step())
      << "resized";
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Step()) << "the uncovered part painted";
  // Only the place changes. WM_MOVE is nested because DefWindowProcA sends it in answer to
  // WM_WINDOWPOSCHANGED.
  SetWindowPos(hwnd, nullptr, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", ".WM_MOVE"}), Step()) << "moved";
  // Same place and same size: the change is announced, but no WM_WINDOWPOSCHANGED follows.
  // WM_GETMINMAXINFO appears, unlike in the move above, as a size is given this time.
  SetWindowPos(hwnd, nullptr, 120, 110, 500, 200, SWP_NOZORDER);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO"}), Step()) << "placed where it is";
  Drain();
  EXPECT_EQ(Table{}, Step()) << "nothing to paint after a move";
  SetWindowTextA(hwnd, "new");
  EXPECT_EQ((Table{"WM_SETTEXT", ".WM_GETTEXT"}), Step()) << "text set";
  // DefWindowProcA destroys the window while it handles WM_CLOSE, so hiding, deactivation and
  // destruction all stand one level down.
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ((Table{"WM_CLOSE", ".WM_WINDOWPOSCHANGING", ".WM_WINDOWPOSCHANGED", ".WM_NCACTIVATE", ".WM_ACTIVATE",
                   ".WM_ACTIVATEAPP", ".WM_KILLFOCUS", ".WM_DESTROY", ".WM_NCDESTROY"}),
            Step())
      << "closed through DefWindowProcA";
}

TEST_F(Traffic, CreatedVisible) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Four messages of creation and the 13 of kShow: WS_VISIBLE shows the window within
  // CreateWindowExA, just as a separate ShowWindow would.
  Table expected = {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE"};
  expected.insert(expected.end(), kShow.begin(), kShow.end());
  EXPECT_EQ(expected, Step());
}

TEST_F(Traffic, MinimizedAndRestored) {
  HWND hwnd = Shown();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_EQ((Table{"WM_KILLFOCUS", "WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT",
                   ".WM_GETTEXT", "WM_WINDOWPOSCHANGED", ".WM_MOVE", ".WM_SIZE"}),
            Step())
      << "minimized";
  Drain();
  EXPECT_EQ(Table{}, Step()) << "an icon has no client area to paint";
  // Restoring asks WM_QUERYOPEN first. The focus arrives before WM_ACTIVATE here, where at the
  // first showing it is nested inside it.
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_EQ((Table{"WM_QUERYOPEN", "WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT",
                   ".WM_GETTEXT", "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", ".WM_MOVE", ".WM_SIZE", "WM_SETFOCUS",
                   "WM_ACTIVATE"}),
            Step())
      << "restored";
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Step());
}

TEST_F(Traffic, FirstShownMinimized) {
  HWND hwnd = Make();
  Forget();
  // Size and move are reported twice: nested in WM_WINDOWPOSCHANGED, then once more on their own,
  // as at the end of kShow. There is no WM_ERASEBKGND, since an icon has no client area.
  ShowWindow(hwnd, SW_SHOWMINIMIZED);  // as a program started minimized does
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_ACTIVATEAPP", "WM_NCACTIVATE",
                   ".WM_GETTEXT", "WM_ACTIVATE", "WM_SETFOCUS", "WM_NCPAINT", ".WM_GETTEXT", "WM_WINDOWPOSCHANGED",
                   ".WM_MOVE", ".WM_SIZE", "WM_SIZE", "WM_MOVE"}),
            Step());
}

// The pointer rests inside a maximized window, so the queue is not run here.
TEST_F(Traffic, MaximizedAndRestored) {
  HWND hwnd = Shown();
  // WM_GETMINMAXINFO comes twice, once by itself before the placement and once inside
  // WM_WINDOWPOSCHANGING.
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_EQ((Table{"WM_GETMINMAXINFO", "WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT",
                   ".WM_GETTEXT", "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", ".WM_MOVE", ".WM_SIZE"}),
            Step())
      << "maximized";
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT", ".WM_GETTEXT",
                   "WM_WINDOWPOSCHANGED", ".WM_MOVE", ".WM_SIZE"}),
            Step())
      << "restored: nothing uncovered, nothing erased";
}

TEST_F(Traffic, HiddenAndDestroyed) {
  HWND hwnd = Shown();
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_EQ((Table{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_NCACTIVATE", "WM_ACTIVATE",
                   "WM_ACTIVATEAPP", "WM_KILLFOCUS"}),
            Step())
      << "hidden";
  // Hiding has already taken the activation and the focus away, so only the two messages of
  // destruction are left. Closing a visible window, as in ALifeFromCreationToClose, shows both
  // parts in one table.
  DestroyWindow(hwnd);
  EXPECT_EQ((Table{"WM_DESTROY", "WM_NCDESTROY"}), Step()) << "destroyed hidden";
}

// A hidden window that is placed without SWP_NOACTIVATE is activated, so
// showing it later activates nothing.
TEST_F(Traffic, PlacedWhileHidden) {
  HWND hwnd = Make();
  Forget();
  SetWindowPos(hwnd, nullptr, 0, 0, 410, 310, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_ACTIVATEAPP", "WM_NCACTIVATE",
                   "WM_ACTIVATE", ".WM_SETFOCUS", "WM_WINDOWPOSCHANGED", ".WM_SIZE"}),
            Step());
  // The eight lines are kShow without its activation part: WM_ACTIVATEAPP, WM_NCACTIVATE with its
  // WM_GETTEXT, and WM_ACTIVATE with its WM_SETFOCUS.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_EQ((Table{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_NCPAINT", ".WM_GETTEXT", "WM_ERASEBKGND",
                   "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}),
            Step());
}

TEST_F(Traffic, ActivationPassesBetweenTwoWindows) {
  HWND a = Shown();
  HWND b = CreateTop(WS_OVERLAPPEDWINDOW, 150, 150, 300, 200, "b");
  // The first window stays unlabelled, so lines without a prefix are its own.
  Label(b, "b");
  Forget();
  // Activation moves within one thread, so neither window gets WM_ACTIVATEAPP. The focus change is
  // nested in b's WM_ACTIVATE.
  ShowWindow(b, SW_SHOWNORMAL);
  EXPECT_EQ((Table{"b:WM_SHOWWINDOW", "b:WM_WINDOWPOSCHANGING", "WM_NCACTIVATE", ".WM_GETTEXT", "WM_ACTIVATE",
                   "b:WM_NCACTIVATE", ".b:WM_GETTEXT", "b:WM_ACTIVATE", ".WM_KILLFOCUS", ".b:WM_SETFOCUS",
                   "b:WM_NCPAINT", ".b:WM_GETTEXT", "b:WM_ERASEBKGND", "b:WM_WINDOWPOSCHANGED", "b:WM_SIZE",
                   "b:WM_MOVE"}),
            Step())
      << "the second shown";
  Drain();
  Forget();
  // The activation goes back to the first window inside b's WM_CLOSE. The focus change is
  // therefore two levels down, below the first window's WM_ACTIVATE.
  SendMessageA(b, WM_CLOSE, 0, 0);
  EXPECT_EQ((Table{"b:WM_CLOSE", ".b:WM_WINDOWPOSCHANGING", ".b:WM_WINDOWPOSCHANGED", ".b:WM_NCACTIVATE",
                   ".b:WM_ACTIVATE", ".WM_NCACTIVATE", "..WM_GETTEXT", ".WM_ACTIVATE", "..b:WM_KILLFOCUS",
                   "..WM_SETFOCUS", ".b:WM_DESTROY", ".b:WM_NCDESTROY"}),
            Step())
      << "the second closed";
  // Never shown, so it can't take over the activation when the first window closes, yet it still
  // gets WM_ACTIVATEAPP.
  HWND c = CreateTop(WS_OVERLAPPEDWINDOW, 150, 150, 300, 200, "c");
  Label(c, "c");
  Forget();
  SendMessageA(a, WM_CLOSE, 0, 0);
  EXPECT_EQ((Table{"WM_CLOSE", ".WM_WINDOWPOSCHANGING", ".WM_WINDOWPOSCHANGED", ".WM_NCACTIVATE", ".WM_ACTIVATE",
                   ".c:WM_ACTIVATEAPP", ".WM_ACTIVATEAPP", ".WM_KILLFOCUS", ".WM_DESTROY", ".WM_NCDESTROY"}),
            Step())
      << "the last visible one closed: every window hears that the thread lost activation";
}

TEST_F(Traffic, AChildInAVisibleWindow) {
  HWND parent = Shown();
  HWND child = nullptr;
  // WM_NCCREATE is the child's first message and carries the handle before CreateChild returns it.
  // The message is compared before child is read, and that order has to stay: TearDown still runs
  // this hook when the test's locals are gone.
  onMessage = [&](const Message& m) {
    if (m.msg == WM_NCCREATE && !child) Label(child = m.hwnd, "c");
  };
  CreateChild(parent, 10, 10, 200, 40);
  EXPECT_EQ((Table{"c:WM_NCCREATE", "c:WM_NCCALCSIZE", "c:WM_CREATE", "c:WM_SIZE", "c:WM_MOVE", "WM_PARENTNOTIFY",
                   "c:WM_SHOWWINDOW", "c:WM_WINDOWPOSCHANGING", "c:WM_NCPAINT", "c:WM_ERASEBKGND",
                   "c:WM_WINDOWPOSCHANGED"}),
            Step())
      << "created";
  Drain();
  EXPECT_EQ((Table{"c:WM_PAINT"}), Step());
  // The child goes from 200 by 40 at 10, 10 to 70 by 30 at 5, 6. What it leaves belongs to the
  // parent, which alone has to paint. Without SWP_NOACTIVATE the child also gets WM_CHILDACTIVATE.
  SetWindowPos(child, HWND_TOP, 5, 6, 70, 30, 0);
  EXPECT_EQ((Table{"c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "c:WM_CHILDACTIVATE", "WM_ERASEBKGND",
                   "c:WM_WINDOWPOSCHANGED", ".c:WM_MOVE", ".c:WM_SIZE"}),
            Step())
      << "made smaller: the parent paints what it uncovered";
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Step());
}

// A window that makes a child of its own class and a visible STATIC in
// WM_CREATE, while it is hidden.
const Table kCreatedWithChildren = {"WM_GETMINMAXINFO", "WM_NCCREATE",       "WM_NCCALCSIZE",     "WM_CREATE",
                                    ".c:WM_NCCREATE",   ".c:WM_NCCALCSIZE",  ".c:WM_CREATE",      ".c:WM_SIZE",
                                    ".c:WM_MOVE",       ".WM_PARENTNOTIFY",  ".c:WM_SHOWWINDOW",  ".WM_PARENTNOTIFY"};

// As clockwin makes its labels: in WM_CREATE, while the window is hidden.
TEST_F(Traffic, ChildrenMadeDuringCreation) {
  HWND child = nullptr, label = nullptr;
  bool making = false;
  onMessage = [&](const Message& m) {
    // The child has the same class, so its own WM_CREATE comes back to this hook. The flag is
    // raised before CreateChild, or each child would make another without end. The message is
    // tested first, as the hook outlives the locals it captures.
    if (m.msg != WM_CREATE || making) return;
    making = true;
    child = CreateChild(m.hwnd, 10, 10, 200, 40);
    Label(child, "c");
    label = CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE, 10, 60, 200, 40, m.hwnd, nullptr, nullptr,
                            nullptr);
  };
  HWND hwnd = Make();
  ASSERT_NE(nullptr, label);
  // The STATIC isn't recorded itself; it shows only as the second WM_PARENTNOTIFY its parent gets.
  EXPECT_EQ(kCreatedWithChildren,
            Step())
      << "created";
  ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_EQ(kShow, Step()) << "shown: the children are painted later";
  Drain();
  // The child's frame and background wait for its WM_PAINT and are nested there. WM_CTLCOLORSTATIC
  // has no dot, because the label's own WM_PAINT goes unrecorded.
  EXPECT_EQ((Table{"WM_PAINT", "c:WM_PAINT", ".c:WM_NCPAINT", ".c:WM_ERASEBKGND", "WM_CTLCOLORSTATIC"}), Step())
      << "each painted, the label asking its parent for colours";
  // The label, raised to the top at 392 by 136, covers both its old place (10, 60 to 210, 100) and
  // the child (10, 10 to 210, 50). So neither the parent nor the child has anything to paint.
  SetWindowPos(label, HWND_TOP, 0, 0, 392, 136, 0);
  SetWindowTextA(label, "tick");
  EXPECT_EQ((Table{"WM_CTLCOLORSTATIC"}), Step()) << "the label laid out and its text set: it draws at once";
  Drain();
  EXPECT_EQ((Table{"WM_CTLCOLORSTATIC"}), Step()) << "and paints what it grew by";
}

// A window as programs lay one out: a child of its own class and a STATIC,
// made in WM_CREATE and laid out in WM_SIZE (one with MoveWindow, one with
// SetWindowPos, which raises it), the STATIC subclassed to be seen.
class Family : public Traffic {
 protected:
  // The base SetUp comes first, as it registers the class. The hook captures only this, so it
  // stays valid through TearDown.
  void SetUp() override {
    Traffic::SetUp();
    onMessage = [this](const Message& m) {
      // The child's own WM_CREATE passes here too, and the flag keeps it from making children in
      // turn.
      if (m.msg == WM_CREATE && !making) {
        making = true;
        child = CreateChild(m.hwnd, 10, 10, 200, 40);
        Label(child, "c");
        label = CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE, 10, 60, 200, 40, m.hwnd, (HMENU)2,
                                nullptr, nullptr);
        // Subclassed only after its creation has finished, so none of its creation messages are
        // recorded.
        Subclass(label, "s");
      }
      // While Make runs, top is still null, so no layout happens during creation. Comparing with
      // top also keeps the children's own WM_SIZE, which the layout causes, from starting another.
      if (m.msg == WM_SIZE && m.hwnd == top && label) {
        // A client height of 261 gives two halves of 130 and leaves the last row uncovered.
        int width = LOWORD(m.lParam), half = HIWORD(m.lParam) / 2;
        MoveWindow(child, 0, 0, width, half, TRUE);
        SetWindowPos(label, HWND_TOP, 0, half, width, half, 0);
      }
    };
  }
  bool making = false;
  HWND top = nullptr, child = nullptr, label = nullptr;
};

// The label precedes the child because the layout raised it. The parent has no erase line, as its
// background was erased before the paint; the children erase within theirs.
const Table kFamilyPainted = {"WM_PAINT",   "s:WM_PAINT",    ".s:WM_NCPAINT",   ".s:WM_ERASEBKGND", ".WM_CTLCOLORSTATIC",
                              "c:WM_PAINT", ".c:WM_NCPAINT", ".c:WM_ERASEBKGND"};

TEST_F(Family, MadeShownUpdatedLaidOutAndInvalidated) {
  top = Make();
  ASSERT_NE(nullptr, label);
  // The same table as without subclassing, since the label is subclassed only once it exists.
  EXPECT_EQ(kCreatedWithChildren,
            Step())
      << "created";
  ShowWindow(top, SW_SHOWNORMAL);
  EXPECT_EQ((Table{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE", ".WM_GETTEXT",
                   "WM_ACTIVATE", ".WM_SETFOCUS", "WM_NCPAINT", ".WM_GETTEXT", "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED",
                   "WM_SIZE", ".c:WM_WINDOWPOSCHANGING", ".c:WM_NCCALCSIZE", ".c:WM_WINDOWPOSCHANGED", "..c:WM_MOVE",
                   "..c:WM_SIZE", ".s:WM_WINDOWPOSCHANGING", ".s:WM_NCCALCSIZE", ".s:WM_CHILDACTIVATE",
                   ".WM_ERASEBKGND", ".s:WM_WINDOWPOSCHANGED", "..s:WM_MOVE", "..s:WM_SIZE", "WM_MOVE"}),
            Step())
      << "shown and laid out: the children wait for their paint, the parent erases where the label was";
  UpdateWindow(top);
  EXPECT_EQ(kFamilyPainted, Step()) << "UpdateWindow: the parent, then its children in z-order, the raised label first";
  Drain();
  EXPECT_EQ(Table{}, Step()) << "nothing left for the queue";

  // Only the height grows, by 50, so each half gains 25. The child keeps its corner and gets just
  // WM_SIZE, while the label starts 25 lower and gets WM_MOVE as well. Three dots are
  // WM_WINDOWPOSCHANGED, WM_SIZE and the child's own WM_WINDOWPOSCHANGED.
  SetWindowPos(top, nullptr, 0, 0, 400, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_NCPAINT", ".WM_GETTEXT",
                   "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", ".WM_SIZE", "..c:WM_WINDOWPOSCHANGING",
                   "..c:WM_NCCALCSIZE", "..c:WM_WINDOWPOSCHANGED", "...c:WM_SIZE", "..s:WM_WINDOWPOSCHANGING",
                   "..s:WM_NCCALCSIZE", "..s:WM_CHILDACTIVATE", "..WM_ERASEBKGND", "..s:WM_WINDOWPOSCHANGED",
                   "...s:WM_MOVE", "...s:WM_SIZE"}),
            Step())
      << "made taller: no child erases inside the layout";
  Drain();
  EXPECT_EQ(kFamilyPainted, Step()) << "each painted from the queue";

  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  Table all = kFamilyPainted;
  // InvalidateRect asked for erasing, which the parent now does inside its WM_PAINT, so the line
  // goes in at index 1, straight after it.
  all.insert(all.begin() + 1, ".WM_ERASEBKGND");
  EXPECT_EQ(all, Step()) << "the parent invalidated: its children over the area too";
  // UpdateWindow on the parent reaches the child although the parent itself has nothing to paint.
  // Only the client area was invalidated, hence no WM_NCPAINT.
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(top);
  EXPECT_EQ((Table{"c:WM_PAINT", ".c:WM_ERASEBKGND"}), Step()) << "the child alone";
  InvalidateRect(label, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ((Table{"s:WM_PAINT", ".WM_CTLCOLORSTATIC"}), Step()) << "the label alone, without erasing";
  // The drawing happens inside WM_SETTEXT, without a WM_PAINT, which the empty record after Drain
  // confirms.
  SetWindowTextA(label, "tick");
  EXPECT_EQ((Table{"s:WM_SETTEXT", ".WM_CTLCOLORSTATIC"}), Step()) << "a new text is drawn at once";
  Drain();
  EXPECT_EQ(Table{}, Step());

  ShowWindow(child, SW_HIDE);
  EXPECT_EQ((Table{"c:WM_SHOWWINDOW", "c:WM_WINDOWPOSCHANGING", "WM_ERASEBKGND", "c:WM_WINDOWPOSCHANGED"}), Step())
      << "the child hidden: the parent erases its place";
  Drain();
  EXPECT_EQ((Table{"WM_PAINT"}), Step()) << "and paints it";
  // The window is still visible, so it is first hidden and deactivated. WM_DESTROY then goes from
  // the parent to its children, while WM_NCDESTROY reaches the children first and the parent last.
  DestroyWindow(top);
  EXPECT_EQ((Table{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_ACTIVATEAPP",
                   "WM_KILLFOCUS", "WM_DESTROY", "s:WM_DESTROY", "c:WM_DESTROY", "s:WM_NCDESTROY", "c:WM_NCDESTROY",
                   "WM_NCDESTROY"}),
            Step())
      << "destroyed: the children in z-order";
}

}  // namespace
