// The thread's message queue, its timers and the clock they run on, and the
// wait inside GetMessageA. GetMessageA takes posted messages first, then the
// quit message, then input, then paint requests, then timers.
#include "internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <deque>

namespace host {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  int64_t due;  // a timer due is pending: it yields one WM_TIMER, however late
};

std::deque<MSG> posted;
std::vector<Timer> timers;
bool quitPending = false;
int quitCode = 0;
// Window-less timers get identifiers counting down from here, as under Wine.
const UINT_PTR kFirstThreadTimer = 0x7FFF;
UINT_PTR nextThreadTimer = kFirstThreadTimer;
// Raised by everything that can give GetMessageA something to return, so the
// wait can tell whether the idle hook did anything.
unsigned long changes = 0;

bool virtualTime = false;
int64_t virtualNow = 0;
void (*idleHook)(void*) = nullptr;
void* idleContext = nullptr;

int64_t RealNowNs() {
  static timespec start = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
  }();
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)(t.tv_sec - start.tv_sec) * 1000000000 + (t.tv_nsec - start.tv_nsec);
}

bool InRange(UINT msg, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (msg >= filterMin && msg <= filterMax);
}

// A window filter of -1 asks for the thread's own messages only.
bool ForWindow(HWND msgHwnd, HWND filter) {
  if (filter == (HWND)-1) return msgHwnd == nullptr;
  return !filter || msgHwnd == filter;
}

void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  posted.push_back(MSG{hwnd, msg, wParam, lParam, (DWORD)Now(), {0, 0}});
  ++changes;
}

// Ctrl-C closes the program's windows, as the user closing them would.
void PostCloseRequest() {
  if (!TakeCloseRequest()) return;
  for (Window* w : AllWindows())
    if (!w->parent) Post(w->hwnd, WM_CLOSE, 0, 0);
}

bool ThreadTimerInUse(UINT_PTR id) {
  for (const Timer& t : timers)
    if (!t.hwnd && t.id == id) return true;
  return false;
}

bool TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (ForWindow(it->hwnd, hwnd) && (InRange(it->message, filterMin, filterMax) || it->message == WM_QUIT)) {
      *msg = *it;
      posted.erase(it);
      return true;
    }
  }
  return false;
}

// The timer that expires first among those the filter lets through.
Timer* NextTimer(HWND hwnd, UINT filterMin, UINT filterMax) {
  Timer* next = nullptr;
  if (!InRange(WM_TIMER, filterMin, filterMax)) return nullptr;
  for (Timer& t : timers)
    if (ForWindow(t.hwnd, hwnd) && (!next || t.due < next->due)) next = &t;
  return next;
}

bool TakeTimer(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  Timer* t = NextTimer(hwnd, filterMin, filterMax);
  int64_t now = Now();
  if (!t || t->due > now) return false;
  *msg = MSG{t->hwnd, WM_TIMER, t->id, (LPARAM)t->proc, (DWORD)now, {0, 0}};
  t->due = now + t->elapse;  // the next expiry counts from now
  return true;
}

void WaitReal(const Timer* next) {
  int64_t ns = next ? next->due * 1000000 - RealNowNs() : -1;
  if (next && ns <= 0) return;
  WaitForSignal(ns);
}

// GetMessageA found nothing: let the test act, or move virtual time on to the
// next timer, or wait in real time.
void Idle(HWND hwnd, UINT filterMin, UINT filterMax) {
  if (idleHook) {
    unsigned long before = changes;
    int64_t then = Now();
    idleHook(idleContext);
    PostCloseRequest();
    if (changes != before || (virtualTime && Now() != then)) return;
  }
  const Timer* next = NextTimer(hwnd, filterMin, filterMax);
  if (!virtualTime) return WaitReal(next);
  if (next) {
    if (next->due > virtualNow) virtualNow = next->due;
    return;
  }
  fprintf(stderr, "host platform: GetMessageA would wait forever (no message, no timer, no idle hook)\n");
  abort();
}

}  // namespace

void Changed() { ++changes; }

int64_t Now() { return virtualTime ? virtualNow : RealNowNs() / 1000000; }

bool VirtualTime() { return virtualTime; }

void SetVirtualTime(bool on) {
  int64_t before = Now();
  virtualTime = on;
  for (Timer& t : timers) t.due += Now() - before;  // keep what remains of each interval
  ++changes;
}

void Advance(DWORD ms) {
  if (virtualTime) virtualNow += ms;
}

void SetIdleHook(void (*hook)(void*), void* context) {
  idleHook = hook;
  idleContext = context;
}

void ForgetWindow(HWND hwnd) {
  for (auto it = posted.begin(); it != posted.end();) it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
  for (auto it = timers.begin(); it != timers.end();) it = it->hwnd == hwnd ? timers.erase(it) : it + 1;
}

std::vector<UINT_PTR> TimerIds(HWND hwnd) {
  std::vector<UINT_PTR> ids;
  for (const Timer& t : timers)
    if (t.hwnd == hwnd) ids.push_back(t.id);
  return ids;
}

void ResetQueue() {
  posted.clear();
  timers.clear();
  quitPending = false;
  quitCode = 0;
  nextThreadTimer = kFirstThreadTimer;
  virtualTime = true;
  virtualNow = 0;
  idleHook = nullptr;
  idleContext = nullptr;
  TakeCloseRequest();
}

}  // namespace host

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (host::Fails("GetMessageA") || !host::Given(msg)) return -1;
  for (;;) {
    if (hwnd && hwnd != (HWND)-1 && !host::Lookup(hwnd)) return -1;
    host::PostCloseRequest();
    if (host::TakePosted(msg, hwnd, filterMin, filterMax)) return msg->message != WM_QUIT;
    if (host::quitPending) {
      // The quit message comes after everything posted before it.
      host::quitPending = false;
      *msg = MSG{nullptr, WM_QUIT, (WPARAM)host::quitCode, 0, (DWORD)host::Now(), {0, 0}};
      return FALSE;
    }
    if (host::TakeInput(msg, hwnd, filterMin, filterMax)) return TRUE;
    // Paint requests come after posted messages and before timers.
    HWND dirty = host::InRange(WM_PAINT, filterMin, filterMax) && hwnd != (HWND)-1 ? host::NextToPaint(hwnd) : nullptr;
    if (dirty) {
      *msg = MSG{dirty, WM_PAINT, 0, 0, (DWORD)host::Now(), {0, 0}};
      return TRUE;
    }
    if (host::TakeTimer(msg, hwnd, filterMin, filterMax)) return TRUE;
    host::Idle(hwnd, filterMin, filterMax);
  }
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (host::Fails("TranslateMessage") || !msg) return FALSE;
  return host::Translate(msg);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (host::Fails("DispatchMessageA") || !host::Given(msg)) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only the procedure of a live timer is called, never an arbitrary lParam.
    for (const host::Timer& t : host::timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && (LPARAM)t.proc == msg->lParam) {
        t.proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
      }
    }
    return 0;
  }
  if (!msg->hwnd || !host::Lookup(msg->hwnd)) return 0;  // a thread message goes nowhere
  return host::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (host::Fails("PostMessageA")) return FALSE;
  if (hwnd && !host::Lookup(hwnd)) return FALSE;
  host::Post(hwnd, msg, wParam, lParam);
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  host::Fails("PostQuitMessage");  // nothing to fail: it returns nothing
  host::quitPending = true;
  host::quitCode = exitCode;
  ++host::changes;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  if (host::Fails("SetTimer")) return 0;
  if (hwnd && !host::Lookup(hwnd)) return 0;
  // Windows' limits: at least 10 ms, at most 0x7FFFFFFF.
  if (elapse < 10) elapse = 10;
  if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
  ++host::changes;
  int64_t due = host::Now() + elapse;
  for (host::Timer& t : host::timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t = host::Timer{hwnd, id, elapse, timerProc, due};
      return hwnd ? (id ? id : 1) : id;
    }
  }
  if (!hwnd) {
    // A new window-less timer gets an identifier of its own, not the one given.
    do {
      id = host::nextThreadTimer--;
      if (host::nextThreadTimer == 0) host::nextThreadTimer = host::kFirstThreadTimer;
    } while (host::ThreadTimerInUse(id));
  }
  host::timers.push_back(host::Timer{hwnd, id, elapse, timerProc, due});
  // On a window the result only says success; Wine gives 1 for identifier 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  if (host::Fails("KillTimer")) return FALSE;
  if (hwnd && !host::Lookup(hwnd)) return FALSE;
  for (auto it = host::timers.begin(); it != host::timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      host::timers.erase(it);
      ++host::changes;
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
