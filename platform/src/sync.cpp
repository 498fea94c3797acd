// Slim reader/writer locks on the host: a POSIX read-write lock inside the
// opaque SRWLOCK, so that ThreadSanitizer sees every acquisition. A lock
// that is all zero bytes is a fresh one, as SRWLOCK_INIT is on Windows.
#include "internal.h"

#include <pthread.h>
#include <string.h>

static_assert(sizeof(pthread_rwlock_t) <= sizeof(SRWLOCK), "an SRW lock holds a read-write lock");

namespace {

pthread_rwlock_t* LockOf(PSRWLOCK lock) { return (pthread_rwlock_t*)lock; }

// glibc's initialiser is all zero bytes; SRWLOCK_INIT relies on it.
const bool kZeroIsFresh = [] {
  pthread_rwlock_t fresh = PTHREAD_RWLOCK_INITIALIZER;
  static const unsigned char zero[sizeof fresh] = {};
  return memcmp(&fresh, zero, sizeof fresh) == 0;
}();

}  // namespace

void WINAPI InitializeSRWLock(PSRWLOCK lock) {
  memset(lock, 0, sizeof *lock);
  if (!kZeroIsFresh) pthread_rwlock_init(LockOf(lock), nullptr);
}

void WINAPI AcquireSRWLockShared(PSRWLOCK lock) { pthread_rwlock_rdlock(LockOf(lock)); }
void WINAPI ReleaseSRWLockShared(PSRWLOCK lock) { pthread_rwlock_unlock(LockOf(lock)); }
void WINAPI AcquireSRWLockExclusive(PSRWLOCK lock) { pthread_rwlock_wrlock(LockOf(lock)); }
void WINAPI ReleaseSRWLockExclusive(PSRWLOCK lock) { pthread_rwlock_unlock(LockOf(lock)); }

BOOLEAN WINAPI TryAcquireSRWLockShared(PSRWLOCK lock) { return pthread_rwlock_tryrdlock(LockOf(lock)) == 0; }
BOOLEAN WINAPI TryAcquireSRWLockExclusive(PSRWLOCK lock) { return pthread_rwlock_trywrlock(LockOf(lock)) == 0; }
