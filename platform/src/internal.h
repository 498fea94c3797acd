// What the files of the host layer share: the window table, message sending,
// placement and activation, painting, the clock, and the fault check that
// every API function makes at entry.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace host {

// WM_WINDOWPOSCHANGED's own flags, which Windows keeps out of its headers:
// the client area kept its size or place, the window changed its state.
const UINT kNoClientSize = 0x0800;
const UINT kNoClientMove = 0x1000;
const UINT kStateChanged = 0x8000;

// True when the test controls make this call of `function` fail; the last
// error is then already set.
bool Fails(const char* function);
// The layer's own calls of its API (a message box making its window) are
// none of the program's: the next check lets its call through untouched.
void SkipNextCheck();

struct WindowClass {
  std::string name;  // as registered; looked up without regard to ASCII case
  std::string menuName;
  WNDCLASSA desc;    // lpszClassName and lpszMenuName point into this record
  ATOM atom;
};

// One drawing call, as the test controls report it.
struct Drawing {
  std::string call;  // "TextOutA", "DrawTextA" or "FillRect"
  std::string text;
  RECT rect;         // TextOutA: the point as {x, y, x, y}
  UINT format;       // DrawTextA
  HBRUSH brush;      // FillRect
};

struct Window {
  HWND hwnd;
  const WindowClass* cls;
  WNDPROC proc;                // the class's, until a program subclasses the window
  HWND parent;                 // null for a top-level window
  HWND owner;                  // a top-level window's GWLP_HWNDPARENT; it changes nothing here
  UINT_PTR id;                 // a child's identifier: the menu argument at creation
  HINSTANCE instance;          // as given at creation
  LONG_PTR userData;           // GWLP_USERDATA
  std::vector<BYTE> extra;     // the class's cbWndExtra bytes
  std::vector<HWND> children;  // in creation order
  std::vector<HWND> zorder;    // the same, topmost first: new children go to the bottom
  std::string text;
  RECT rect;                   // in the parent's client coordinates (screen for top-level)
  RECT restored;               // the placement that restoring brings back
  bool restoreMaximized;       // minimized from maximized: restoring maximizes again
  DWORD style;                 // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE follow the state
  DWORD exStyle;
  // The styles the frame was last computed with: a new style takes effect at
  // the next WM_NCCALCSIZE (SWP_FRAMECHANGED), as on Windows.
  DWORD frameStyle;
  DWORD frameExStyle;
  bool needSize;               // overlapped windows get their first WM_SIZE/WM_MOVE when shown
  bool destroying;
  std::vector<std::pair<std::string, HANDLE>> props;
  // The update region, kept as its bounding rectangle (what rcPaint gives).
  bool hasUpdate;
  RECT update;              // client coordinates
  bool erasePending;        // BeginPaint sends WM_ERASEBKGND first
  bool framePending;        // BeginPaint sends WM_NCPAINT first
  std::vector<Drawing> drawings;
};

// Windows and classes (window.cpp).
Window* Find(HWND hwnd);    // null when the handle names no window
Window* Lookup(HWND hwnd);  // as Find, setting ERROR_INVALID_WINDOW_HANDLE for none
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Destroy(HWND hwnd);
// DefWindowProcA's work, for the layer's own classes and procedure-less ones.
LRESULT CALLBACK DefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::vector<Window*> AllWindows();  // in creation order
void ResetWindows();                // no windows, only the built-in classes; sends nothing
bool IsIntAtom(LPCSTR name);        // MAKEINTATOM-style names are no pointers
bool SameName(const char* a, const char* b);  // atom names: case does not count
bool Given(const void* out);        // false, with ERROR_INVALID_PARAMETER, for null

// Placement and activation (placement.cpp).
BOOL Show(HWND hwnd, int command);
void SendSizeMove(HWND hwnd);
RECT ClientRect(const Window* w);
POINT ClientOrigin(const Window* w);  // in the parent's client coordinates (screen for top-level)
POINT ScreenOrigin(const Window* w);  // the client area's origin on the screen
RECT ScreenRect(const Window* w);     // GetWindowRect
void FrameToClient(DWORD style, DWORD exStyle, RECT* rect);
DWORD EdgeFor(DWORD style, DWORD exStyle);  // WS_EX_WINDOWEDGE where Windows adds it
void FillMinMaxInfo(const Window* w, MINMAXINFO* info);
void ClampTracking(HWND hwnd, WINDOWPOS* pos);  // DefWindowProcA's WM_WINDOWPOSCHANGING
void SendMoveSize(HWND hwnd, const WINDOWPOS* pos);  // DefWindowProcA's WM_WINDOWPOSCHANGED
void SetFocusTo(HWND hwnd);
HWND Focus();
HWND Active();
void Link(HWND hwnd);     // a new top-level window goes on top of the others
void Hide(HWND hwnd);     // DestroyWindow's hiding: no WM_SHOWWINDOW
void Unlink(HWND hwnd);   // it is gone: no longer active, focused or stacked
std::vector<HWND> ZOrder();  // the top-level windows, topmost first
void ResetPlacement();
bool Visible(const Window* w);  // it and every ancestor

// Painting (paint.cpp).
bool Empty(const RECT& r);
RECT Union(const RECT& a, const RECT& b);  // the bounding rectangle; empty ones count for nothing
RECT Intersection(const RECT& a, const RECT& b);
// An area as rectangles that do not overlap; an update region keeps only
// its bounds, but what a child is told of is the area itself.
using Region = std::vector<RECT>;
Region Difference(const RECT& a, const RECT& b);  // what of `a` lies outside `b`
void Invalidate(Window* w, const RECT& rect, bool erase, bool frame);  // client coordinates
// The window's part and, frame and background included, its visible
// children's parts of `area` (client coordinates of `w`), but not `skip`'s.
void InvalidateTree(Window* w, const Region& area, bool erase, bool frame, HWND skip = nullptr);
void InvalidateFrame(Window* w);  // WM_PAINT comes for the frame alone
void EraseNow(HWND hwnd);         // WM_ERASEBKGND now, if an erase is pending
HWND NextToPaint(HWND filter);    // null when no window needs WM_PAINT; parents first, then z-order
LRESULT Erase(HWND hwnd);       // WM_ERASEBKGND with a device context of the window
LRESULT DefaultPaint(HWND hwnd);
void ResetPaint();

// The keyboard and the mouse (input.cpp).
bool TakeInput(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);  // the next input message, delivered
BOOL Translate(const MSG* msg);                                        // TranslateMessage
LRESULT DefMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // DefWindowProcA's mouse messages
LRESULT HitTest(const Window* w, POINT screen);                        // WM_NCHITTEST (placement.cpp)
void ResetInput();

// The built-in "STATIC" class (static.cpp).
LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The queue, timers and the clock (queue.cpp).
int64_t Now();                // milliseconds on the layer's clock
bool VirtualTime();
void SetVirtualTime(bool on);
void Advance(DWORD ms);
void SetIdleHook(void (*hook)(void*), void* context);
void ForgetWindow(HWND hwnd);  // its posted messages and timers go with it
std::vector<UINT_PTR> TimerIds(HWND hwnd);
void ResetQueue();
void Changed();  // GetMessageA has something new to look at

// SIGINT and SIGTERM (signals.cpp).
void CatchSignals();
void ReleaseSignals();
bool TakeCloseRequest();               // whether one came since last asked
void WaitForSignal(int64_t timeoutNs);  // or until the time is up; -1 waits on

// Calendar time for time() (kernel.cpp).
void SetCalendar(long long epoch);
void ClearCalendar();

// Message boxes (msgbox.cpp): the dialog class "#32770" is built in.
LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ResetMessageBoxes();
void AnswerMessageBoxes(DWORD afterMs);

}  // namespace host
