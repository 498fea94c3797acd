// Test controls of the host platform layer. Only tests include this header;
// the product never does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Puts the whole window system back to its start: no windows, no classes but
// the built-in ones, an empty queue, no timers, no pending quit, no faults, no
// recorded message boxes, boxes answered at once, no idle hook, virtual time
// on at 0 ms, no key held, the pointer in the middle of the screen.
void HostCtl_Reset();

// Lets the first `skip` calls of the named platform function (e.g.
// "CreateWindowExA") succeed, then makes the next `count` calls fail with
// `lastError` set. A call with count 0 clears the fault for that function.
void HostCtl_Fail(const char* function, int skip, int count, DWORD lastError);

// Virtual time. While on, timers fire only as the clock is advanced, and
// GetMessageA never sleeps. Off is real time (the programs' own runs).
// One clock serves every thread. Besides HostCtl_Advance it moves only while
// every thread of the window system (each that made a window, a queue or a
// wait, and each of CreateThread) waits in the layer (GetMessageA, a
// cross-thread SendMessageA, WaitForSingleObject): then it jumps to the first
// deadline among them, a timer that their filters let through or a wait's
// time-out, and wakes those it is due for. A thread that blocks outside the
// layer (std::thread::join, a mutex) counts as busy, and holds the clock.
void HostCtl_SetVirtualTime(bool on);
DWORD HostCtl_Now();                 // milliseconds on the layer's clock
void HostCtl_Advance(DWORD ms);      // moves the virtual clock forward (none in real time)
// Calendar time seen by time() in programs linked with the layer, while
// virtual time is on: `epoch` at virtual 0 ms, moving with the clock.
void HostCtl_SetCalendar(long long epoch);

// Runs when GetMessageA of the thread that set it finds nothing to return
// and would block, once every other thread of the program (each of
// CreateThread, each with a queue) waits in the layer too: the test acts as
// the user here (advance time, post WM_CLOSE, ...), when the program has
// done with the last step. Without a hook, virtual time jumps to the next
// due timer; with neither a hook nor a timer GetMessageA would block forever, and the
// layer aborts the test instead (as it does when every thread waits with
// nothing to wake any of them: naming their calls). A hook that changes
// nothing (posts nothing, moves no clock) counts as none for that wait, so a
// hook that only watches cannot hang a test; it gets another turn when any
// thread changed something since.
typedef void (*HostIdleHook)(void* context);
void HostCtl_SetIdleHook(HostIdleHook hook, void* context);

// What the start-up does before WinMain: from now on SIGINT and SIGTERM post
// WM_CLOSE to every top-level window (a wait in GetMessageA wakes for it).
// HostCtl_Reset gives the signals back their earlier handling.
void HostCtl_CatchSignals();

// The keyboard and the mouse, as a user works them. Each call queues the
// input messages Windows would make (a US keyboard layout) for the thread of
// the window they go to: keys for the foreground thread's window with the
// focus (its active window, as system keys, when no window has it; while no
// thread has the foreground, the calling thread's), with the scan code, the
// extended, Alt, previous-state and transition bits in lParam; mouse
// messages for the window under the pointer, in client coordinates with the
// MK_* flags, or the non-client forms outside the client area. GetMessageA takes them after posted
// messages and, for the mouse, sends WM_NCHITTEST, WM_PARENTNOTIFY and
// WM_MOUSEACTIVATE (for a click) and WM_SETCURSOR first, as under Wine.
// The pointer starts at the middle of the 1024 x 768 screen.
void HostCtl_KeyDown(BYTE vk);
void HostCtl_KeyUp(BYTE vk);
void HostCtl_MouseMove(int x, int y);          // screen coordinates
void HostCtl_MouseButton(BYTE vk, bool down);  // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON, at the pointer

// Inspection of windows.
struct HostWindow {
  HWND hwnd;
  HWND parent;
  std::string className;     // as registered
  std::string text;          // window text / title
  RECT rect;                 // in the parent's client coordinates (screen for top-level)
  RECT client;               // GetClientRect
  DWORD style;
  bool visible;
  bool minimized;
  std::vector<HWND> children;  // in creation order
};
std::vector<HWND> HostCtl_TopLevelWindows();   // in creation order
bool HostCtl_Inspect(HWND hwnd, HostWindow* out);
std::vector<UINT_PTR> HostCtl_Timers(HWND hwnd);  // identifiers of live timers
int HostCtl_PropCount(HWND hwnd);                 // -1 for a handle that names no window

// No one is there to press OK: the layer answers each message box with IDOK
// `afterMs` milliseconds after it is shown (on the layer's clock), the queue
// running meanwhile. 0, the default, answers it once what was posted before
// it has been handled; INFINITE leaves the answer to the test (WM_COMMAND
// IDOK or WM_CLOSE to the "#32770" window that FindWindowA finds).
void HostCtl_AnswerMessageBoxes(DWORD afterMs);

// Message boxes shown since the last reset, oldest first. MessageBoxA records
// them without allocating, so a box shown when memory has run out is kept too.
struct HostMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
std::vector<HostMessageBox> HostCtl_MessageBoxes();

// What was drawn on a window (with a device context of BeginPaint or GetDC,
// or by DefWindowProcA erasing the background), oldest first. Nothing is
// rasterised: each drawing call is kept as it was made.
struct HostDrawing {
  std::string call;  // "TextOutA", "DrawTextA" or "FillRect"
  std::string text;  // TextOutA, DrawTextA
  RECT rect;         // DrawTextA's and FillRect's rectangle; TextOutA's point as {x, y, x, y}
  UINT format;       // DrawTextA
  HBRUSH brush;      // FillRect
};
std::vector<HostDrawing> HostCtl_Drawings(HWND hwnd);  // none for a handle that names no window
