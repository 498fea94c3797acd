// SIGINT and SIGTERM on the host: the handler only notes the request and
// wakes the waits of the window system, whose GetMessageA then asks the
// windows to close. A self-pipe wakes them whichever thread the signal
// lands on.
#include "internal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace host {
namespace {

// Set by the handler on whichever thread the signal lands, read by the waits.
std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may set it");
int wakePipe[2] = {-1, -1};
bool catching = false;
struct sigaction savedInt, savedTerm;

void OnSignal(int sig) {
  if (closeRequested) {
    // Asked before and not yet heard: let a second Ctrl-C end the process.
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  closeRequested = true;
  int saved = errno;
  ssize_t ignored = write(wakePipe[1], "", 1);  // a full pipe is awake already
  (void)ignored;
  errno = saved;
}

void OpenWakePipe() {
  static std::once_flag opened;
  std::call_once(opened, [] {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
      perror("host platform: pipe2");
      abort();
    }
  });
}

}  // namespace

bool TakeCloseRequest() {
  return closeRequested.exchange(false);
}

void WaitForSignalOr(int fd, int64_t timeoutNs) {
  OpenWakePipe();
  timespec timeout = {(time_t)(timeoutNs / 1000000000), (long)(timeoutNs % 1000000000)};
  pollfd wake[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
  // The signals come only inside ppoll: one that came on the way to it would
  // otherwise be noted where it cannot wake it (ThreadSanitizer's run-time
  // holds it back until a later call), and the wait would sleep through it.
  sigset_t closing, others;
  sigemptyset(&closing);
  sigaddset(&closing, SIGINT);
  sigaddset(&closing, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &closing, &others);
  if (!closeRequested) ppoll(wake, 2, timeoutNs < 0 ? nullptr : &timeout, &others);
  pthread_sigmask(SIG_SETMASK, &others, nullptr);
  // Left in the pipe, a signal would wake every later wait at once; the
  // request itself stays until GetMessageA takes it.
  char drain[64];
  if (wake[1].revents)
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
}

void CatchSignals() {
  OpenWakePipe();
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, catching ? nullptr : &savedInt);
  sigaction(SIGTERM, &action, catching ? nullptr : &savedTerm);
  catching = true;
}

void ReleaseSignals() {
  if (!catching) return;
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGTERM, &savedTerm, nullptr);
  catching = false;
}

}  // namespace host
