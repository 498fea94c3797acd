// The test controls: fault injection, virtual time, the idle hook and
// inspection of the window system.
#include "internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <hostctl.h>

#include <mutex>

namespace host {
namespace {

// An entry is live while count is above 0, so zeroed storage means a free slot. With skip 2 and
// count 1, the first two checks of the function pass, the third fails and the fourth passes again.
struct Fault {
  char function[40];
  int skip;
  int count;
  DWORD error;
};

// Fixed storage: the check runs inside MessageBoxA when memory has run out.
// Calls outside the window system check too, so the table has a lock of its
// own.
const int kMaxFaults = 32;
Fault faults[kMaxFaults];
std::mutex faultLock;
// One flag per thread, so a pass granted on one thread is never used up by a check on another.
thread_local bool skipNext = false;

}  // namespace

void SkipNextCheck() { skipNext = true; }

// Returns true when the calling function must fail, with the thread's last error already set to
// the fault's; on false the last error is left alone.
bool Fails(const char* function) {
  std::lock_guard<std::mutex> hold(faultLock);
  // The pass is spent before the table is searched, whichever function is asked about, so neither
  // skip nor count moves.
  if (skipNext) {
    skipNext = false;
    return false;
  }
  for (Fault& fault : faults) {
    if (fault.count > 0 && strcmp(fault.function, function) == 0) {
      if (fault.skip > 0) {
        --fault.skip;
        return false;
      }
      --fault.count;
      SetLastError(fault.error);
      return true;
    }
  }
  return false;
}

}  // namespace host

void HostCtl_Reset() {
  host::Locked locked;
  host::ResetWindows();
  host::ResetQueue();
  host::ResetInput();
  host::ResetMessageBoxes();
  host::ClearCalendar();
  host::ReleaseSignals();
  {
    std::lock_guard<std::mutex> hold(host::faultLock);
    memset(host::faults, 0, sizeof host::faults);
  }
  // Clears the flag of the calling thread only.
  host::skipNext = false;
  // Comes last, so that no error from the steps above outlives the reset.
  SetLastError(ERROR_SUCCESS);
}

// Arms, replaces or withdraws the fault of one function. The name must fit with its terminator, so
// 39 characters is the longest; a null or longer one aborts the test.
void HostCtl_Fail(const char* function, int skip, int count, DWORD lastError) {
  if (!function || strlen(function) >= sizeof host::faults[0].function) {
    fprintf(stderr, "HostCtl_Fail: bad function name\n");
    abort();
  }
  std::lock_guard<std::mutex> hold(host::faultLock);
  host::Fault* slot = nullptr;
  for (host::Fault& fault : host::faults) {
    // A slot already holding the name wins even over a free one found earlier, so a function never
    // has two entries. Spent faults count as free.
    if (strcmp(fault.function, function) == 0) slot = &fault;
    if (!slot && fault.count == 0) slot = &fault;
  }
  if (!slot) {
    fprintf(stderr, "HostCtl_Fail: too many faults at once\n");
    abort();
  }
  // A count of 0 blanks the name, which withdraws the fault and frees its slot.
  snprintf(slot->function, sizeof slot->function, "%s", count > 0 ? function : "");
  slot->skip = skip;
  slot->count = count;
  slot->error = lastError;
}

void HostCtl_SetVirtualTime(bool on) {
  host::Locked locked;
  host::SetVirtualTime(on);
}

// The cast keeps the low 32 bits, so the value wraps to 0 after 4294967295.
DWORD HostCtl_Now() { return (DWORD)host::Now(); }

void HostCtl_Advance(DWORD ms) {
  host::Locked locked;
  host::Advance(ms);
}

void HostCtl_SetCalendar(long long epoch) {
  host::Locked locked;
  host::SetCalendar(epoch);
}

void HostCtl_SetIdleHook(HostIdleHook hook, void* context) {
  host::Locked locked;
  host::SetIdleHook(hook, context);
}

void HostCtl_CatchSignals() { host::CatchSignals(); }

std::vector<HWND> HostCtl_TopLevelWindows() {
  host::Locked locked;
  std::vector<HWND> top;
  for (host::Window* w : host::AllWindows())
    if (!w->parent) top.push_back(w->hwnd);
  return top;
}

// On false, out is left untouched.
bool HostCtl_Inspect(HWND hwnd, HostWindow* out) {
  host::Locked locked;
  host::Window* w = host::Find(hwnd);
  if (!w || !out) return false;
  *out = HostWindow{w->hwnd,  w->parent, w->cls->name, w->text, w->rect, host::ClientRect(w), w->style,
                    (w->style & WS_VISIBLE) != 0, (w->style & WS_MINIMIZE) != 0, w->children};
  return true;
}

std::vector<UINT_PTR> HostCtl_Timers(HWND hwnd) {
  host::Locked locked;
  return host::TimerIds(hwnd);
}

// Returns -1 for an unknown window, to tell it from one with no properties.
int HostCtl_PropCount(HWND hwnd) {
  host::Locked locked;
  host::Window* w = host::Find(hwnd);
  return w ? (int)w->props.size() : -1;
}

// An unknown window gives an empty list, just like one with nothing drawn.
std::vector<HostDrawing> HostCtl_Drawings(HWND hwnd) {
  host::Locked locked;
  std::vector<HostDrawing> drawings;
  if (host::Window* w = host::Find(hwnd))
    for (const host::Drawing& d : w->drawings) drawings.push_back(HostDrawing{d.call, d.text, d.rect, d.format, d.brush});
  return drawings;
}
