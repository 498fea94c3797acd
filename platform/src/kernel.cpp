// Kernel services: the thread's last error, the system's texts for error
// codes, the module handle, and calendar time that can follow the virtual
// clock (the build links with --wrap=time, so time() comes here).
#include "internal.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern "C" time_t __real_time(time_t* out);

namespace host {
namespace {


bool calendarSet = false;
long long calendarEpoch = 0;

struct ErrorText {
  DWORD code;
  const char* text;
};

// The codes this system can meet, in the platform's wording.
const ErrorText kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
    {ERROR_NO_MORE_ITEMS, "No more data is available.\r\n"},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows.\r\n"},
    {ERROR_INVALID_INDEX, "Invalid index.\r\n"},
    {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found.\r\n"},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section.\r\n"},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file.\r\n"},
};

const char* TextFor(DWORD code) {
  for (const ErrorText& entry : kTexts)
    if (entry.code == code) return entry.text;
  return nullptr;
}

}  // namespace

void SetCalendar(long long epoch) {
  calendarSet = true;
  calendarEpoch = epoch;
}

void ClearCalendar() { calendarSet = false; }

}  // namespace host

extern "C" time_t __wrap_time(time_t* out) {
  host::Locked locked;
  if (!host::calendarSet || !host::VirtualTime()) return __real_time(out);
  time_t now = (time_t)(host::calendarEpoch + host::Now() / 1000);
  if (out) *out = now;
  return now;
}

__thread DWORD HostLastError = ERROR_SUCCESS;

DWORD WINAPI FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments) {
  (void)source;      // texts come from the system only
  (void)languageId;  // and in one language
  if (host::Fails("FormatMessageA")) return 0;
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = host::TextFor(messageId);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // A text with inserts needs values for them, which this layer never takes.
  if (strchr(text, '%') && (!(flags & FORMAT_MESSAGE_IGNORE_INSERTS) || arguments)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD length = (DWORD)strlen(text);
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    // The buffer argument is really where to store the new block's address.
    char* block = (char*)malloc(length + 1 > size ? length + 1 : size);
    if (!block) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    memcpy(block, text, length + 1);
    *(LPSTR*)buffer = block;
    return length;
  }
  if (size < length + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, text, length + 1);
  return length;
}

HLOCAL WINAPI LocalFree(HLOCAL mem) {
  if (host::Fails("LocalFree")) return mem;
  free(mem);
  return nullptr;
}

// The layer's clock, so that virtual time drives both. In real time the
// coarse monotonic clock: Windows' tick is coarse too (10 to 16 ms), and a
// read of it costs next to nothing there, as this one does (no call before
// the clock's own).
DWORD WINAPI GetTickCount(void) {
  if (host::VirtualTime()) return (DWORD)host::Now();
  timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return (DWORD)((unsigned long long)t.tv_sec * 1000u + (unsigned long long)t.tv_nsec / 1000000u);
}

// 100 ns ticks, as on current Windows. Real time is the machine's monotonic
// clock, one for every process; virtual time counts from 0.
static const long long kCounterFrequency = 10000000;

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (host::VirtualTime()) {
    count->QuadPart = host::Now() * (kCounterFrequency / 1000);
  } else {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    count->QuadPart = (long long)t.tv_sec * kCounterFrequency + t.tv_nsec / (1000000000 / kCounterFrequency);
  }
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = kCounterFrequency;
  return TRUE;
}

// Asked of the kernel once, and again in a forked child.
static DWORD processId = (DWORD)getpid();
static const int forgetProcessIdOnFork = pthread_atfork(nullptr, nullptr, [] { processId = (DWORD)getpid(); });

DWORD WINAPI GetCurrentProcessId(void) { return processId; }

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (host::Fails("GetModuleHandleA")) return nullptr;
  if (moduleName) {
    SetLastError(ERROR_MOD_NOT_FOUND);  // the program is the only module here
    return nullptr;
  }
  return (HMODULE)0x400000;  // where Windows loads a program's image
}
