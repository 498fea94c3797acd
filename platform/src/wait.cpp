// Waiting in the window system, the clock that waits count on, and the
// test's idle hook. Under virtual time the clock moves only while every
// thread of the window system waits: it then jumps to the first deadline
// among them (a timer, a wait's time-out), so that no wait spins and a test
// never waits for real; with no deadline at all nothing could ever wake them,
// and the layer ends the test instead of hanging.
#include "internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace host {

std::atomic<bool> virtualTime{false};

namespace {

// Read without the lock: the performance counter and GetTickCount run on it.
std::atomic<int64_t> virtualNow{0};
// Raised by everything that can give GetMessageA something to return, so the
// wait can tell whether the idle hook did anything.
unsigned long changes = 0;

void (*idleHook)(void*) = nullptr;
void* idleContext = nullptr;
Thread* hookThread = nullptr;
// The hook's thread found another thread of the program busy: the hook's
// turn comes once none is.
bool hookDeferred = false;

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

bool HookWantsATurn() {
  return idleHook && hookThread && hookThread->waiting && strncmp(hookThread->waitingIn, "GetMessage", 10) == 0 &&
         hookThread->hookSeen != changes;
}

// Another thread of the program (one of CreateThread, or one with a queue)
// that does not wait in the layer.
bool OthersBusy(const Thread* me) {
  for (Thread* t : AllThreads())
    if (t != me && (t->hasQueue || t->object) && !t->waiting) return true;
  return false;
}

void GiveDeferredHookATurn() {
  if (hookDeferred && hookThread && hookThread->waiting && strncmp(hookThread->waitingIn, "GetMessage", 10) == 0 &&
      !OthersBusy(hookThread))
    Wake(hookThread);
}

// Called whenever a thread starts waiting or ends: when every thread waits,
// the idle hook gets another turn if something changed since its last, else
// the earliest deadline comes now.
void WhenAllWait(const char* call) {
  if (!virtualTime) return;
  int64_t next = kNever;
  for (Thread* t : AllThreads()) {
    if (!t->waiting) return;
    next = std::min(next, t->deadline);
    if (!call) call = t->waitingIn;
  }
  if (HookWantsATurn()) return Wake(hookThread);
  if (next == kNever) {
    if (!call) return;  // no thread is left
    // Each wait by its call, the one that found them all waiting first.
    std::string calls = call;
    for (Thread* t : AllThreads())
      if (calls.find(t->waitingIn) == std::string::npos) calls += std::string(" and ") + t->waitingIn;
    fprintf(stderr, "host platform: %s would wait forever (no message, no timer, no idle hook)\n", calls.c_str());
    abort();
  }
  if (next > virtualNow) virtualNow = next;
  for (Thread* t : AllThreads())
    if (t->deadline <= virtualNow) Wake(t);
}

}  // namespace

void Block(Thread* me, int64_t deadline, const char* call) {
  me->waiting = true;
  me->deadline = deadline;
  me->waitingIn = call;
  GiveDeferredHookATurn();
  int64_t timeoutNs = -1;
  if (virtualTime) {
    WhenAllWait(call);
  } else if (deadline != kNever) {
    timeoutNs = deadline * 1000000 - RealNowNs();
    if (timeoutNs <= 0) me->waiting = false;
  }
  if (me->waiting) {
    Unlocked unlocked;
    WaitForSignalOr(me->wakeFd, timeoutNs);
  }
  me->waiting = false;
  me->deadline = kNever;
  uint64_t count;
  while (read(me->wakeFd, &count, sizeof count) > 0) {
  }
  // Whichever thread a signal woke, the windows of every thread hear of it.
  PostCloseRequest();
}

void Wake(Thread* t) {
  if (!t->waiting) return;  // it looks again before it waits
  t->waiting = false;
  uint64_t one = 1;
  ssize_t written = write(t->wakeFd, &one, sizeof one);
  (void)written;  // a full counter wakes it all the same
}

void WakeAll() {
  for (Thread* t : AllThreads()) Wake(t);
}

void ThreadGone(const Thread* t) {
  if (hookThread == t) hookThread = nullptr;
  GiveDeferredHookATurn();
  WhenAllWait(nullptr);
}

void Changed(Thread* t) {
  ++changes;
  if (t)
    Wake(t);
  else
    WakeAll();
}

int64_t Now() { return virtualTime ? virtualNow.load() : RealNowNs() / 1000000; }

void SetVirtualTime(bool on) {
  int64_t before = Now();
  virtualTime = on;
  // Each timer keeps what remains of its interval.
  for (Thread* t : AllThreads())
    for (Timer& timer : t->timers) timer.due += Now() - before;
  Changed();
}

void Advance(DWORD ms) {
  if (!virtualTime) return;
  virtualNow += ms;
  WakeAll();
}

void SetIdleHook(void (*hook)(void*), void* context) {
  idleHook = hook;
  idleContext = context;
  hookThread = hook ? Me() : nullptr;
  hookDeferred = false;
}

bool RunIdleHook(Thread* me) {
  if (!idleHook || me != hookThread) return false;
  // The test acts as a user who waits until the program has done with the
  // last step, on every thread.
  hookDeferred = OthersBusy(me);
  if (hookDeferred) return false;
  unsigned long before = changes;
  int64_t then = Now();
  void (*hook)(void*) = idleHook;
  void* context = idleContext;
  {
    Unlocked unlocked;
    hook(context);
  }
  PostCloseRequest();
  me->hookSeen = changes;
  return changes != before || (virtualTime && Now() != then);
}

void ResetClock() {
  virtualTime = true;
  virtualNow = 0;
  idleHook = nullptr;
  idleContext = nullptr;
  hookThread = nullptr;
  hookDeferred = false;
}

}  // namespace host
