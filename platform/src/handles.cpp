// Kernel objects behind handles: threads and events, the waits on them and
// the handles' end. A wait is one of the window system's waits, so virtual
// time moves on while every thread waits.
#include "internal.h"

#include <algorithm>
#include <map>

namespace host {
namespace {

std::map<uintptr_t, std::shared_ptr<Object>> handles;
// Windows hands out multiples of 4; these never come back within a run, so
// a closed handle stays invalid.
uintptr_t lastHandle = 0x100;

}  // namespace

HANDLE NewHandle(std::shared_ptr<Object> object) {
  lastHandle += 4;
  handles[lastHandle] = std::move(object);
  return (HANDLE)lastHandle;
}

std::shared_ptr<Object> ObjectOf(HANDLE handle) {
  auto it = handles.find((uintptr_t)handle);
  if (it != handles.end()) return it->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

std::shared_ptr<Object> ObjectOf(HANDLE handle, Object::Kind kind) {
  auto object = ObjectOf(handle);
  if (object && object->kind == kind) return object;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void WakeWaiters(Object* object) {
  for (Thread* t : object->waiters) Wake(t);
}

void Signal(Object* object) {
  object->signaled = true;
  WakeWaiters(object);
}

void WaitOn(Object* object, Thread* me, int64_t deadline, const char* call) {
  object->waiters.push_back(me);
  Block(me, deadline, call);
  auto& waiters = object->waiters;
  waiters.erase(std::find(waiters.begin(), waiters.end(), me));
}

}  // namespace host

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name) {
  (void)security;
  host::Locked locked;
  if (host::Fails("CreateEventA")) return nullptr;
  if (name) {
    SetLastError(ERROR_INVALID_PARAMETER);  // named events join processes: none here
    return nullptr;
  }
  auto event = std::make_shared<host::Object>();
  event->kind = host::Object::kEvent;
  event->manualReset = manualReset != FALSE;
  event->signaled = initialState != FALSE;
  return host::NewHandle(std::move(event));
}

BOOL WINAPI SetEvent(HANDLE event) {
  host::Locked locked;
  auto object = host::ObjectOf(event, host::Object::kEvent);
  if (!object) return FALSE;
  host::Signal(object.get());
  return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE event) {
  host::Locked locked;
  auto object = host::ObjectOf(event, host::Object::kEvent);
  if (!object) return FALSE;
  object->signaled = false;
  return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  host::Locked locked;
  if (host::Fails("WaitForSingleObject")) return WAIT_FAILED;
  auto object = host::ObjectOf(handle);
  if (!object) return WAIT_FAILED;
  int64_t deadline = milliseconds == INFINITE ? host::kNever : host::Now() + milliseconds;
  host::Thread* me = host::Me();
  for (;;) {
    if (object->signaled) {
      if (object->kind == host::Object::kEvent && !object->manualReset) object->signaled = false;
      return WAIT_OBJECT_0;
    }
    if (host::Now() >= deadline) return WAIT_TIMEOUT;
    host::WaitOn(object.get(), me, deadline, "WaitForSingleObject");
  }
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  host::Locked locked;
  if (host::Fails("CloseHandle")) return FALSE;
  if (!host::handles.erase((uintptr_t)handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
