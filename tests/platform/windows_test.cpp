// Windows: creation and its messages, showing, placement, destruction,
// properties, and what every call does with a handle that names no window.
#include "recorder.h"

#include <testkit.h>

#include <string.h>

namespace {

using platformtest::kLifeMessages;
using platformtest::Message;
using platformtest::RecorderTest;
using platformtest::Step;

class Creation : public RecorderTest {};

TEST_F(Creation, SendsNcCreateThenCreateInsideTheCall) {
  std::string title;
  // Runs while CreateTop has not yet returned, so what a window looks like in the middle of its
  // creation can be looked at here and checked afterwards.
  onMessage = [&](const Message& m) {
    if (m.msg == WM_CREATE) {
      char text[32] = "";
      GetWindowTextA(m.hwnd, text, sizeof text);  // set by DefWindowProcA's WM_NCCREATE
      title = text;
    }
  };
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, 20, 30, 300, 200, "the title");
  ASSERT_NE(nullptr, hwnd);
  // The whole of the watched traffic is these two messages. A WM_SIZE, WM_MOVE or WM_SHOWWINDOW
  // for the still hidden window would make the comparison fail if it is among kLifeMessages.
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_NCCREATE, 0}, {hwnd, WM_CREATE, 0}}), Traffic(kLifeMessages));
  EXPECT_EQ("the title", title);
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(Creation, CreateStructCarriesTheArguments) {
  CREATESTRUCTA got = {};
  std::string name, cls;
  onMessage = [&](const Message& m) {
    if (m.msg != WM_CREATE) return;
    // The structure belongs to the message and is copied while that is being handled. The copy
    // still holds the sender's pointers, so the two strings are copied as well and only those
    // copies are compared later.
    got = *(const CREATESTRUCTA*)m.lParam;
    name = got.lpszName;
    cls = got.lpszClass;
  };
  // The value doesn't matter. The address is what should arrive unchanged in lpCreateParams.
  int param = 7;
  HWND hwnd = CreateWindowExA(0, ClassName(), "named", WS_OVERLAPPEDWINDOW, 20, 30, 300, 200, nullptr,
                              nullptr, GetModuleHandleA(nullptr), &param);
  ASSERT_NE(nullptr, hwnd);
  EXPECT_EQ(&param, got.lpCreateParams);
  EXPECT_EQ(GetModuleHandleA(nullptr), got.hInstance);
  EXPECT_EQ(nullptr, got.hwndParent);
  EXPECT_EQ(20, got.x);
  EXPECT_EQ(30, got.y);
  EXPECT_EQ(300, got.cx);
  EXPECT_EQ(200, got.cy);
  EXPECT_EQ((LONG)WS_OVERLAPPEDWINDOW, got.style);
  EXPECT_EQ("named", name);
  EXPECT_EQ(ClassName(), cls);
  DestroyWindow(hwnd);
}

TEST_F(Creation, CreateResultMinusOneDestroysTheWindow) {
  // Of the answers to WM_CREATE, -1 is the one that makes CreateWindowEx give up and return null.
  Answer(WM_CREATE, -1);
  SetLastError(0);
  EXPECT_EQ(nullptr, CreateTop());
  // Asserted before the first message is read below: the failed call returns no handle, so the
  // record is the only place to learn which window it was.
  ASSERT_EQ(3u, Traffic(kLifeMessages).size());
  HWND gone = Traffic()[0].hwnd;
  // No WM_DESTROY: the window never finished being created.
  EXPECT_EQ((std::vector<Step>{{gone, WM_NCCREATE, 0}, {gone, WM_CREATE, 0}, {gone, WM_NCDESTROY, 0}}),
            Traffic(kLifeMessages));
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST_F(Creation, AnyOtherCreateResultLetsItFinish) {
  // The list has 0, positive numbers and -2, so taking any negative or any nonzero answer for a
  // failure would be caught.
  for (LRESULT result : {(LRESULT)0, (LRESULT)3, (LRESULT)-2, (LRESULT)1}) {
    // Drops the answer of the round before, so that just the present one is in force.
    answers_.clear();
    Answer(WM_CREATE, result);
    HWND hwnd = CreateTop();
    EXPECT_NE(nullptr, hwnd) << result;
    EXPECT_TRUE(IsWindow(hwnd)) << result;
  }
}

TEST_F(Creation, NcCreateFalseCreatesNothing) {
  // Refusing at WM_NCCREATE ends the window one step earlier than -1 at WM_CREATE: no WM_CREATE is
  // sent, but WM_NCDESTROY still is. A procedure that frees its data there must cope with never
  // having seen WM_CREATE.
  Answer(WM_NCCREATE, FALSE);
  EXPECT_EQ(nullptr, CreateTop());
  HWND gone = Traffic()[0].hwnd;
  EXPECT_EQ((std::vector<Step>{{gone, WM_NCCREATE, 0}, {gone, WM_NCDESTROY, 0}}), Traffic(kLifeMessages));
  EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Creation, AChildMadeInsideCreateGoesWithAFailedParent) {
  // Set from inside the parent's WM_CREATE, before the parent is refused. The null check further
  // down makes sure that a label was really made, as IsWindow would be false for null too.
  HWND label = nullptr;
  onMessage = [&](const Message& m) {
    if (m.msg == WM_CREATE)
      label = CreateWindowExA(0, "STATIC", "x", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, m.hwnd, nullptr, nullptr,
                              nullptr);
  };
  Answer(WM_CREATE, -1);
  EXPECT_EQ(nullptr, CreateTop());
  ASSERT_NE(nullptr, label);
  EXPECT_FALSE(IsWindow(label));
}

TEST_F(Creation, BadParentAndTopLevelChildFail) {
  HWND stale = CreateTop();
  DestroyWindow(stale);
  // Drops the messages of the stale window's own life, so that an empty record at the end proves
  // that no procedure ran for the failed creations.
  Forget();
  for (HWND bad : {stale, (HWND)0x1234}) {
    SetLastError(0);
    EXPECT_EQ(nullptr, CreateChild(bad));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
  }
  SetLastError(0);
  // Having no parent at all is a different mistake from having a bad one, and has its own error
  // code.
  EXPECT_EQ(nullptr, CreateChild(nullptr));
  EXPECT_EQ((DWORD)ERROR_TLW_WITH_WSCHILD, GetLastError());
  EXPECT_TRUE(Traffic().empty());
}

TEST_F(Creation, OverlappedWindowGetsItsSizeWhenFirstShown) {
  HWND hwnd = CreateTop();
  ASSERT_NE(nullptr, hwnd);
  // A hidden top-level window isn't told its size at creation. Code that lays out its contents on
  // WM_SIZE therefore first runs when the window is shown.
  EXPECT_TRUE(Recorded(WM_SIZE).empty());
  Forget();
  // FALSE is the earlier visibility and no sign of failure.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWDEFAULT));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_SHOWWINDOW, TRUE}, {hwnd, WM_SIZE, SIZE_RESTORED}, {hwnd, WM_MOVE, 0}}),
            Traffic(kLifeMessages));
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(0, client.left);
  EXPECT_EQ(0, client.top);
  EXPECT_GT(client.right, 0);
  EXPECT_GT(client.bottom, 0);
  // The size sent is that of the client area, width in the low word and height in the high word,
  // so it must agree with GetClientRect and not with the whole window.
  EXPECT_EQ(MAKELPARAM(client.right, client.bottom), Recorded(WM_SIZE)[0].lParam);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

// The two windows are compared with each other, and the sizes are only asked to be above zero,
// because the number itself is the platform's choice.
TEST_F(Creation, DefaultSizeIsStable) {
  HWND a = CreateTop();
  HWND b = CreateTop();
  RECT ra, rb;
  ASSERT_TRUE(GetWindowRect(a, &ra));
  ASSERT_TRUE(GetWindowRect(b, &rb));
  EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
  EXPECT_EQ(ra.bottom - ra.top, rb.bottom - rb.top);
  EXPECT_GT(ra.right - ra.left, 0);
  EXPECT_GT(ra.bottom - ra.top, 0);
}

// With WS_VISIBLE the messages of the first showing come inside the creating call, after WM_CREATE
// and in the order in which a separate ShowWindow sends them.
TEST_F(Creation, VisibleStyleShowsAtOnce) {
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(nullptr, hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_NCCREATE, 0},
                               {hwnd, WM_CREATE, 0},
                               {hwnd, WM_SHOWWINDOW, TRUE},
                               {hwnd, WM_SIZE, SIZE_RESTORED},
                               {hwnd, WM_MOVE, 0}}),
            Traffic(kLifeMessages));
}

TEST_F(Creation, ChildGetsItsSizeAtCreation) {
  HWND parent = CreateTop();
  Forget();
  // Unlike a top-level window, the child hears its size and place during creation, and
  // WM_SHOWWINDOW comes last instead of first.
  HWND child = CreateChild(parent, 10, 10, 200, 40);
  ASSERT_NE(nullptr, child);
  EXPECT_EQ((std::vector<Step>{{child, WM_NCCREATE, 0},
                               {child, WM_CREATE, 0},
                               {child, WM_SIZE, SIZE_RESTORED},
                               {child, WM_MOVE, 0},
                               {child, WM_SHOWWINDOW, TRUE}}),
            Traffic(kLifeMessages));
  // The size is the full 200 by 40 asked for, as no frame is taken off, and the place is counted
  // from the parent's client area, not from the screen.
  EXPECT_EQ(MAKELPARAM(200, 40), Recorded(WM_SIZE)[0].lParam);
  EXPECT_EQ(MAKELPARAM(10, 10), Recorded(WM_MOVE)[0].lParam);
  EXPECT_EQ(parent, GetParent(child));
  EXPECT_EQ(nullptr, GetParent(parent));
  // A child is visible only while its parent is.
  EXPECT_FALSE(IsWindowVisible(child));
  // Nothing is done to the child itself: IsWindowVisible looks at the parents too, so showing the
  // parent changes the answer.
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
}

class Showing : public RecorderTest {
 protected:
  void SetUp() override {
    RecorderTest::SetUp();
    hwnd = CreateTop();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // The client size in the normal state, which the tests compare with after restoring. It has to
    // be read after the first showing, and the record is emptied last so that a test sees its own
    // messages only.
    GetClientRect(hwnd, &normal);
    Forget();
  }
  RECT Client() {
    RECT r = {-1, -1, -1, -1};
    GetClientRect(hwnd, &r);
    return r;
  }
  HWND hwnd = nullptr;
  RECT normal = {};
};

TEST_F(Showing, MinimizedHasNoClientAreaAndRestoringBringsItBack) {
  // Every round ends with SW_RESTORE, so each command starts from a normal, visible window. That
  // is also why ShowWindow returns TRUE here.
  for (int command : {SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE}) {
    Forget();
    EXPECT_TRUE(ShowWindow(hwnd, command)) << command;
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    RECT client = Client();
    EXPECT_EQ(0, client.right - client.left);
    EXPECT_EQ(0, client.bottom - client.top);
    // For a change of state WM_MOVE comes before WM_SIZE, the reverse of the order at the first
    // showing.
    EXPECT_EQ((std::vector<Step>{{hwnd, WM_MOVE, 0}, {hwnd, WM_SIZE, SIZE_MINIMIZED}}), Traffic(kLifeMessages));
    EXPECT_EQ(0, Recorded(WM_SIZE)[0].lParam);

    Forget();
    // TRUE again, since a minimized window counts as visible.
    EXPECT_TRUE(ShowWindow(hwnd, SW_RESTORE));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(normal.right, Client().right);
    EXPECT_EQ(normal.bottom, Client().bottom);
    EXPECT_EQ((std::vector<Step>{{hwnd, WM_MOVE, 0}, {hwnd, WM_SIZE, SIZE_RESTORED}}), Traffic(kLifeMessages));
    EXPECT_EQ(MAKELPARAM(normal.right, normal.bottom), Recorded(WM_SIZE)[0].lParam);
  }
}

TEST_F(Showing, ShowNormalAlsoRestores) {
  ShowWindow(hwnd, SW_MINIMIZE);
  // Leaves out the messages of minimizing, so the table holds the way back alone.
  Forget();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(normal.right, Client().right);
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_MOVE, 0}, {hwnd, WM_SIZE, SIZE_RESTORED}}), Traffic(kLifeMessages));
}

TEST_F(Showing, MaximizedFillsTheScreen) {
  ShowWindow(hwnd, SW_MAXIMIZE);
  RECT client = Client();
  EXPECT_EQ(1024, client.right);  // the test display is 1024 x 768
  // The width is the whole screen's, but the caption takes some of the height, so the height is
  // just required to have grown.
  EXPECT_GT(client.bottom, normal.bottom);
  // Checked for exactly one before it is read by index: maximizing reports its new size once.
  ASSERT_EQ(1u, Recorded(WM_SIZE).size());
  EXPECT_EQ((WPARAM)SIZE_MAXIMIZED, Recorded(WM_SIZE)[0].wParam);
  EXPECT_EQ(MAKELPARAM(client.right, client.bottom), Recorded(WM_SIZE)[0].lParam);
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_EQ(normal.right, Client().right);
}

TEST_F(Showing, HideAndShowReportTheEarlierVisibility) {
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));  // already visible: nothing to announce
  EXPECT_TRUE(Traffic(kLifeMessages).empty());
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // The second SW_HIDE finds the window hidden already. It returns FALSE and sends nothing, so the
  // table below has a single WM_SHOWWINDOW for the two calls.
  EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_EQ((std::vector<Step>{{hwnd, WM_SHOWWINDOW, FALSE}}), Traffic(kLifeMessages));
  EXPECT_FALSE(ShowWindow(hwnd, SW_MINIMIZE));  // minimizing shows, too
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(Showing, FirstShownMinimizedStaysWithoutAClientArea) {
  HWND fresh = CreateTop();
  Forget();
  EXPECT_FALSE(ShowWindow(fresh, SW_SHOWMINIMIZED));  // as a program started minimized does
  EXPECT_TRUE(IsIconic(fresh));
  // The size comes twice, once for minimizing and once for the first showing, each pair in its own
  // order. Both times it is SIZE_MINIMIZED with 0 by 0, so a handler must take an empty area even
  // as the first size it hears of.
  EXPECT_EQ((std::vector<Step>{{fresh, WM_MOVE, 0},
                               {fresh, WM_SIZE, SIZE_MINIMIZED},
                               {fresh, WM_SIZE, SIZE_MINIMIZED},
                               {fresh, WM_MOVE, 0}}),
            Traffic(kLifeMessages));
  for (const Message& m : Recorded(WM_SIZE)) EXPECT_EQ(0, m.lParam);
  Forget();
  ShowWindow(fresh, SW_RESTORE);
  RECT client;
  GetClientRect(fresh, &client);
  // The window was never shown in its normal state, yet restoring gives it the same client size as
  // the fixture's window, which was made in the same way.
  EXPECT_EQ(normal.right, client.right);
  EXPECT_EQ(normal.bottom, client.bottom);
  EXPECT_EQ((std::vector<Step>{{fresh, WM_MOVE, 0}, {fresh, WM_SIZE, SIZE_RESTORED}}), Traffic(kLifeMessages));
}

class Placement : public RecorderTest {};

TEST_F(Placement, SetWindowPosPlacesAChildAndReportsOnlyChanges) {
  HWND parent = CreateTop();
  ShowWindow(parent, SW_SHOW);
  HWND child = CreateChild(parent, 10, 10, 200, 40);
  // One call to SetWindowPos, with the messages it should send, in order, and the client area it
  // should leave.
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> sent;
    RECT client;
  };
  // The cases build on each other and can't be reordered: the child starts at 10,10 with 200 by
  // 40, and each case begins where the last one left it. The second repeats the first and so sends
  // nothing; the third asks for 100 by 100, but SWP_NOSIZE keeps 70 by 30.
  const Case cases[] = {
      {5, 6, 70, 30, 0, {WM_MOVE, WM_SIZE}, {0, 0, 70, 30}},
      {5, 6, 70, 30, 0, {}, {0, 0, 70, 30}},                        // nothing changed
      {1, 2, 100, 100, SWP_NOSIZE, {WM_MOVE}, {0, 0, 70, 30}},      // size kept
      {9, 9, 80, 20, SWP_NOMOVE, {WM_SIZE}, {0, 0, 80, 20}},        // place kept
      {0, 0, 90, -3, SWP_NOMOVE | SWP_NOZORDER, {WM_SIZE}, {0, 0, 90, 0}},  // negative clamps to 0
  };
  for (const Case& c : cases) {
    Forget();
    EXPECT_TRUE(SetWindowPos(child, HWND_TOP, c.x, c.y, c.cx, c.cy, c.flags));
    std::vector<UINT> sent;
    for (const Step& s : Traffic({WM_MOVE, WM_SIZE})) sent.push_back(s.msg);
    EXPECT_EQ(c.sent, sent) << c.x << "," << c.y << " " << c.cx << "x" << c.cy << " flags " << c.flags;
    RECT client;
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(c.client.right, client.right);
    EXPECT_EQ(c.client.bottom, client.bottom);
  }
  // Where the child ended up, relative to its parent's client area.
  RECT parentScreen, childScreen;
  GetWindowRect(parent, &parentScreen);
  GetWindowRect(child, &childScreen);
  // The width is the 90 of the last case. The last two cases didn't move the child, so it is still
  // at x 1 from the third, and the parent's frame can only add to the distance between the two
  // left edges.
  EXPECT_EQ(90, childScreen.right - childScreen.left);
  EXPECT_GE(childScreen.left - parentScreen.left, 1);
}

TEST_F(Placement, MoveAndSizeCarryTheNewValues) {
  HWND parent = CreateTop();
  HWND child = CreateChild(parent, 10, 10, 200, 40);
  Forget();
  SetWindowPos(child, HWND_TOP, 3, 4, 50, 60, 0);
  ASSERT_EQ(1u, Recorded(WM_MOVE).size());
  ASSERT_EQ(1u, Recorded(WM_SIZE).size());
  // The place is in the parent's client coordinates, the same ones that SetWindowPos takes for a
  // child, so 3 and 4 come back as they were given.
  EXPECT_EQ(MAKELPARAM(3, 4), Recorded(WM_MOVE)[0].lParam);
  EXPECT_EQ((WPARAM)SIZE_RESTORED, Recorded(WM_SIZE)[0].wParam);
  EXPECT_EQ(MAKELPARAM(50, 60), Recorded(WM_SIZE)[0].lParam);
}

class Destruction : public RecorderTest {};

TEST_F(Destruction, ChildrenGoWithTheirParent) {
  HWND parent = CreateTop();
  HWND child = CreateChild(parent);
  HWND grandchild = CreateChild(child);
  Forget();
  EXPECT_TRUE(DestroyWindow(parent));
  // WM_DESTROY goes from the parent down and WM_NCDESTROY from the innermost child up. A parent
  // can thus still use its children in WM_DESTROY, while by its own WM_NCDESTROY they are gone.
  EXPECT_EQ((std::vector<Step>{{parent, WM_DESTROY, 0},
                               {child, WM_DESTROY, 0},
                               {grandchild, WM_DESTROY, 0},
                               {grandchild, WM_NCDESTROY, 0},
                               {child, WM_NCDESTROY, 0},
                               {parent, WM_NCDESTROY, 0}}),
            Traffic(kLifeMessages));
  for (HWND gone : {parent, child, grandchild}) EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Destruction, CloseThroughDefWindowProcDestroys) {
  HWND parent = CreateTop();
  HWND child = CreateChild(parent);
  Forget();
  // Nothing answers WM_CLOSE here, so the default procedure destroys the window, and the whole
  // sequence below has run before SendMessageA returns.
  EXPECT_EQ(0, SendMessageA(parent, WM_CLOSE, 0, 0));
  EXPECT_EQ((std::vector<Step>{{parent, WM_CLOSE, 0},
                               {parent, WM_DESTROY, 0},
                               {child, WM_DESTROY, 0},
                               {child, WM_NCDESTROY, 0},
                               {parent, WM_NCDESTROY, 0}}),
            Traffic(kLifeMessages));
  EXPECT_FALSE(IsWindow(parent));
}

TEST_F(Destruction, DuringDestroyTheWindowStillHasItsTimerAndProperties) {
  HWND hwnd = CreateTop();
  ShowWindow(hwnd, SW_SHOW);
  int state = 0;
  SetPropA(hwnd, "state", &state);
  SetTimer(hwnd, 0, 2997, nullptr);
  // Each starts with the opposite of what is expected, so the test can't pass if WM_DESTROY never
  // arrives.
  BOOL alive = FALSE, visible = TRUE, killed = FALSE;
  HANDLE prop = nullptr;
  onMessage = [&](const Message& m) {
    if (m.msg != WM_DESTROY) return;
    alive = IsWindow(m.hwnd);
    visible = IsWindowVisible(m.hwnd);
    prop = GetPropA(m.hwnd, "state");
    // Removes the property while the window still exists, after its value has been read; the timer
    // is likewise stopped from inside WM_DESTROY.
    SetPropA(m.hwnd, "state", nullptr);
    killed = KillTimer(m.hwnd, 0);
  };
  DestroyWindow(hwnd);
  EXPECT_TRUE(alive);
  EXPECT_FALSE(visible);  // hidden before it hears of its end
  EXPECT_EQ(&state, prop);
  EXPECT_TRUE(killed);
}

TEST_F(Destruction, ACloseThatIsAnsweredKeepsTheWindow) {
  // Answering WM_CLOSE without the default procedure is how a program refuses to close, for it is
  // the default handling that destroys the window.
  Answer(WM_CLOSE, 0);
  HWND hwnd = CreateTop();
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(Destruction, DestroyingAChildLeavesTheParent) {
  HWND parent = CreateTop();
  HWND a = CreateChild(parent);
  HWND b = CreateChild(parent);
  EXPECT_TRUE(DestroyWindow(a));
  EXPECT_TRUE(IsWindow(parent));
  EXPECT_TRUE(IsWindow(b));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(parent, GetParent(b));
}

class Text : public RecorderTest {};

TEST_F(Text, GoesThroughTheWindowProcedure) {
  HWND hwnd = CreateTop(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        "src\\demo0000.cpp");
  char got[64];
  // The length leaves out the terminator: 4 characters of "src\", 8 of "demo0000" and 4 of ".cpp"
  // make 16. WM_GETTEXTLENGTH counts in the same way.
  EXPECT_EQ(16, GetWindowTextA(hwnd, got, sizeof got));
  EXPECT_STREQ("src\\demo0000.cpp", got);
  EXPECT_EQ(16, SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Forget();
  EXPECT_TRUE(SetWindowTextA(hwnd, "new"));
  ASSERT_EQ(1u, Recorded(WM_SETTEXT).size());
  EXPECT_STREQ("new", (const char*)Recorded(WM_SETTEXT)[0].lParam);
  EXPECT_EQ(1u, Recorded(WM_GETTEXT).size() + 1);  // not read back on the way
  // Room for 3 holds two characters and the terminator, so "new" is cut to "ne". The procedure is
  // given the same 3 as wParam.
  EXPECT_EQ(2, GetWindowTextA(hwnd, got, 3));
  EXPECT_STREQ("ne", got);
  ASSERT_EQ(1u, Recorded(WM_GETTEXT).size());
  EXPECT_EQ(3u, Recorded(WM_GETTEXT)[0].wParam);
  // A window procedure that keeps its own text answers for it.
  Answer(WM_GETTEXT, 0);
  // The buffer still holds "ne" from the call before; an answer of 0 must leave it as an empty
  // string and not with the old text.
  EXPECT_EQ(0, GetWindowTextA(hwnd, got, sizeof got));
  EXPECT_STREQ("", got);
}

class Properties : public RecorderTest {};

TEST_F(Properties, AreSetReplacedAndFoundByNameInAnyCase) {
  HWND hwnd = CreateTop();
  int a = 1, b = 2;
  EXPECT_EQ(nullptr, GetPropA(hwnd, "src\\demo0001.cpp"));
  EXPECT_TRUE(SetPropA(hwnd, "src\\demo0001.cpp", &a));
  EXPECT_EQ(&a, GetPropA(hwnd, "src\\demo0001.cpp"));
  EXPECT_EQ(&a, GetPropA(hwnd, "SRC\\DEMO0001.CPP"));
  // The other spelling names the same property, so this replaces the value instead of adding a
  // second entry, and the next line reads it under the first spelling.
  EXPECT_TRUE(SetPropA(hwnd, "Src\\Demo0001.cpp", &b));
  EXPECT_EQ(&b, GetPropA(hwnd, "src\\demo0001.cpp"));
  EXPECT_TRUE(SetPropA(hwnd, "other", &a));
  EXPECT_EQ(&b, GetPropA(hwnd, "src\\demo0001.cpp"));
  // After a null value is set, the property reads as if it had never been there. The one called
  // "other" keeps its value.
  EXPECT_TRUE(SetPropA(hwnd, "src\\demo0001.cpp", nullptr));
  EXPECT_EQ(nullptr, GetPropA(hwnd, "src\\demo0001.cpp"));
  EXPECT_EQ(&a, GetPropA(hwnd, "other"));
  // Case is ignored beyond ASCII as well: E9 and C9 are the small and the capital e acute in the
  // code page.
  EXPECT_TRUE(SetPropA(hwnd, "\xE9t\xE9", &b));
  EXPECT_EQ(&b, GetPropA(hwnd, "\xC9T\xC9"));
}

TEST_F(Properties, BelongToOneWindow) {
  HWND one = CreateTop();
  HWND two = CreateTop();
  int a = 1;
  // The name is looked up in the window's own list, so the same name on another window finds
  // nothing.
  SetPropA(one, "state", &a);
  EXPECT_EQ(nullptr, GetPropA(two, "state"));
}

class BadHandles : public RecorderTest {};

// Every call fails, with an error, for a handle that names no window: one
// never made and one destroyed (handles are not reused).
TEST_F(BadHandles, FailEverywhereWithAnError) {
  HWND stale = CreateTop();
  ASSERT_TRUE(DestroyWindow(stale));
  // Wine's codes where they differ from Windows': DestroyWindow says
  // ERROR_ACCESS_DENIED, the timer calls ERROR_INVALID_HANDLE. The host keeps
  // Windows' ERROR_INVALID_WINDOW_HANDLE there: the code stands in the
  // programs' failure reports, which users read on Windows.
  const DWORD kWindow = ERROR_INVALID_WINDOW_HANDLE;
  const DWORD kDestroy = testkit::OnHost() ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED;
  const DWORD kTimer = testkit::OnHost() ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_HANDLE;
  // Besides the destroyed window's handle there is a made-up one, so both a handle that was good
  // once and one that never was go through the whole list.
  for (HWND bad : {stale, (HWND)0x1234}) {
    char text[16] = "";
    RECT rect;
    MSG msg = {};
    struct Call {
      const char* name;
      // Returns true when the call reports failure in its own way, which may be FALSE, null, 0 or,
      // for GetMessageA, -1. The functions hold references to the locals of this round and are run
      // before it ends.
      std::function<bool()> failed;
      DWORD error;
    };
    const Call calls[] = {
        {"IsWindow", [&] { return !IsWindow(bad); }, kWindow},
        {"IsWindowVisible", [&] { return !IsWindowVisible(bad); }, kWindow},
        {"IsIconic", [&] { return !IsIconic(bad); }, kWindow},
        {"GetParent", [&] { return GetParent(bad) == nullptr; }, kWindow},
        {"ShowWindow", [&] { return !ShowWindow(bad, SW_SHOW); }, kWindow},
        {"DestroyWindow", [&] { return !DestroyWindow(bad); }, kDestroy},
        {"GetClientRect", [&] { return !GetClientRect(bad, &rect); }, kWindow},
        {"GetWindowRect", [&] { return !GetWindowRect(bad, &rect); }, kWindow},
        {"SetWindowPos", [&] { return !SetWindowPos(bad, HWND_TOP, 0, 0, 1, 1, 0); }, kWindow},
        {"MoveWindow", [&] { return !MoveWindow(bad, 0, 0, 1, 1, TRUE); }, kWindow},
        {"ClientToScreen", [&] {
           POINT point = {0, 0};
           return !ClientToScreen(bad, &point);
         }, kWindow},
        {"ScreenToClient", [&] {
           POINT point = {0, 0};
           return !ScreenToClient(bad, &point);
         }, kWindow},
        {"SetFocus", [&] { return SetFocus(bad) == nullptr; }, kWindow},
        {"GetWindowLongPtrA", [&] { return GetWindowLongPtrA(bad, GWLP_USERDATA) == 0; }, kWindow},
        {"SetWindowLongPtrA", [&] { return SetWindowLongPtrA(bad, GWLP_USERDATA, 1) == 0; }, kWindow},
        {"GetWindowLongA", [&] { return GetWindowLongA(bad, GWL_STYLE) == 0; }, kWindow},
        {"SetWindowLongA", [&] { return SetWindowLongA(bad, GWL_ID, 1) == 0; }, kWindow},
        {"GetWindowTextLengthA", [&] { return GetWindowTextLengthA(bad) == 0; }, kWindow},
        {"SetWindowTextA", [&] { return !SetWindowTextA(bad, "x"); }, kWindow},
        {"GetWindowTextA", [&] { return GetWindowTextA(bad, text, sizeof text) == 0; }, kWindow},
        {"SetPropA", [&] { return !SetPropA(bad, "p", (HANDLE)1); }, kWindow},
        {"GetPropA", [&] { return GetPropA(bad, "p") == nullptr; }, kWindow},
        {"SendMessageA", [&] { return SendMessageA(bad, WM_USER, 0, 0) == 0; }, kWindow},
        {"PostMessageA", [&] { return !PostMessageA(bad, WM_USER, 0, 0); }, kWindow},
        {"DefWindowProcA", [&] { return DefWindowProcA(bad, WM_GETTEXTLENGTH, 0, 0) == 0; }, kWindow},
        {"SetTimer", [&] { return SetTimer(bad, 1, 100, nullptr) == 0; }, kTimer},
        {"KillTimer", [&] { return !KillTimer(bad, 1); }, kTimer},
        {"GetMessageA", [&] { return GetMessageA(&msg, bad, 0, 0) == -1; }, kWindow},
        {"InvalidateRect", [&] { return !InvalidateRect(bad, nullptr, TRUE); }, kWindow},
        {"BeginPaint", [&] {
           PAINTSTRUCT ps;
           return BeginPaint(bad, &ps) == nullptr;
         }, kWindow},
        {"GetDC", [&] { return GetDC(bad) == nullptr; }, kWindow},
        {"DispatchMessageA", [&] {
           // Built by hand, because a message for a bad handle can't be posted: PostMessageA fails
           // for it.
           MSG m = {bad, WM_USER, 0, 0, 0, {0, 0}};
           return DispatchMessageA(&m) == 0;
         }, kWindow},
    };
    for (const Call& call : calls) {
      // Cleared before every call, or a call that set no error would pass with the code the one
      // before it left.
      SetLastError(0);
      EXPECT_TRUE(call.failed()) << call.name;
      if (std::string(call.name) != "GetPropA") {  // Windows sets no error for a missing property
        // The result alone isn't enough: GetParent gives null for a good top-level window too, and
        // GetWindowLongPtrA gives 0 for user data never set. The code tells such an answer from a
        // failure.
        EXPECT_EQ(call.error, GetLastError()) << call.name;
      }
    }
  }
}

TEST_F(BadHandles, NullOutPointersFail) {
  HOST_ONLY();  // the real platform writes through them
  HWND hwnd = CreateTop();
  SetLastError(0);
  EXPECT_FALSE(GetClientRect(hwnd, nullptr));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  EXPECT_FALSE(GetWindowRect(hwnd, nullptr));
  EXPECT_EQ(0, GetClassNameA(hwnd, nullptr, 10));
  EXPECT_EQ(0, GetWindowTextA(hwnd, nullptr, 10));
  // -1 is GetMessage's answer for an error. A 0 would mean WM_QUIT and end a message loop as if
  // the program had been asked to quit.
  EXPECT_EQ(-1, GetMessageA(nullptr, nullptr, 0, 0));
  EXPECT_EQ(0, DispatchMessageA(nullptr));
  // A property without a name is refused both when setting and when reading, although the window
  // itself is good.
  EXPECT_FALSE(SetPropA(hwnd, nullptr, (HANDLE)1));
  EXPECT_EQ(nullptr, GetPropA(hwnd, nullptr));
}

}  // namespace
