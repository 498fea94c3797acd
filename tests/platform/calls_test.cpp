// The calls a hand-written program makes around its windows: the system
// metrics a layout reads, coordinates between client areas and the screen,
// MoveWindow, system icons and cursors, the Ex form of class registration,
// the length of a window's text.
#include "recorder.h"

#include <string>
#include <vector>

namespace {

using platformtest::RecorderTest;

using Table = std::vector<std::string>;

// Pins down the values, coordinates, messages and error codes that a program meets around its
// windows. The metrics come first because the coordinate tests build on them: frame and caption
// sizes are added up to predict where client areas lie. The move test compares the fixture's
// message trace, cleared with Forget before each step, and uses Drain to bring out the painting
// that waits in the queue. The resource and registration tests clear the last error before each
// failing call, so that a code left by an earlier call cannot pass for the new one.
TEST(SystemMetrics, AreWinesInTheRig) {
  struct Case {
    const char* name;
    int index, value;
  };
  const Case cases[] = {
      {"SM_CXSCREEN", SM_CXSCREEN, 1024},         {"SM_CYSCREEN", SM_CYSCREEN, 768},
      {"SM_CYCAPTION", SM_CYCAPTION, 19},         {"SM_CXFRAME", SM_CXFRAME, 4},
      {"SM_CYFRAME", SM_CYFRAME, 4},              {"SM_CXDLGFRAME", SM_CXDLGFRAME, 3},
      {"SM_CXBORDER", SM_CXBORDER, 1},            {"SM_CXEDGE", SM_CXEDGE, 2},
      {"SM_CXVSCROLL", SM_CXVSCROLL, 17},         {"SM_CYHSCROLL", SM_CYHSCROLL, 17},
      {"SM_CYMENU", SM_CYMENU, 19},               {"SM_CXICON", SM_CXICON, 32},
      {"SM_CXSMICON", SM_CXSMICON, 16},           {"SM_CXCURSOR", SM_CXCURSOR, 32},
      {"SM_CXMIN", SM_CXMIN, 116},                {"SM_CYMIN", SM_CYMIN, 27},
      {"SM_CXMINTRACK", SM_CXMINTRACK, 116},      {"SM_CYMINTRACK", SM_CYMINTRACK, 27},
      {"SM_CXMAXTRACK", SM_CXMAXTRACK, 1036},     {"SM_CYMAXTRACK", SM_CYMAXTRACK, 780},
      {"SM_CXMAXIMIZED", SM_CXMAXIMIZED, 1032},   {"SM_CYMAXIMIZED", SM_CYMAXIMIZED, 806},
      {"SM_CXFULLSCREEN", SM_CXFULLSCREEN, 1024}, {"SM_CYFULLSCREEN", SM_CYFULLSCREEN, 779},
      {"SM_CXMINIMIZED", SM_CXMINIMIZED, 160},    {"SM_CYMINIMIZED", SM_CYMINIMIZED, 24},
      {"SM_CXDOUBLECLK", SM_CXDOUBLECLK, 4},      {"SM_CXDRAG", SM_CXDRAG, 4},
      {"SM_MOUSEPRESENT", SM_MOUSEPRESENT, 1},    {"SM_CMOUSEBUTTONS", SM_CMOUSEBUTTONS, 3},
      {"SM_SWAPBUTTON", SM_SWAPBUTTON, 0},        {"SM_MOUSEWHEELPRESENT", SM_MOUSEWHEELPRESENT, 1},
      {"SM_CMONITORS", SM_CMONITORS, 1},          {"SM_CXVIRTUALSCREEN", SM_CXVIRTUALSCREEN, 1024},
      {"SM_CYVIRTUALSCREEN", SM_CYVIRTUALSCREEN, 768}, {"SM_REMOTESESSION", SM_REMOTESESSION, 0},
      {"no index", -1, 0},                        {"past the last index", 101, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, GetSystemMetrics(c.index)) << c.name;
}

class Coordinates : public RecorderTest {};

// The frame metrics are what the windows have.
TEST_F(Coordinates, ClientAreasLieWhereTheMetricsSay) {
  HWND top = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  HWND child = CreateChild(top, 10, 20, 100, 50, WS_CHILD | WS_BORDER);
  int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  RECT client;
  GetClientRect(top, &client);
  // The frame takes 4 pixels on each side and the caption 19 at the top, so a window of 400 by 300
  // has a client area of 392 by 273.
  EXPECT_EQ(400 - 2 * frame, client.right);
  EXPECT_EQ(300 - 2 * frame - caption, client.bottom);
  struct Case {
    HWND hwnd;
    POINT in, screen;
  };
  // Top's client origin is at 100 + 4 = 104 and 100 + 4 + 19 = 123. The child adds its position
  // and the 1 pixel of its WS_BORDER, which gives 115 and 144. The last row shows that points
  // outside the client area, here with a negative x, convert by the same offset.
  const Case cases[] = {
      {top, {0, 0}, {100 + frame, 100 + frame + caption}},
      {child, {0, 0}, {100 + frame + 10 + 1, 100 + frame + caption + 20 + 1}},
      {child, {-5, 7}, {100 + frame + 10 + 1 - 5, 100 + frame + caption + 20 + 1 + 7}},
  };
  for (const Case& c : cases) {
    POINT p = c.in;
    EXPECT_TRUE(ClientToScreen(c.hwnd, &p));
    EXPECT_EQ(c.screen.x, p.x);
    EXPECT_EQ(c.screen.y, p.y);
    // Converts the result of the call above, so both directions have to agree for the point to
    // come back.
    EXPECT_TRUE(ScreenToClient(c.hwnd, &p));
    EXPECT_EQ(c.in.x, p.x);
    EXPECT_EQ(c.in.y, p.y);
  }
  ShowWindow(top, SW_MINIMIZE);
  POINT p = {0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(10 + 1, p.x) << "a minimized window's children sit on its icon, frame and all";
  // 744 is the screen height of 768 less SM_CYMINIMIZED, 24: the icon stands at the bottom left of
  // the screen. The child's position and border are counted from the icon's corner, with no frame
  // or caption in between.
  EXPECT_EQ(744 + 20 + 1, p.y);
}

// MoveWindow is SetWindowPos without a change of z-order or activation;
// without a repaint it invalidates nothing.
TEST_F(Coordinates, MoveWindowPlacesWithoutActivating) {
  HWND top = CreateTop(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
  ShowWindow(top, SW_SHOWNORMAL);
  HWND child = CreateChild(top, 10, 10, 200, 40);
  Label(child, "c");
  // The first painting of both windows has to be over and forgotten, or it would turn up in the
  // traces below.
  Drain();
  Forget();
  EXPECT_TRUE(MoveWindow(child, 20, 30, 100, 50, TRUE));
  // These arrive before MoveWindow returns. WM_MOVE and WM_SIZE come from DefWindowProc's handling
  // of WM_WINDOWPOSCHANGED, and no activation message is among them.
  EXPECT_EQ((Table{"c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "WM_ERASEBKGND", "c:WM_WINDOWPOSCHANGED",
                   ".c:WM_MOVE", ".c:WM_SIZE"}),
            Trace());
  RECT r;
  GetWindowRect(child, &r);
  // Top's frame of 4 lies between its left edge and the client area; the 23 below is that frame
  // plus the caption of 19.
  EXPECT_EQ(100 + 4 + 20, r.left);
  EXPECT_EQ(100 + 23 + 30, r.top);
  EXPECT_EQ(100, r.right - r.left);
  // Forgetting before draining keeps the messages sent during the move apart from the painting
  // that follows from the queue.
  Forget();
  Drain();
  EXPECT_EQ((Table{"WM_PAINT", "c:WM_PAINT", ".c:WM_NCPAINT", ".c:WM_ERASEBKGND"}), Trace())
      << "the parent paints where the child was, the child what it grew by";
  Forget();
  EXPECT_TRUE(MoveWindow(child, 10, 10, 300, 80, FALSE));
  // Top keeps its corner at 100, 100 and only grows, so its part of the trace has WM_SIZE but no
  // WM_MOVE.
  EXPECT_TRUE(MoveWindow(top, 100, 100, 410, 310, FALSE));
  Drain();
  EXPECT_EQ((Table{"c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "c:WM_WINDOWPOSCHANGED", ".c:WM_MOVE", ".c:WM_SIZE",
                   "WM_WINDOWPOSCHANGING", ".WM_GETMINMAXINFO", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", ".WM_SIZE"}),
            Trace())
      << "without a repaint nothing is drawn, then or later";
}

TEST(Resources, SystemIconsAndCursorsOnly) {
  // The system icons have the seven consecutive ids 32512 to 32518; the table below tries the id
  // on either side of them.
  for (int id = 32512; id <= 32518; ++id) EXPECT_NE(nullptr, LoadIconA(nullptr, MAKEINTRESOURCEA(id))) << id;
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), LoadIconA(nullptr, IDI_APPLICATION));
  struct Case {
    const char* what;
    // Returns void* so that one table can hold loads of icons and of cursors.
    std::function<void*()> load;
    DWORD error;
  };
  // The expected error depends on where the search went: a null module gives
  // ERROR_RESOURCE_TYPE_NOT_FOUND, the program's own module ERROR_RESOURCE_DATA_NOT_FOUND.
  const Case cases[] = {
      {"an icon before the first", [] { return (void*)LoadIconA(nullptr, MAKEINTRESOURCEA(32511)); },
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"an icon after the last", [] { return (void*)LoadIconA(nullptr, MAKEINTRESOURCEA(32519)); },
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"an icon by name", [] { return (void*)LoadIconA(nullptr, "NOSUCH"); }, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"the program's icon", [] { return (void*)LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1)); },
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"the program's cursor", [] { return (void*)LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1)); },
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"a cursor by name", [] { return (void*)LoadCursorA(nullptr, "NOSUCH"); }, ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(nullptr, c.load()) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
  }
}

class Registration : public RecorderTest {};

LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(Registration, TheExFormWantsItsOwnSize) {
  std::string name = std::string(ClassName()) + ".ex";
  WNDCLASSEXA ex = {};
  ex.lpfnWndProc = Plain;
  ex.lpszClassName = name.c_str();
  ex.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  ex.hIconSm = ex.hIcon;
  // No size, 4 bytes short and 4 bytes over. The rest of the description is already complete, so
  // the size alone can be what is refused.
  for (UINT size : {0u, (UINT)sizeof ex - 4, (UINT)sizeof ex + 4}) {
    ex.cbSize = size;
    SetLastError(0);
    EXPECT_EQ(0, RegisterClassExA(&ex)) << size;
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError()) << size;
  }
  ex.cbSize = sizeof ex;
  // Succeeds under the same name, which shows that the refused calls registered nothing.
  EXPECT_NE(0, RegisterClassExA(&ex));
  HWND hwnd = CreateWindowExA(0, name.c_str(), "hello", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(nullptr, hwnd);
  // The length leaves out the terminating null: "hello" gives 5.
  EXPECT_EQ(5, GetWindowTextLengthA(hwnd));
  SetWindowTextA(hwnd, "");
  EXPECT_EQ(0, GetWindowTextLengthA(hwnd));
  DestroyWindow(hwnd);
}

}  // namespace
