// The window system's one lock. A thread holds it from the moment it enters
// the layer (an API call, a built-in window procedure) until it leaves, and
// lets it go whenever control passes to the program (a window, timer or
// enumeration procedure, the idle hook, a thread's start) and while it waits.
#include "internal.h"

#include <stdio.h>
#include <stdlib.h>

#include <mutex>

namespace host {
namespace {

std::mutex& TheLock() {
  static std::mutex lock;
  return lock;
}

thread_local bool holding = false;

}  // namespace

Locked::Locked() : took_(!holding) {
  if (!took_) return;
  TheLock().lock();
  holding = true;
}

Locked::~Locked() {
  if (!took_) return;
  holding = false;
  TheLock().unlock();
}

Unlocked::Unlocked() : had_(holding) {
  if (!had_) return;
  holding = false;
  TheLock().unlock();
}

Unlocked::~Unlocked() {
  if (!had_) return;
  TheLock().lock();
  holding = true;
}

void CheckHeld() {
  if (holding) return;
  // A new entry point without its Locked: every test would race here.
  fprintf(stderr, "host platform: the window system used without its lock\n");
  abort();
}

}  // namespace host
