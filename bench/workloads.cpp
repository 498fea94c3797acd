// The operations the benchmarks time, with the set-up they need.
#include "workloads.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "gwp.h"
#include "log.h"
#include "msgmap.h"
#include "testkit.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace bench {

namespace {

using testkit::kLogPath;
const char kLabel[] = "bench";
const int kLine = __LINE__;  // every form writes the same record
const char kFormat[] = "\n(\"%s\" %d %s)";

// Made by StartLog and deleted by StopLog. LogOn, LogOff and TwoWrites use it without a test, so
// they may run only between those two calls.
testkit::Sandbox* sandbox;
std::string recordBytes;  // the record as it reaches the file, CR LF and all

// Ends the process with status 2 on a failed set-up step, since figures timed after it would
// measure nothing useful.
void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "bench: %s failed\n", what);
  exit(2);
}

}  // namespace

// Builds recordBytes from the same format the other forms print, putting a CR before each LF,
// because BareRecord hands the bytes to the system as they are. The text "\n(" becomes "\r\n(".
void StartLog() {
  sandbox = new testkit::Sandbox;
  recordBytes.clear();
  char text[256];
  snprintf(text, sizeof text, kFormat, SOURCE_PATH, kLine, kLabel);
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') recordBytes += '\r';
    recordBytes += *c;
  }
}

void StopLog() {
  delete sandbox;
  sandbox = NULL;
}

// Declared ahead because the kept handle is defined further down, beside TwoWrites.
void CloseKept();
void LogOff() {
  CloseKept();  // Wine would keep a deleted file that the bench holds open
  sandbox->RemoveLog();
}
void LogOn() { sandbox->EnableLog(); }

namespace {

std::string longLabel(100000 - 30, 'x');  // a record of about 100,000 characters
std::string longBytes;                     // as it reaches the file

}  // namespace

void LongNote() { LOG_Note(SOURCE_PATH, kLine, longLabel.c_str()); }

void NoteRecord() { LOG_Note(SOURCE_PATH, kLine, kLabel); }

void ExistenceTest() {
  // The volatile store keeps the result in use, so the test cannot be dropped as dead code.
  volatile int found = access(kLogPath, 0);
  (void)found;
}

void LiteralRecord() {
  // Needed before the fopen: mode "a" would create a missing file and so turn the log on.
  if (access(kLogPath, 0) != 0) return;
  FILE* log = fopen(kLogPath, "a");
  if (!log) return;
  setvbuf(log, NULL, _IONBF, 0);
  fprintf(log, kFormat, SOURCE_PATH, kLine, kLabel);
  fclose(log);
}

#ifdef _WIN32
void LongMinimum() {
  // Built on the first call only, so later calls time the file operations and not the string work.
  if (longBytes.empty()) longBytes = "\r\n(\"" + std::string(SOURCE_PATH) + "\" " + std::to_string(kLine) + " " + longLabel + ")";
  if (access(kLogPath, 0) != 0) return;
  HANDLE file = CreateFileA(kLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  OVERLAPPED past = {};
  // The locked byte lies at offset 0x7FFFFFFFFFFFFFFE, far past any data. Windows allows a lock
  // beyond the end of a file, and there it holds off other takers of the same lock without
  // blocking reads of the records.
  past.Offset = 0xFFFFFFFE;
  past.OffsetHigh = 0x7FFFFFFF;
  LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &past);
  // Seeks only once the lock is held; an end found earlier could be out of date after another
  // writer's append.
  SetFilePointer(file, 0, NULL, FILE_END);
  DWORD written;
  WriteFile(file, longBytes.data(), (DWORD)longBytes.size(), &written, NULL);
  UnlockFileEx(file, 0, 1, 0, &past);
  CloseHandle(file);
}

void BareRecord() {
  // FILE_APPEND_DATA without the general write right makes each write land at the end, so neither
  // seek nor lock is needed. OPEN_EXISTING fails when the log is off, which makes the open its own
  // existence test.
  HANDLE file = CreateFileA(kLogPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(file, recordBytes.data(), (DWORD)recordBytes.size(), &written, NULL);
  CloseHandle(file);
}
#else
void LongMinimum() {
  if (longBytes.empty()) longBytes = "\r\n(\"" + std::string(SOURCE_PATH) + "\" " + std::to_string(kLine) + " " + longLabel + ")";
  if (access(kLogPath, F_OK) != 0) return;
  // O_APPEND joins the move to the end and the write into one step. Without O_CREAT a missing file
  // gives -1 instead of a new log.
  int fd = open(kLogPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd == -1) return;
  if (write(fd, longBytes.data(), longBytes.size()) < 0) {
  }
  close(fd);
}

void BareRecord() {
  int fd = open(kLogPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd == -1) return;
  if (write(fd, recordBytes.data(), recordBytes.size()) < 0) {
  }
  close(fd);
}
#endif

namespace {

// The handlers of both routing windows: three that only pass the message on
// and one that does a little work of its own.
volatile unsigned ticks;

LRESULT CALLBACK OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK OnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
// With wParam 0, as the routing operations send it, the count goes up by one per message.
LRESULT CALLBACK OnTimer(HWND, UINT, WPARAM wParam, LPARAM) { return ticks += (unsigned)wParam + 1; }

// What a programmer writes without the library: a switch on the number.
LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: return OnCreate(hwnd, msg, wParam, lParam);
    case WM_DESTROY: return OnDestroy(hwnd, msg, wParam, lParam);
    case WM_SIZE: return OnSize(hwnd, msg, wParam, lParam);
    case WM_TIMER: return OnTimer(hwnd, msg, wParam, lParam);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

const char kRegistryClass[] = "bench routed through the registry";
const char kOwnClass[] = "bench routed by its own procedure";
HWND registryWindow;
HWND ownWindow;
// StartRouting's class counts too: after it the value is 1, so growing to 10 adds 9 classes.
unsigned registryCount;  // entries of the class registry

void ReadClassName(HWND hwnd) {
  char name[256];
  volatile int n = GetClassNameA(hwnd, name, sizeof name);
  (void)n;
}

HWND Open(const char* className) {
  HWND hwnd = testkit::MakeWindow(className);
  Check(hwnd != NULL, "CreateWindowExA");
  return hwnd;
}

}  // namespace

// Runs once per process, and not together with WaitForever: registering kOwnClass a second time
// fails, and Check then exits.
void StartRouting() {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_CREATE, OnCreate, map);
  MSGMAP_Add(WM_DESTROY, OnDestroy, map);
  MSGMAP_Add(WM_SIZE, OnSize, map);
  MSGMAP_Add(WM_TIMER, OnTimer, map);
  WNDCLASSA routed = testkit::Description(kRegistryClass, GWP_WndProc);
  Check(GWP_RegisterClass(&routed, map, DefWindowProcA) != 0, "GWP_RegisterClass");
  ++registryCount;
  WNDCLASSA own = testkit::Description(kOwnClass, OwnProc);
  Check(RegisterClassA(&own) != 0, "RegisterClassA");
  registryWindow = Open(kRegistryClass);
  ownWindow = Open(kOwnClass);
}

void SendMappedThroughRegistry() { SendMessageA(registryWindow, WM_TIMER, 0, 0); }
void SendMappedToOwnProc() { SendMessageA(ownWindow, WM_TIMER, 0, 0); }
// WM_USER is neither in the map nor in OwnProc's switch, so both windows fall through to the
// default procedure.
void SendUnmappedThroughRegistry() { SendMessageA(registryWindow, WM_USER, 0, 0); }
void SendUnmappedToOwnProc() { SendMessageA(ownWindow, WM_USER, 0, 0); }
void CallRegistryProc() { GWP_WndProc(registryWindow, WM_TIMER, 0, 0); }
void CallOwnProc() { OwnProc(ownWindow, WM_TIMER, 0, 0); }

void ReadRoutedClassName() { ReadClassName(registryWindow); }

// This and the next two set both the log and the trace flag, so timed runs can follow one another
// in any order.
void Untraced() {
  LogOff();
  GWP_TraceMessages(0);
}
void Traced() {
  LogOn();
  GWP_TraceMessages(1);
}
void TracedWithoutLog() {
  LogOff();
  GWP_TraceMessages(1);
}

namespace {

std::string tracedBytes[2];  // a traced message's two records
#ifdef _WIN32
HANDLE kept = INVALID_HANDLE_VALUE;
#else
int kept = -1;
#endif

}  // namespace

// Resets the handle to its closed mark, so a repeated call does nothing and the next TwoWrites
// opens the new log rather than writing to a removed one.
void CloseKept() {
#ifdef _WIN32
  if (kept != INVALID_HANDLE_VALUE) CloseHandle(kept);
  kept = INVALID_HANDLE_VALUE;
#else
  if (kept != -1) close(kept);
  kept = -1;
#endif
}

void TwoWrites() {
  if (tracedBytes[0].empty()) {
    Traced();
    SendMappedThroughRegistry();
    // Read before Untraced, which removes the file.
    const std::string log = sandbox->Log();
    Untraced();
    // Each record starts with CR LF, so the last one marks where the second record begins. In
    // "\r\n(a)\r\n(b)" it is found at 5, which gives "\r\n(a)" and "\r\n(b)".
    const size_t result = log.rfind("\r\n");
    tracedBytes[0] = log.substr(0, result);
    tracedBytes[1] = log.substr(result);
  }
#ifdef _WIN32
  if (kept == INVALID_HANDLE_VALUE) {
    // The open below does not create the file, and the capture above or an earlier LogOff has
    // removed it.
    LogOn();
    kept = CreateFileA(kLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  }
  for (const std::string& record : tracedBytes) {
    DWORD written;
    // This handle has the general write right and does not append by itself, so every write needs
    // its own seek.
    SetFilePointer(kept, 0, NULL, FILE_END);
    WriteFile(kept, record.data(), (DWORD)record.size(), &written, NULL);
  }
#else
  if (kept == -1) {
    LogOn();
    kept = open(kLogPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  for (const std::string& record : tracedBytes)
    if (write(kept, record.data(), record.size()) < 0) {
    }
#endif
}

double SendToOwnProc(long n) {
  StartRouting();
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  for (long i = 0; i < n; ++i) SendMappedToOwnProc();
  QueryPerformanceCounter(&b);
  // Converting to double first keeps the product from overflowing. At 10,000,000 ticks a second,
  // 5,000,000 ticks for 1,000,000 messages give 500 ns each. n is a divisor and must be above
  // zero.
  return (double)(b.QuadPart - a.QuadPart) * 1e9 / (double)f.QuadPart / (double)n;
}

namespace {

// Class names must outlive the registry, which keeps the pointers.
std::deque<std::string> classNames;
std::vector<const char*> registered;  // in the order of registration
std::vector<HWND> sample;
// Shared by both sample operations and taken modulo the sample's size, so GrowRegistry must have
// filled the sample first.
size_t nextSample;
unsigned plainCount;

// Names in an order that has nothing to do with their sort order, all of one
// length, so every comparison has the same common prefix to get past.
const char* NewName(const char* prefix, unsigned i) {
  char name[64];
  // The multiplier is odd, so different i give different products modulo 2^32. 1 gives 9e3779b1
  // and 2 gives 3c6ef362, which sorts before it.
  snprintf(name, sizeof name, "%s %08x", prefix, i * 2654435761u);
  // A deque's push_back leaves its elements in place, so pointers handed out earlier stay valid; a
  // vector would move the strings as it grew.
  classNames.push_back(name);
  return classNames.back().c_str();
}

}  // namespace

Growth GrowRegistry(unsigned classes, double (*seconds)()) {
  static MSGMAP* map = MSGMAP_New();
  Growth growth = {0, 0, 0};
  // A size already reached adds nothing instead of wrapping round below zero; the sample is still
  // rebuilt.
  unsigned adding = classes > registryCount ? classes - registryCount : 0;
  // Atoms are few under Wine (16,384 for every name of the session): the
  // baseline registers at most a hundred classes per step, spread over it.
  unsigned every = adding > 100 ? adding / 100 : 1;
  for (unsigned i = 0; i < adding; ++i) {
    // Growing from 1,000 to 10,000 adds 9,000 classes, so every is 90 and 100 baseline calls are
    // timed.
    if (i % every == 0) {
      WNDCLASSA plain = testkit::Description(NewName("bench plain", plainCount++), DefWindowProcA);
      // The clock starts after the name and description are made, so only the registration is
      // counted.
      double start = seconds();
      ATOM atom = RegisterClassA(&plain);
      growth.baselineSeconds += seconds() - start;
      Check(atom != 0, "RegisterClassA");
      ++growth.registered;
    }
    WNDCLASSA wc = testkit::Description(NewName("bench class", registryCount), DefWindowProcA);
    double start = seconds();
    int atom = GWP_RegisterClass(&wc, map, DefWindowProcA);
    growth.registrySeconds += seconds() - start;
    Check(atom != 0, "GWP_RegisterClass");
    registered.push_back(wc.lpszClassName);
    ++registryCount;
  }
  // Scale the baseline to as many calls as the registry took.
  if (growth.registered) growth.baselineSeconds *= (double)adding / growth.registered;
  growth.registered = adding;

  // Sixteen windows of classes spread over the registry.
  for (HWND hwnd : sample) DestroyWindow(hwnd);
  sample.clear();
  for (size_t k = 0; k < 16 && !registered.empty(); ++k) {
    // With 9,999 names, k = 1 picks index 624 and k = 15 index 9,374. With fewer than sixteen,
    // some classes get more than one window.
    HWND hwnd = Open(registered[k * registered.size() / 16]);
    Check(GWP_FindClass(hwnd) != NULL, "GWP_FindClass");
    sample.push_back(hwnd);
  }
  return growth;
}

void FindSampleClass() {
  // The pointer itself is volatile, so the lookup's result has to be stored.
  GWP_CLASS* volatile found = GWP_FindClass(sample[nextSample++ % sample.size()]);
  (void)found;
}

void ReadSampleClassName() { ReadClassName(sample[nextSample++ % sample.size()]); }

// Nothing here posts a quit message, not even OnDestroy, so the loop goes on after the window is
// closed.
int WaitForever(unsigned timerMs) {
  WNDCLASSA wc = testkit::Description(kOwnClass, OwnProc);
  Check(RegisterClassA(&wc) != 0, "RegisterClassA");
  HWND hwnd = Open(kOwnClass);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Without a callback the ticks arrive as WM_TIMER and reach OnTimer through OwnProc; 0 means no
  // timer at all.
  if (timerMs) SetTimer(hwnd, 0, timerMs, NULL);
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

}  // namespace bench
