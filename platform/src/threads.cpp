// Threads on the host: each one that uses the window system has a record
// of its own (its queue, its wait); CreateThread starts POSIX threads that
// are waited on through their handles. Thread-local storage slots and
// critical sections sit on their POSIX counterparts, so that
// ThreadSanitizer sees every lock.
#include "internal.h"

#include <limits.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdio.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION),
              "a critical section holds a mutex");

namespace host {
namespace {

// As on Windows: 64 slots and 1024 more.
const DWORD kSlots = HOST_TLS_SLOTS;
std::mutex slotLock;
bool slotTaken[kSlots];

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) { return (pthread_mutex_t*)section; }

std::map<DWORD, std::unique_ptr<Thread>>& Threads() {
  static std::map<DWORD, std::unique_ptr<Thread>> threads;
  return threads;
}

thread_local Thread* me = nullptr;
thread_local DWORD exitCode = 0;

// Its end takes the thread's windows, answers the sends waiting for it and
// signals its handle.
void Ends() {
  Locked locked;
  Thread* t = me;
  if (!t) return;
  ForgetThreadWindows(t);
  DropSends(t);
  if (t->object) {
    t->object->exitCode = exitCode;
    Signal(t->object.get());
  }
  close(t->wakeFd);
  me = nullptr;
  Threads().erase(t->id);
  ThreadGone(t);
}

struct Leaving {
  bool armed = false;
  ~Leaving() {
    // The process's first thread ends with the process: nothing waits for it.
    if (armed && GetCurrentThreadId() != (DWORD)getpid()) Ends();
  }
};
thread_local Leaving leaving;

struct Start {
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
  std::shared_ptr<Object> object;
  sem_t registered;
};

void* Run(void* arg) {
  Start* start = (Start*)arg;
  LPTHREAD_START_ROUTINE routine = start->routine;
  LPVOID parameter = start->parameter;
  Object* object = start->object.get();
  {
    Locked locked;
    Me()->object = start->object;
    object->threadId = me->id;
  }
  sem_post(&start->registered);  // the creator's: not to be touched after this
  {
    Locked locked;
    while (object->suspended > 0) WaitOn(object, me, kNever, "a suspended thread");
  }
  exitCode = routine(parameter);
  return nullptr;
}

}  // namespace

Thread* Me() {
  CheckHeld();
  if (me) return me;
  auto t = std::make_unique<Thread>();
  t->id = GetCurrentThreadId();
  t->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (t->wakeFd < 0) {
    perror("host platform: eventfd");
    abort();
  }
  me = t.get();
  Threads()[t->id] = std::move(t);
  leaving.armed = true;
  return me;
}

Thread* MyQueue() {
  Thread* t = Me();
  t->hasQueue = true;
  return t;
}

Thread* MeIfAny() { return me; }

Thread* ThreadById(DWORD id) {
  auto it = Threads().find(id);
  return it == Threads().end() ? nullptr : it->second.get();
}

std::vector<Thread*> AllThreads() {
  std::vector<Thread*> all;
  for (auto& entry : Threads()) all.push_back(entry.second.get());
  return all;
}

}  // namespace host

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId) {
  (void)security;  // one user here
  host::Locked locked;
  if (host::Fails("CreateThread")) return nullptr;
  auto object = std::make_shared<host::Object>();
  object->kind = host::Object::kThread;
  object->suspended = (flags & CREATE_SUSPENDED) ? 1 : 0;
  host::Start run = {start, parameter, object, {}};
  sem_init(&run.registered, 0, 0);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize)
    pthread_attr_setstacksize(&attributes, stackSize < (SIZE_T)PTHREAD_STACK_MIN ? (SIZE_T)PTHREAD_STACK_MIN : stackSize);
  pthread_t thread;
  int failed = pthread_create(&thread, &attributes, host::Run, &run);
  pthread_attr_destroy(&attributes);
  if (failed) {
    sem_destroy(&run.registered);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    // Counted among the threads before the creator goes on, so that no wait
    // takes the window system for idle while it starts.
    host::Unlocked unlocked;
    while (sem_wait(&run.registered) != 0) {
    }
  }
  sem_destroy(&run.registered);
  if (threadId) *threadId = object->threadId;
  return host::NewHandle(object);
}

void WINAPI ExitThread(DWORD exitCode) {
  host::exitCode = exitCode;
  pthread_exit(nullptr);
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  host::Locked locked;
  auto object = host::ObjectOf(thread, host::Object::kThread);
  if (!object || !host::Given(exitCode)) return FALSE;
  *exitCode = object->exitCode;
  return TRUE;
}

DWORD WINAPI ResumeThread(HANDLE thread) {
  host::Locked locked;
  auto object = host::ObjectOf(thread, host::Object::kThread);
  if (!object) return (DWORD)-1;
  DWORD before = (DWORD)object->suspended;
  if (object->suspended > 0 && --object->suspended == 0) host::WakeWaiters(object.get());
  return before;
}

namespace host {
namespace {
// Asked of the kernel once per thread: a system call per routed message
// shows in the trace's cost. A forked child's one thread is another.
thread_local DWORD threadId;
const int forgetThreadIdOnFork = pthread_atfork(nullptr, nullptr, [] { threadId = 0; });
}  // namespace
}  // namespace host

DWORD WINAPI GetCurrentThreadId(void) {
  if (!host::threadId) host::threadId = (DWORD)syscall(SYS_gettid);
  return host::threadId;
}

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

__thread LPVOID HostTlsSlots[HOST_TLS_SLOTS];

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= host::kSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HostTlsSlots[index] = value;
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
