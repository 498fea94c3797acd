// What the files of the host layer share: the window system's lock, the
// threads and their queues, the window table, message sending, placement and
// activation, painting, the clock, and the fault check that every API
// function makes at entry.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

// The window system's one lock (lock.cpp). Every entry point from the
// program holds a Locked for its run (nested ones change nothing); an
// Unlocked lets go for a call out to the program. Everything else in the
// layer runs with it held.
class Locked {
 public:
  Locked();
  ~Locked();
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  bool took_;
};

class Unlocked {
 public:
  Unlocked();
  ~Unlocked();
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  bool had_;
};

void CheckHeld();  // aborts when the calling thread does not hold the lock

const int64_t kNever = INT64_MAX;

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  int64_t due;  // a timer due is pending: it yields one WM_TIMER, however late
};

struct Object;
struct Sent;
struct Thread;

// A key or mouse message on its way to a thread (input.cpp).
struct Input {
  MSG msg;         // for the mouse: as from the client area, its window found when taken
  BYTE keys[256];  // the keyboard's state after this input
};

struct Posted {
  MSG msg;
  bool unicode;  // posted with a W call: its characters are wide
};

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
  bool unicode;      // registered with RegisterClassW: its procedure takes wide text
  // A built-in class has its procedure in both kinds, this the W one: each
  // window takes the kind of the CreateWindowEx that made it.
  WNDPROC wideProc;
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
  Thread* owner;               // the thread that made it: its messages go there
  WNDPROC proc;                // the class's, until a program subclasses the window
  bool unicode;                // the procedure's kind: it takes wide text (IsWindowUnicode)
  HWND parent;                 // null for a top-level window
  HWND ownerWindow;            // a top-level window's GWLP_HWNDPARENT; it changes nothing here
  UINT_PTR id;                 // a child's identifier: the menu argument at creation
  HINSTANCE instance;          // as given at creation
  LONG_PTR userData;           // GWLP_USERDATA
  std::vector<BYTE> extra;     // the class's cbWndExtra bytes
  std::vector<HWND> children;  // in creation order
  std::vector<HWND> zorder;    // the same, topmost first: new children go to the bottom
  std::string text;            // in the ANSI code page; set with SetText only
  std::wstring wideText;       // the same as Windows keeps it, for the W calls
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

// What the window system keeps of each thread that uses it (threads.cpp):
// its queue and timers, the sends waiting for it, and its wait.
struct Thread {
  DWORD id;
  bool hasQueue = false;  // as on Windows, made by the thread's first window or queue call
  std::deque<Posted> posted;
  std::vector<Timer> timers;
  bool quitPending = false;
  int quitCode = 0;
  UINT_PTR nextThreadTimer = 0x7FFF;  // window-less timers count down from here, as under Wine
  std::deque<Sent*> incoming;         // sends from other threads, oldest first
  int receiving = 0;                  // of those, how many are being handled
  // The wait (wait.cpp).
  int wakeFd = -1;
  bool waiting = false;       // blocked, and nobody has woken it yet
  int64_t deadline = kNever;  // when its wait ends by itself, on the layer's clock
  const char* waitingIn = nullptr;
  unsigned long hookSeen = 0;  // the changes its idle hook last saw
  HWND active = nullptr;       // its active window and focus (placement.cpp)
  HWND focus = nullptr;
  std::deque<Input> input;     // its input not yet taken (input.cpp)
  BYTE keys[256] = {};         // the keys as of the last input it took
  bool handlingInput = false;  // from taking input to its next GetMessageA: GetKeyState gives `keys`
  std::shared_ptr<Object> object;  // its thread object, for a thread of CreateThread
};
Thread* Me();           // the calling thread's record, made on first use
Thread* MyQueue();      // the same, with its message queue made
Thread* MeIfAny();      // null for a thread that never used the layer
Thread* ThreadById(DWORD id);
std::vector<Thread*> AllThreads();

// Waits (wait.cpp). Block returns when the thread is woken, its deadline
// comes, or a signal arrives; callers look again at what they wait for.
void Block(Thread* me, int64_t deadline, const char* call);
void Wake(Thread* t);
void WakeAll();
// Every other thread may be waiting for the one that ended.
void ThreadGone(const Thread* t);

// Kernel objects behind handles (handles.cpp): threads and events.
struct Object {
  enum Kind { kThread, kEvent };
  Kind kind = kThread;
  bool signaled = false;
  bool manualReset = true;
  DWORD exitCode = STILL_ACTIVE;  // a thread's
  DWORD threadId = 0;
  int suspended = 0;            // a thread's suspend count
  std::vector<Thread*> waiters;
};
HANDLE NewHandle(std::shared_ptr<Object> object);
// The object behind a handle (of that kind), or null with ERROR_INVALID_HANDLE.
std::shared_ptr<Object> ObjectOf(HANDLE handle);
std::shared_ptr<Object> ObjectOf(HANDLE handle, Object::Kind kind);
void Signal(Object* object);
void WakeWaiters(Object* object);
void WaitOn(Object* object, Thread* me, int64_t deadline, const char* call);

// Sends between threads (sending.cpp).
struct Sent {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  Thread* sender;  // null for a notification, which nobody waits for
  bool done;
  LRESULT result;
  void (*run)(HWND hwnd);  // work of the layer's own, in place of a message
  bool unicode;            // sent with a W call
};
// Hands the message to the window's thread and waits for its answer,
// handling the sends that come to this thread meanwhile.
LRESULT SendAcross(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode);
// Work of the layer's own that must run on thread `t`: at once when that is
// the calling thread, else queued for it without waiting, as a sent message
// (what Windows does with the activation it tells other threads of).
void RunOn(Thread* t, void (*run)(HWND hwnd), HWND hwnd);
bool ReceiveSent(Thread* me);  // handles the oldest send waiting; false for none
void DropSends(Thread* t);     // the thread ends: its waiting senders get 0

// Windows and classes (window.cpp).
Window* Find(HWND hwnd);    // null when the handle names no window
Window* Lookup(HWND hwnd);  // as Find, setting ERROR_INVALID_WINDOW_HANDLE for none
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // as SendMessageA
// As SendMessageA or SendMessageW: to a procedure of the other kind the
// characters and text go converted, as Windows converts them.
LRESULT SendAs(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode);
void Destroy(HWND hwnd);
void SetText(Window* w, const std::string& text);
void SetText(Window* w, const std::wstring& text);
ATOM Register(const WNDCLASSA& wndClass, bool unicode);
// CreateWindowExA's work; with `unicode` the title is wide and the creation
// messages go as from CreateWindowExW.
HWND Create(DWORD exStyle, const void* className, const void* windowName, bool unicode, DWORD style, int x,
            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// DefWindowProcA's work, for the layer's own classes and procedure-less ones.
LRESULT CALLBACK DefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DefProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A built-in procedure in the kind asked for (Windows has each in both
// kinds); any other procedure as it is.
WNDPROC Face(WNDPROC proc, bool unicode);

std::vector<Window*> AllWindows();  // in creation order
bool Mine(const Window* w);         // made by the calling thread
bool InFilter(HWND hwnd, HWND filter);  // GetMessageA's window filter: the window or one of its children
void ForgetThreadWindows(Thread* t);    // the thread ends: its windows go, without a message
void ResetWindows();                // no windows, only the built-in classes; sends nothing
bool IsIntAtom(LPCSTR name);        // MAKEINTATOM-style names are no pointers
bool SameName(const char* a, const char* b);  // atom names: case does not count
bool Given(const void* out);        // false, with ERROR_INVALID_PARAMETER, for null

// WM_GETTEXT's copy: up to `room` - 1 units and the terminator; the units copied.
template <typename Char>
LRESULT CopyOut(const std::basic_string<Char>& text, Char* out, WPARAM room) {
  size_t n = text.size() < room - 1 ? text.size() : room - 1;
  for (size_t i = 0; i < n; ++i) out[i] = text[i];
  out[n] = 0;
  return (LRESULT)n;
}

// Wide characters and the ANSI code page, 1252 as in the rig (unicode.cpp).
std::wstring Widen(const char* text, size_t length);
std::string Narrow(const wchar_t* text, size_t length);  // '?' for what 1252 lacks
// A window procedure called in the caller's kind, its characters and text
// converted when the procedure is of the other kind. Called without the lock.
LRESULT CallConverted(WNDPROC proc, bool procUnicode, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                      bool unicode);
// A posted message as GetMessageA (unicode false) or GetMessageW gives it.
MSG Retrieved(const Posted& posted, bool unicode);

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
HWND& Active();  // the calling thread's active window
HWND& Focus();   // and its focus
Thread* ForegroundThread();  // the thread of the active window on top; null for none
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
// The thread's next input message that the filters let through, delivered.
bool TakeInput(Thread* me, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL Translate(const MSG* msg);                                        // TranslateMessage
LRESULT DefMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // DefWindowProcA's mouse messages
LRESULT HitTest(const Window* w, POINT screen);                        // WM_NCHITTEST (placement.cpp)
void ResetInput();

// The built-in "STATIC" class (static.cpp).
LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The clock and the idle hook (wait.cpp).
int64_t Now();                // milliseconds on the layer's clock
// Read in place, without the lock: GetTickCount looks at it for each tick.
extern std::atomic<bool> virtualTime;
inline bool VirtualTime() { return virtualTime; }
void SetVirtualTime(bool on);
void Advance(DWORD ms);
void SetIdleHook(void (*hook)(void*), void* context);
bool RunIdleHook(Thread* me);  // on the hook's thread: whether it changed anything
// GetMessageA has something new to look at: on that thread, or on any.
void Changed(Thread* t = nullptr);
void ResetClock();

// The queues and timers (queue.cpp).
void ForgetWindow(HWND hwnd);  // its posted messages and timers go with it
std::vector<UINT_PTR> TimerIds(HWND hwnd);
void ResetQueue();
void PostCloseRequest();  // Ctrl-C: every top-level window gets WM_CLOSE
// The A calls' work, and the W calls' (unicode).
BOOL GetMessageAs(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, bool unicode);
LRESULT DispatchAs(const MSG* msg, bool unicode);
BOOL PostAs(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode);
BOOL PostToThread(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode);

// SIGINT and SIGTERM (signals.cpp).
void CatchSignals();
void ReleaseSignals();
bool TakeCloseRequest();  // whether one came since last asked
// Waits until `fd` can be read, a signal comes, or the time is up (-1 waits on).
void WaitForSignalOr(int fd, int64_t timeoutNs);

// Calendar time for time() (kernel.cpp).
void SetCalendar(long long epoch);
void ClearCalendar();

// Message boxes (msgbox.cpp): the dialog class "#32770" is built in.
LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ResetMessageBoxes();
void AnswerMessageBoxes(DWORD afterMs);

}  // namespace host
