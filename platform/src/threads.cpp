// What several threads of a program share on the host: thread ids,
// thread-local storage slots and critical sections, each on its POSIX
// counterpart so that ThreadSanitizer sees every lock.
#include "internal.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION),
              "a critical section holds a mutex");

namespace host {
namespace {

// As on Windows: 64 slots and 1024 more.
const DWORD kSlots = 1088;
std::mutex slotLock;
bool slotTaken[kSlots];
thread_local void* slotValue[kSlots];

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) { return (pthread_mutex_t*)section; }

}  // namespace
}  // namespace host

DWORD WINAPI GetCurrentThreadId(void) { return (DWORD)syscall(SYS_gettid); }

DWORD WINAPI TlsAlloc(void) {
  std::lock_guard<std::mutex> hold(host::slotLock);
  for (DWORD i = 0; i < host::kSlots; ++i)
    if (!host::slotTaken[i]) {
      host::slotTaken[i] = true;
      return i;
    }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
  std::lock_guard<std::mutex> hold(host::slotLock);
  if (index >= host::kSlots || !host::slotTaken[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::slotTaken[index] = false;
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= host::kSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);  // so that a null value can be told from a failure
  return host::slotValue[index];
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= host::kSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::slotValue[index] = value;
  return TRUE;
}

// Recursive, as a thread may enter a section it holds.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t recursive;
  pthread_mutexattr_init(&recursive);
  pthread_mutexattr_settype(&recursive, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(host::MutexOf(section), &recursive);
  pthread_mutexattr_destroy(&recursive);
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(host::MutexOf(section)); }

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_lock(host::MutexOf(section)); }

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return pthread_mutex_trylock(host::MutexOf(section)) == 0;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_unlock(host::MutexOf(section)); }
