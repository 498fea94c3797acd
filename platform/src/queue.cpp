// The threads' message queues and timers, and GetMessageA. Each thread has
// a queue of its own: its GetMessageA first handles what other threads sent
// it, then takes its posted messages, then the quit message, then input,
// then paint requests for its windows, then its timers, and returns only
// messages of its own windows and thread. A window's timers run on the
// window's thread.
#include "internal.h"

#include <stdio.h>
#include <sys/stat.h>

namespace host {
namespace {

const UINT_PTR kFirstThreadTimer = 0x7FFF;

bool InRange(UINT msg, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (msg >= filterMin && msg <= filterMax);
}

void Post(Thread* t, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode = false) {
  t->posted.push_back(Posted{MSG{hwnd, msg, wParam, lParam, (DWORD)Now(), {0, 0}}, unicode});
  Changed(t);
}

bool ThreadTimerInUse(const Thread* t, UINT_PTR id) {
  for (const Timer& timer : t->timers)
    if (!timer.hwnd && timer.id == id) return true;
  return false;
}

// A posted WM_QUIT obeys the filters like any posted message (as under Wine);
// only PostQuitMessage's quit passes them.
bool TakePosted(Thread* me, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool unicode) {
  for (auto it = me->posted.begin(); it != me->posted.end(); ++it) {
    if (InFilter(it->msg.hwnd, hwnd) && InRange(it->msg.message, filterMin, filterMax)) {
      *msg = Retrieved(*it, unicode);
      me->posted.erase(it);
      return true;
    }
  }
  return false;
}

// The timer that expires first among those the filter lets through.
Timer* NextTimer(Thread* me, HWND hwnd, UINT filterMin, UINT filterMax) {
  Timer* next = nullptr;
  if (!InRange(WM_TIMER, filterMin, filterMax)) return nullptr;
  for (Timer& t : me->timers)
    if (InFilter(t.hwnd, hwnd) && (!next || t.due < next->due)) next = &t;
  return next;
}

bool TakeTimer(Thread* me, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  Timer* t = NextTimer(me, hwnd, filterMin, filterMax);
  int64_t now = Now();
  if (!t || t->due > now) return false;
  *msg = MSG{t->hwnd, WM_TIMER, t->id, (LPARAM)t->proc, (DWORD)now, {0, 0}};
  t->due = now + t->elapse;  // the next expiry counts from now
  return true;
}

// Where a window's timers live: with the window's thread.
Thread* TimersOf(HWND hwnd) {
  if (!hwnd) return MyQueue();
  Window* w = Lookup(hwnd);
  return w ? w->owner : nullptr;
}

// Windows tells a thread that is there but has no queue yet from no thread.
bool ThreadExists(DWORD id) {
  char path[64];
  snprintf(path, sizeof path, "/proc/self/task/%u", id);
  struct stat st;
  return stat(path, &st) == 0;
}

}  // namespace

void PostCloseRequest() {
  if (!TakeCloseRequest()) return;
  for (Window* w : AllWindows())
    if (!w->parent) Post(w->owner, w->hwnd, WM_CLOSE, 0, 0);
}

void ForgetWindow(HWND hwnd) {
  for (Thread* t : AllThreads()) {
    auto& posted = t->posted;
    for (auto it = posted.begin(); it != posted.end();) it = it->msg.hwnd == hwnd ? posted.erase(it) : it + 1;
    auto& timers = t->timers;
    for (auto it = timers.begin(); it != timers.end();) it = it->hwnd == hwnd ? timers.erase(it) : it + 1;
  }
}

std::vector<UINT_PTR> TimerIds(HWND hwnd) {
  std::vector<UINT_PTR> ids;
  Thread* me = MeIfAny();
  for (Thread* t : AllThreads())
    for (const Timer& timer : t->timers)
      if (timer.hwnd == hwnd && (hwnd || t == me)) ids.push_back(timer.id);
  return ids;
}

BOOL GetMessageAs(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, bool unicode) {
  if (!Given(msg)) return -1;
  Thread* me = MyQueue();
  me->handlingInput = false;
  for (;;) {
    while (ReceiveSent(me)) {
    }
    if (hwnd && hwnd != (HWND)-1 && !Lookup(hwnd)) return -1;
    PostCloseRequest();
    if (TakePosted(me, msg, hwnd, filterMin, filterMax, unicode)) return msg->message != WM_QUIT;
    if (me->quitPending) {
      // The quit message comes after everything posted before it.
      me->quitPending = false;
      *msg = MSG{nullptr, WM_QUIT, (WPARAM)me->quitCode, 0, (DWORD)Now(), {0, 0}};
      return FALSE;
    }
    if (TakeInput(me, msg, hwnd, filterMin, filterMax)) return TRUE;
    // Paint requests come after posted messages and before timers.
    HWND dirty = InRange(WM_PAINT, filterMin, filterMax) && hwnd != (HWND)-1 ? NextToPaint(hwnd) : nullptr;
    if (dirty) {
      *msg = MSG{dirty, WM_PAINT, 0, 0, (DWORD)Now(), {0, 0}};
      return TRUE;
    }
    if (TakeTimer(me, msg, hwnd, filterMin, filterMax)) return TRUE;
    // Nothing to return: the test may act (the idle hook), else the thread
    // waits for what others send or post, or for its next timer.
    if (RunIdleHook(me)) continue;
    const Timer* next = NextTimer(me, hwnd, filterMin, filterMax);
    Block(me, next ? next->due : kNever, unicode ? "GetMessageW" : "GetMessageA");
  }
}

LRESULT DispatchAs(const MSG* msg, bool unicode) {
  if (!Given(msg)) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only the procedure of a live timer is called, never an arbitrary lParam.
    Window* w = Find(msg->hwnd);
    Thread* owner = msg->hwnd ? (w ? w->owner : nullptr) : MyQueue();
    if (!owner) return 0;
    for (const Timer& t : owner->timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && (LPARAM)t.proc == msg->lParam) {
        TIMERPROC proc = t.proc;
        Unlocked unlocked;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
      }
    }
    return 0;
  }
  if (!msg->hwnd || !Lookup(msg->hwnd)) return 0;  // a thread message goes nowhere
  return SendAs(msg->hwnd, msg->message, msg->wParam, msg->lParam, unicode);
}

BOOL PostAs(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode) {
  if (!hwnd) {
    Post(MyQueue(), nullptr, msg, wParam, lParam, unicode);
    return TRUE;
  }
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  Post(w->owner, hwnd, msg, wParam, lParam, unicode);
  return TRUE;
}

BOOL PostToThread(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode) {
  Thread* t = ThreadById(threadId);
  if (!t || !t->hasQueue) {
    // A thread that has not made its queue yet loses the message, as on Windows.
    SetLastError(t || ThreadExists(threadId) ? ERROR_INVALID_THREAD_ID : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Post(t, nullptr, msg, wParam, lParam, unicode);
  return TRUE;
}

void ResetQueue() {
  for (Thread* t : AllThreads()) {
    t->posted.clear();
    t->timers.clear();
    t->quitPending = false;
    t->quitCode = 0;
    t->nextThreadTimer = kFirstThreadTimer;
  }
  ResetClock();
  TakeCloseRequest();
}

}  // namespace host

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  host::Locked locked;
  if (host::Fails("GetMessageA")) return -1;
  return host::GetMessageAs(msg, hwnd, filterMin, filterMax, false);
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  host::Locked locked;
  if (host::Fails("TranslateMessage") || !msg) return FALSE;
  return host::Translate(msg);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  host::Locked locked;
  if (host::Fails("DispatchMessageA")) return 0;
  return host::DispatchAs(msg, false);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("PostMessageA")) return FALSE;
  return host::PostAs(hwnd, msg, wParam, lParam, false);
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  host::Locked locked;
  if (host::Fails("PostThreadMessageA")) return FALSE;
  return host::PostToThread(threadId, msg, wParam, lParam, false);
}

void WINAPI PostQuitMessage(int exitCode) {
  host::Locked locked;
  host::Fails("PostQuitMessage");  // nothing to fail: it returns nothing
  host::Thread* me = host::MyQueue();
  me->quitPending = true;
  me->quitCode = exitCode;
  host::Changed(me);
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  host::Locked locked;
  if (host::Fails("SetTimer")) return 0;
  host::Thread* owner = host::TimersOf(hwnd);
  if (!owner) return 0;
  // Windows' limits: at least 10 ms, at most 0x7FFFFFFF.
  if (elapse < 10) elapse = 10;
  if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
  host::Changed(owner);
  int64_t due = host::Now() + elapse;
  for (host::Timer& t : owner->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t = host::Timer{hwnd, id, elapse, timerProc, due};
      return hwnd ? (id ? id : 1) : id;
    }
  }
  if (!hwnd) {
    // A new window-less timer gets an identifier of its own, not the one given.
    do {
      id = owner->nextThreadTimer--;
      if (owner->nextThreadTimer == 0) owner->nextThreadTimer = host::kFirstThreadTimer;
    } while (host::ThreadTimerInUse(owner, id));
  }
  owner->timers.push_back(host::Timer{hwnd, id, elapse, timerProc, due});
  // On a window the result only says success; Wine gives 1 for identifier 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  host::Locked locked;
  if (host::Fails("KillTimer")) return FALSE;
  host::Thread* owner = host::TimersOf(hwnd);
  if (!owner) return FALSE;
  for (auto it = owner->timers.begin(); it != owner->timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      owner->timers.erase(it);
      host::Changed(owner);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
