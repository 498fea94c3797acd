/*
 * Holds the table of failures as data: a row joins an act that brings a fault about to the
 * timeline of records, boxes, output lines and notes expected from it, and to the exit status. The
 * helpers at the top compose those timelines, and the rows chain them in the order in which things
 * happen. The acts are only stored while the table is built and run later, when a test calls them.
 * The table is built once, on first use; RowsOf copies out the rows of one subject, and RunsHere
 * tells whether a row's fault can be had on this platform.
 */
#include "table.h"

#include <limits.h>

#include <string>

#include "faults.h"
#include "gwp.h"
#include "log.h"
#include "logcheck.h"
#include "logstream.h"
#include "msgmap.h"
#include "testkit.h"
#include "xmalloc.h"

namespace failures {

namespace {

using logcheck::SystemText;
using testkit::Description;
using testkit::MakeWindow;

// The shape of clockwin's CLOCK_STATE: two labels and a 32-bit count.
struct ClockStateShape {
  // Only the size counts. RefuseRequest matches an exact number of bytes, so these fields must add
  // up to what the program asks for: 12 bytes with 32-bit handles, 24 with 64-bit ones, padding
  // included.
  HWND timeLabel, countLabel;
  DWORD ticks;
};

// The two program paths serve both as the place named in records and as the window class name that
// TakeClassName occupies.
const char kBlankwin[] = "src\\demo0000.cpp";
const char kClockwin[] = "src\\demo0001.cpp";
// The dash stands where other places carry a line number, so these reports do not change when
// lines move.
const char kXmalloc[] = "src\\xmalloc.cpp:-";
const DWORD kNoMemory = ERROR_NOT_ENOUGH_MEMORY, kTaken = ERROR_CLASS_ALREADY_EXISTS, kRefused = ERROR_ACCESS_DENIED;

// Takes an unsigned size, so a negative number would come out huge; the row that asks for -1 bytes
// spells its record out instead.
std::string N(size_t n) { return std::to_string(n); }

// For "p:1", "CreateWindow" and 1400 this gives a line break, then "p:1: CreateWindow failed
// (1400): " and the platform's own text for the code. That text is looked up, not written here,
// because it differs between systems.
std::string Failed(const std::string& place, const char* name, DWORD code) {
  return "\n" + place + ": " + name + " failed (" + N(code) + "): " + SystemText(code);
}

// A system error report: its line in the log, then its box.
std::vector<Report> Reported(const std::string& place, const char* name, DWORD code) {
  return {Log(Failed(place, name, code)), Box(Failed(place, name, code))};
}

// The record gives the size of the whole array after growth, not the increase. It is written
// before the heap is asked, so it is expected even when the request is refused.
Report Grown(size_t size) { return Log("\n(\"src\\xmalloc.cpp\" - xrealloc " + N(size) + ")"); }
// The count is the one after the new entry has joined, so the first addition to a map gives 1.
Report Counted(unsigned count) { return Log("\n(\"src\\msgmap.cpp\" - map->count " + N(count) + ")"); }
Report Note(const char* program, int line, const char* label) {
  return Log("\n(\"" + std::string(program) + "\" " + N(line) + " " + label + ")");
}
// Unlike a Note, which is expected in the log, this line is expected on the program's output, with
// colons in place of brackets.
Report Line(const char* program, int line, const char* message) {
  return Out("\n" + std::string(program) + ":" + N(line) + ": " + message);
}
Report CouldNotAllocate(size_t size) {
  return Out("\n" + std::string(kXmalloc) + ": Could not allocate " + N(size) + " chars.");
}

// xmalloc's and xrealloc's reports when the heap refuses them.
std::vector<Report> MallocRanOut(size_t size, DWORD code) {
  // No record comes before the failure here, unlike with xrealloc; instead a line on the output
  // follows the box.
  std::vector<Report> reports = Reported(kXmalloc, "malloc", code);
  reports.push_back(CouldNotAllocate(size));
  return reports;
}
std::vector<Report> XreallocRanOut(size_t size, DWORD code) {
  // The growth record leads, and nothing follows the box: xrealloc has no closing line as xmalloc
  // has.
  std::vector<Report> reports = {Grown(size)};
  return reports += Reported(kXmalloc, "xrealloc", code);
}

// The answers in these rows differ by path: 7 means that a map entry handled the message, 41 that
// the default procedure below did, and 3 that GWP_WndProc found no route.
LRESULT CALLBACK Answer7(HWND, UINT, WPARAM, LPARAM) { return 7; }

LRESULT CALLBACK Default(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Noting the parameters shows that they arrive unchanged, which the answer alone would not.
  Seen("the default procedure got " + N(msg) + ", " + N(wParam) + ", " + N((size_t)lParam));
  return 41;
}

// The record operations of the log module and one failure report.
int EveryRecordAndAReport() {
  // The rows that use this have a log that takes no records, so these calls must pass without a
  // trace. Only LOG_SystemError shows anything, namely its box.
  LOG_Trace("p", 1);
  LOG_Entry("p", 1, "S_CreateWindow");
  LOG_Exit("p", 1, "S_CreateWindow");
  LOG_Note("p", 1, "WinMain");
  LOG_WindowClass("p", 1, nullptr);
  LOG_Xmalloc("p", 1, 16);
  LOG_AviError(0x80044065, "AVIFileOpen", "p", 1);
  // Reaches the record that xrealloc writes itself, and releases the block again.
  xrelease(xrealloc(nullptr, 16));
  LOG_SystemError(ERROR_INVALID_WINDOW_HANDLE, "CreateWindow", "p", 1);
  // Shows that none of the calls above ended the process, which an exit status of 0 could not tell
  // by itself.
  Seen("every operation returned");
  return 0;
}
std::vector<Report> AReport() {
  // Has the box without its log line, so Reported does not fit here. LOG_AviError adds nothing
  // either, since it is expected to show no box.
  return {Box(Failed("p:1", "CreateWindow", ERROR_INVALID_WINDOW_HANDLE)), Saw("every operation returned")};
}

int BothNameRecords() {
  // The second call nests a record inside its own, so both the plain and the nested path meet the
  // log that cannot be written.
  LOG_WindowMessage("p", 5, WM_TIMER);
  LOG_MsgMapNotFound("p", 6, WM_TIMER);
  Seen("both returned");
  return 0;
}

int Dispatched(MSGMAP* map) {
  // No window is needed, because Default ignores its handle. WM_USER is 1024, so the default
  // procedure is expected to note "1024, 1, 2" and its 41 to come back as the answer.
  LRESULT answer = GWP_Dispatch(nullptr, WM_USER, 1, 2, map, Default);
  Seen("GWP_Dispatch answered " + N((size_t)answer));
  return 0;
}
std::vector<Report> Defaulted() {
  // The lookup leaves its note before the message goes on to the default procedure. A null map and
  // an empty one share this timeline, so they must behave alike.
  return {Log("\n(\"src\\msgmap.cpp\" - MSGMAP_Find)"), Saw("the default procedure got 1024, 1, 2"),
          Saw("GWP_Dispatch answered 41")};
}

// What GetClassNameA left behind for a window that is gone, on this platform.
DWORD StaleHandleCode() {
  // Runs while the table is being built, in the process that builds it. The class name is
  // therefore its own, so that it does not collide with the one that the stale-handle row
  // registers.
  WNDCLASSA description = Description("failures stale probe", DefWindowProcA);
  RegisterClassA(&description);
  HWND window = MakeWindow("failures stale probe");
  DestroyWindow(window);
  char name[256];
  // Clears the last error, so that what is read below comes from GetClassNameA and not from an
  // earlier call.
  SetLastError(0);
  GetClassNameA(window, name, sizeof name);
  return GetLastError();
}

int Routed(HWND window) {
  // Calls the procedure directly, because SendMessageA would reject the handle of a destroyed
  // window before any procedure ran.
  LRESULT answer = GWP_WndProc(window, WM_USER, 0, 0);
  Seen("GWP_WndProc answered " + N((size_t)answer));
  return 0;
}
std::vector<Report> ClassNameUnread(int n, DWORD code) {
  // Here n is what GetClassNameA returned and code the last error it left. The system report comes
  // first, then the line with the number, and last the answer 3, which shows that the procedure
  // returned normally.
  std::vector<Report> reports = Reported("src\\gwp.cpp:-", "GetClassName", code);
  reports.push_back(
      Out("\nsrc\\gwp.cpp:-: GetClassName returnd " + N(n) + ".  Expected a positive number less than 256."));
  reports.push_back(Saw("GWP_WndProc answered 3"));
  return reports;
}

// What each program writes while it builds its map and registers its class.
std::vector<Report> BlankwinInit() {
  // One map entry is added, then the class joins the registry. The registry grows before Windows
  // is asked to register the class, so all three records stand even when the registration is
  // refused.
  return {Grown(sizeof(MSGMAP_ENTRY)), Counted(1), Grown(sizeof(GWP_CLASS))};
}
std::vector<Report> ClockwinInit() {
  std::vector<Report> reports = {Note(kClockwin, 42, "WinMain")};
  // The map grows by one entry at a time, so four additions give four pairs: sizes of 1, 2, 3 and
  // 4 entries, each followed by its count. No registry growth follows, as this program's class
  // does not go through the registry.
  for (unsigned n = 1; n <= 4; ++n) reports += {Grown(n * sizeof(MSGMAP_ENTRY)), Counted(n)};
  return reports;
}
// Stops at the entry note of S_CreateWindow, the last record before the window is asked for, so
// that a row can append what goes wrong during creation.
std::vector<Report> ClockwinCreating() {
  std::vector<Report> reports = ClockwinInit();
  return reports += {Note(kClockwin, 47, "WinMain"), Note(kClockwin, 92, "S_CreateWindow entry")};
}
// Takes up the timeline once the window exists. It is kept apart from ClockwinCreating because the
// labels are made while the window is being created, and their failure reports belong between the
// two.
std::vector<Report> ClockwinCreated() {
  return {Note(kClockwin, 97, "S_CreateWindow"), Note(kClockwin, 102, "S_CreateWindow exit"),
          Note(kClockwin, 49, "WinMain"), Note(kClockwin, 55, "WinMain")};
}

// Works on its own copy of the left side, which must already be a vector: a bare braced list
// cannot be an operand, hence the spelled-out std::vector<Report>{...} in the rows.
std::vector<Report> operator+(std::vector<Report> a, const std::vector<Report>& b) { return a += b; }

// A program's row: the fault, then the program as the run-time starts it.
std::function<int()> Program(void (*fault)()) {
  // The fault is set only when the row runs, in the same process and on the same thread as the
  // program. Set any earlier, it would be spent or lost before WinMain starts.
  return [fault] {
    fault();
    return StartProgram();
  };
}

std::vector<Row> Table() {
  // Long enough to overrun the fixed box buffer, and built here because the row that uses it runs
  // without a heap.
  const std::string longName(2000, 'n');
  return {
      // The trace log, failure reports and checked memory.
      {Subject::Library, "Log_NoFile",
       "no file at the log path: records dropped, nothing created; a report still shows its box",
       "no file at C:/temp/log.txt", Runs::Everywhere, LogPath::Nothing, EveryRecordAndAReport, AReport(), 0},
      {Subject::Library, "Log_Directory", "the log cannot be opened: records dropped; a report still shows its box",
       "a directory at the log path", Runs::Everywhere, LogPath::Directory, EveryRecordAndAReport, AReport(), 0},
      {Subject::Library, "Log_NoStreamLeft", "the log cannot be opened: records dropped; a report still shows its box",
       "every file descriptor is taken (Windows has no such limit on handles, and the log takes no run-time stream)",
       Runs::HostOnly, LogPath::File,
       [] {
         // With no descriptor free, every attempt to open the log fails. They are given back
         // before the act returns, so that the exit that follows has them again.
         TakeStreams(0);
         EveryRecordAndAReport();
         GiveBackStreams();
         return 0;
       },
       AReport(), 0},
      {Subject::Library, "Log_WriteFails", "a write or a close on the log fails: ignored, no retry, no message",
       "the log path leads to /dev/full, which takes no byte", Runs::HostOnly, LogPath::Device,
       EveryRecordAndAReport, AReport(), 0},
      {Subject::Library, "Memory_XmallocRunsOut",
       "xmalloc gets no memory for a positive size: log line, box, report line, exit status 1",
       "2 GB asked for, the address space capped (a 32-bit Windows process has no room for such a block)",
       Runs::Capped, LogPath::File,
       [] {
         // The cap argument is 64 MB, 67,108,864 bytes, against a request of 2,147,483,647. Should
         // xmalloc come back all the same, the act returns 0 and the row fails, since it expects
         // status 1.
         logcheck::StarveAddressSpace(64 << 20);
         xmalloc(INT_MAX);
         return 0;
       },
       MallocRanOut(INT_MAX, kNoMemory), 1},
      {Subject::Library, "Memory_XreallocRunsOut",
       "xrealloc gets no memory for a size other than 0: record, log line, box, exit status 1",
       "2 GB asked for, the address space capped", Runs::Capped, LogPath::File,
       [] {
         // Taken before the cap, so that the later request grows a live block. It leaves no
         // record, which is why the timeline starts with the xrealloc one.
         void* block = xmalloc(10);
         logcheck::StarveAddressSpace(64 << 20);
         xrealloc(block, INT_MAX);
         return 0;
       },
       XreallocRanOut(INT_MAX, kNoMemory), 1},
      {Subject::Library, "Memory_XreallocNegative",
       "xrealloc gets no memory for a size other than 0: record, log line, box, exit status 1",
       "a negative size (-1), which no block can have", Runs::Unsanitized, LogPath::File,
       [] {
         void* block = xmalloc(10);
         // As an unsigned size, -1 is the largest there is, so the heap must refuse it without any
         // cap. The record shows the number with its sign.
         xrealloc(block, -1);
         return 0;
       },
       {Log("\n(\"src\\xmalloc.cpp\" - xrealloc -1)"), Log(Failed(kXmalloc, "xrealloc", kNoMemory)),
        Box(Failed(kXmalloc, "xrealloc", kNoMemory))},
       1},
      {Subject::Library, "Memory_CodeAsTheAllocationLeftIt",
       "the code in these reports is the thread's last error as the failed allocation left it",
       "the heap refuses 100 bytes, leaving ERROR_OUTOFMEMORY (14)", Runs::Everywhere, LogPath::File,
       [] {
         // The code 14 differs from the 8 of the other memory rows, so a report with a fixed code
         // would be noticed.
         RefuseRequest(Request::Malloc, 100, ERROR_OUTOFMEMORY);
         xmalloc(100);
         return 0;
       },
       MallocRanOut(100, ERROR_OUTOFMEMORY), 1},
      {Subject::Library, "Report_NoSystemText", "a code for which the platform has no text: reported by number",
       "LOG_SystemError with 0x80044065, an AVI file error", Runs::Everywhere, LogPath::File,
       [] {
         // The code appears twice in the text, as unsigned decimal and as hex: 0x80044065 is
         // 2147762277.
         LOG_SystemError(0x80044065, "AVIFileOpen", "p", 1);
         return 0;
       },
       {Log("\np:1: AVIFileOpen failed (2147762277): No system text for code 0x80044065.\r\n"),
        Box("\np:1: AVIFileOpen failed (2147762277): No system text for code 0x80044065.\r\n")},
       0},
      {Subject::Library, "Report_NoMemoryForTheBox",
       "the box text cannot be allocated: the box shows what a fixed buffer holds",
       "the heap used up, the address space capped; the log record is cut to what a stream holds without the heap",
       Runs::HostUnsanitized, LogPath::File,
       [longName] {
         // The name is already in the lambda's own copy, so nothing has to be allocated once the
         // heap is used up.
         logcheck::StarveAddressSpace(16 << 20);
         logcheck::ExhaustHeap();
         // The box text stops at 1023 characters: 6 for the line break and "p:1: ", then 1017 of
         // the name, so " failed (8)" never shows. The log record is cut by its own room instead
         // and ends in the marker, for which space is set aside.
         LOG_SystemError(kNoMemory, longName.c_str(), "p", 1);
         return 0;
       },
       {Log(("\np:1: " + longName).substr(0, LOG_STREAM_ROOM - sizeof LOG_CUT_MARKER - 1) + LOG_CUT_MARKER),
        Box(("\np:1: " + longName + " failed (8): No system text for code 0x00000008.\r\n").substr(0, 1023))},
       0},

      // Message maps, the class registry and the shared window procedure.
      {Subject::Library, "Routing_NoMemoryForAMap", "memory: MSGMAP_New ends the process through xmalloc",
       "the heap refuses the map", Runs::Everywhere, LogPath::File,
       [] {
         // The size must be exactly what MSGMAP_New asks for; otherwise the refusal stays unspent
         // and the act returns 0.
         RefuseRequest(Request::Malloc, sizeof(MSGMAP), kNoMemory);
         MSGMAP_New();
         return 0;
       },
       MallocRanOut(sizeof(MSGMAP), kNoMemory), 1},
      {Subject::Library, "Routing_NoMemoryForAnEntry", "memory: MSGMAP_Add ends the process through xrealloc",
       "the heap refuses the map's first entry", Runs::Everywhere, LogPath::File,
       [] {
         MSGMAP* map = MSGMAP_New();
         // Armed after the map exists. The first entry asks for an array of one, hence the size of
         // a single entry.
         RefuseRequest(Request::Realloc, sizeof(MSGMAP_ENTRY), kNoMemory);
         MSGMAP_Add(WM_USER, Answer7, map);
         return 0;
       },
       XreallocRanOut(sizeof(MSGMAP_ENTRY), kNoMemory), 1},
      {Subject::Library, "Routing_NoMemoryForARegistryEntry",
       "memory: GWP_RegisterClass ends the process through xrealloc", "the heap refuses the registry's first entry",
       Runs::Everywhere, LogPath::File,
       [] {
         WNDCLASSA description = Description("failures unregistered", GWP_WndProc);
         // The map made in the call below comes from malloc, so it does not spend a refusal that
         // waits for realloc.
         RefuseRequest(Request::Realloc, sizeof(GWP_CLASS), kNoMemory);
         GWP_RegisterClass(&description, MSGMAP_New(), DefWindowProcA);
         return 0;
       },
       XreallocRanOut(sizeof(GWP_CLASS), kNoMemory), 1},
      {Subject::Library, "Routing_RegisterClassFails",
       "RegisterClassA fails: reported, GWP_RegisterClass returns 0, the registry entry is taken out again",
       "the class name is registered already", Runs::Everywhere, LogPath::File,
       [] {
         static WNDCLASSA description = Description("failures taken", GWP_WndProc);
         // Takes the name behind the registry's back, so that the registration through
         // GWP_RegisterClass is the second one and Windows refuses it.
         RegisterClassA(&description);
         MSGMAP* map = MSGMAP_New();
         MSGMAP_Add(WM_USER, Answer7, map);
         Seen("GWP_RegisterClass returned " + N(GWP_RegisterClass(&description, map, DefWindowProcA)));
         HWND window = MakeWindow("failures taken");
         // The window still has GWP_WndProc as its procedure, so the answer tells the registry's
         // state: 3 means that the entry is gone, 7 would mean that it still routes to the map.
         Seen("WM_USER to a window of the class answered " + N((size_t)SendMessageA(window, WM_USER, 0, 0)));
         return 0;
       },
       std::vector<Report>{Grown(sizeof(MSGMAP_ENTRY)), Counted(1), Grown(sizeof(GWP_CLASS))} +
           Reported("src\\gwp.cpp:-", "RegisterClass", kTaken) +
           std::vector<Report>{Saw("GWP_RegisterClass returned 0"),
                               Saw("WM_USER to a window of the class answered 3")},
       0},
      {Subject::Library, "Routing_StaleHandle",
       "GetClassNameA returns 0 or less, or 256 or more: reported, GWP_WndProc answers 3",
       "a stale window handle (its window destroyed)", Runs::Everywhere, LogPath::File,
       [] {
         WNDCLASSA description = Description("failures stale", DefWindowProcA);
         RegisterClassA(&description);
         HWND window = MakeWindow("failures stale");
         // The handle has to have been valid once, so that the query meets a window that is gone,
         // as it does in StaleHandleCode, which supplies the expected code.
         DestroyWindow(window);
         return Routed(window);
       },
       ClassNameUnread(0, StaleHandleCode()), 0},
      {Subject::Library, "Routing_ClassNameTooLong",
       "GetClassNameA returns 0 or less, or 256 or more: reported, GWP_WndProc answers 3",
       "the class-name query answers 256, leaving ERROR_INSUFFICIENT_BUFFER", Runs::HostOnly, LogPath::File,
       [] {
         WNDCLASSA description = Description("failures long", DefWindowProcA);
         RegisterClassA(&description);
         HWND window = MakeWindow("failures long");
         // Armed after the window is made, because the very next GetClassNameA spends it. The
         // first length out of range is 256; 255 would still be accepted.
         AnswerClassName(256, ERROR_INSUFFICIENT_BUFFER);
         return Routed(window);
       },
       ClassNameUnread(256, ERROR_INSUFFICIENT_BUFFER), 0},
      {Subject::Library, "Routing_NullMap",
       "a null map at a lookup: the note MSGMAP_Find; the default procedure gets the message",
       "GWP_Dispatch without a map", Runs::Everywhere, LogPath::File, [] { return Dispatched(nullptr); },
       Defaulted(), 0},
      {Subject::Library, "Routing_EmptyMap",
       "a map that never had an entry: the note MSGMAP_Find; the default procedure gets the message",
       "GWP_Dispatch with a map fresh from MSGMAP_New", Runs::Everywhere, LogPath::File,
       [] {
         // Has no entries at all, so the lookup is expected to end as it does for a null map.
         static MSGMAP* empty = MSGMAP_New();
         return Dispatched(empty);
       },
       Defaulted(), 0},
      {Subject::Library, "Routing_UnknownClass",
       "a window whose class is not in the registry: GWP_WndProc answers 3 for each message, nothing else",
       "a class given GWP_WndProc by RegisterClassA alone, beside one registered through GWP_RegisterClass",
       Runs::Everywhere, LogPath::File,
       [] {
         // Gives the registry one entry, so that the lookup has something to search and miss. Its
         // map stays empty, hence a single growth record and no count.
         static WNDCLASSA known = Description("failures known", GWP_WndProc);
         GWP_RegisterClass(&known, MSGMAP_New(), DefWindowProcA);
         WNDCLASSA unknown = Description("failures unknown", GWP_WndProc);
         RegisterClassA(&unknown);
         HWND window = MakeWindow("failures unknown");
         std::string answers;
         // WM_CLOSE goes last, because a default procedure would destroy the window on it. The
         // answer 3 and the standing window together show that none was called.
         for (UINT msg : {(UINT)WM_USER, (UINT)WM_SETTEXT, (UINT)WM_CLOSE})
           answers += " " + N((size_t)SendMessageA(window, msg, 0, 0));
         Seen("WM_USER, WM_SETTEXT and WM_CLOSE answered" + answers);
         Seen(IsWindow(window) ? "the window stands" : "the window is gone");
         return 0;
       },
       {Grown(sizeof(GWP_CLASS)), Saw("WM_USER, WM_SETTEXT and WM_CLOSE answered 3 3 3"), Saw("the window stands")},
       0},

      // Window message names.
      {Subject::Library, "Names_NoFile", "no log file: neither operation writes; the file is not created",
       "no file at C:/temp/log.txt", Runs::Everywhere, LogPath::Nothing, BothNameRecords, {Saw("both returned")}, 0},
      {Subject::Library, "Names_Directory", "the log cannot be opened: neither operation writes",
       "a directory at the log path", Runs::Everywhere, LogPath::Directory, BothNameRecords,
       {Saw("both returned")}, 0},
      {Subject::Library, "Names_SecondOpenFails",
       "the second open inside LOG_MsgMapNotFound fails: the opening directly followed by \")\"",
       "every file descriptor taken but one, which the outer record gets", Runs::HostOnly, LogPath::File,
       [] {
         // The outer record takes the one free descriptor and holds it while the inner one tries
         // to open the log. The inner part is therefore missing, and the closing bracket follows
         // the opening at once.
         TakeStreams(1);
         LOG_MsgMapNotFound("p", 6, WM_TIMER);
         GiveBackStreams();
         return 0;
       },
       {Log("\n(\"p\" 6 MsgMapNotFound)")}, 0},
      {Subject::Library, "Names_NoRow", "a message number without a row is no error: the fallback form",
       "the numbers 0x0109, 0x10000 and 0xFFFFFFFF", Runs::Everywhere, LogPath::File,
       [] {
         // The fallback form has at least four hex digits: 0x0109 keeps its leading zero, while
         // 0x10000 and 0xFFFFFFFF show all of theirs. The middle call shows the same form nested
         // in the outer record.
         LOG_WindowMessage("p", 5, 0x0109);
         LOG_MsgMapNotFound("p", 6, 0x10000);
         LOG_WindowMessage("p", 7, 0xFFFFFFFF);
         return 0;
       },
       {Log("\n(\"p\" 5 WindowMessage #x0109)"), Log("\n(\"p\" 6 MsgMapNotFound\n(\"p\" 6 WindowMessage #x10000))"),
        Log("\n(\"p\" 7 WindowMessage #xFFFFFFFF)")},
       0},
      {Subject::Library, "Names_WriteFails", "failed writes, flushes and closes are ignored",
       "the log path leads to /dev/full", Runs::HostOnly, LogPath::Device, BothNameRecords, {Saw("both returned")},
       0},

      // blankwin.
      {Subject::Blankwin, "Blankwin_ClassRegistration",
       "class registration: RegisterClass report, two report lines, exit status 1, no window",
       "the class name is registered already in the process", Runs::Everywhere, LogPath::File,
       Program([] { TakeClassName(kBlankwin); }),
       BlankwinInit() + Reported("src\\gwp.cpp:-", "RegisterClass", kTaken) +
           std::vector<Report>{Line(kBlankwin, 57, "GWP_RegisterClass failed"), Line(kBlankwin, 24, "S_Init failed"),
                               Saw("no window left")},
       1},
      {Subject::Blankwin, "Blankwin_MainWindow", "main window creation: CreateWindow report, report line, exit status 1",
       "the window system refuses the main window, leaving ERROR_ACCESS_DENIED", Runs::Everywhere, LogPath::File,
       Program([] { RefuseWindow(0, kRefused); }),
       BlankwinInit() + Reported("src\\demo0000.cpp:69", "CreateWindow", kRefused) +
           std::vector<Report>{Line(kBlankwin, 28, "S_CreateWindow failed"), Saw("no window left")},
       1},
      {Subject::Blankwin, "Blankwin_MessageLoop", "message loop: report line, exit status 1",
       "GetMessageA fails (-1), the host layer's fault: a fetch for any window of the thread does not fail on Windows", Runs::HostOnly,
       LogPath::File,
       Program([] { FailFetch(); }),
       BlankwinInit() + std::vector<Report>{Line(kBlankwin, 33, "S_Loop failed"),
                                            Saw("windows left: \"src\\demo0000.cpp\"")},
       1},
      {Subject::Blankwin, "Blankwin_NoMemoryForTheMap",
       "memory while the map or the registry entry is built: the library's reports, exit status 1",
       "the heap refuses the map", Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Malloc, sizeof(MSGMAP), kNoMemory); }),
       MallocRanOut(sizeof(MSGMAP), kNoMemory), 1},
      {Subject::Blankwin, "Blankwin_NoMemoryForTheMapsEntry",
       "memory while the map or the registry entry is built: the library's reports, exit status 1",
       "the heap refuses the map's entry", Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Realloc, sizeof(MSGMAP_ENTRY), kNoMemory); }),
       XreallocRanOut(sizeof(MSGMAP_ENTRY), kNoMemory), 1},
      {Subject::Blankwin, "Blankwin_NoMemoryForTheRegistryEntry",
       "memory while the map or the registry entry is built: the library's reports, exit status 1",
       "the heap refuses the registry's entry", Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Realloc, sizeof(GWP_CLASS), kNoMemory); }),
       std::vector<Report>{Grown(sizeof(MSGMAP_ENTRY)), Counted(1)} + XreallocRanOut(sizeof(GWP_CLASS), kNoMemory),
       1},

      // clockwin.
      {Subject::Clockwin, "Clockwin_ClassRegistration",
       "class registration: two report lines, exit status 1, no window, no box",
       "the class name is registered already in the process", Runs::Everywhere, LogPath::File,
       Program([] { TakeClassName(kClockwin); }),
       ClockwinInit() + std::vector<Report>{Line(kClockwin, 85, "RegisterClass failed"),
                                            Line(kClockwin, 44, "S_Init failed"), Saw("no window left")},
       1},
      {Subject::Clockwin, "Clockwin_MainWindow",
       "main window creation: CreateWindow report, exit record, WinMain note, report line, exit status 1",
       "the window system refuses the main window, leaving ERROR_ACCESS_DENIED", Runs::Everywhere, LogPath::File,
       Program([] { RefuseWindow(0, kRefused); }),
       ClockwinCreating() + Reported("src\\demo0001.cpp:100", "CreateWindow", kRefused) +
           std::vector<Report>{Note(kClockwin, 102, "S_CreateWindow exit"), Note(kClockwin, 49, "WinMain"),
                               Line(kClockwin, 51, "S_CreateWindow failed"), Saw("no window left")},
       1},
      {Subject::Clockwin, "Clockwin_UpperLabel",
       "a label cannot be created: S_OnCreate report; the window opens without it and without a timer; status 0",
       "the window system refuses the upper label, leaving ERROR_NOT_ENOUGH_MEMORY", Runs::Everywhere, LogPath::File,
       Program([] { RefuseWindow(1, kNoMemory); }),
       ClockwinCreating() + Reported("src\\demo0001.cpp:149", "S_OnCreate", kNoMemory) + ClockwinCreated() +
           std::vector<Report>{
               Saw("window \"src\\demo0001.cpp\" shown, labels: none, timer: none; the user closes it"),
               Saw("no window left")},
       0},
      {Subject::Clockwin, "Clockwin_LowerLabel",
       "a label cannot be created: S_OnCreate report; the window opens without it and without a timer; status 0",
       "the window system refuses the lower label, leaving ERROR_NOT_ENOUGH_MEMORY", Runs::Everywhere, LogPath::File,
       Program([] { RefuseWindow(2, kNoMemory); }),
       ClockwinCreating() + Reported("src\\demo0001.cpp:154", "S_OnCreate", kNoMemory) + ClockwinCreated() +
           std::vector<Report>{Saw("window \"src\\demo0001.cpp\" shown, labels: \"time goes here\", timer: none; "
                                   "the user closes it"),
                               Saw("no window left")},
       0},
      {Subject::Clockwin, "Clockwin_MessageLoop", "message loop: report line, exit status 1",
       "GetMessageA fails (-1), the host layer's fault: a fetch for any window of the thread does not fail on Windows", Runs::HostOnly,
       LogPath::File,
       Program([] { FailFetch(); }),
       ClockwinCreating() + ClockwinCreated() +
           std::vector<Report>{Line(kClockwin, 57, "S_Loop failed"), Saw("windows left: \"src\\demo0001.cpp\"")},
       1},
      {Subject::Clockwin, "Clockwin_NoMemoryForTheMap",
       "memory for CLOCK_STATE or for the map: the library's reports, exit status 1", "the heap refuses the map",
       Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Malloc, sizeof(MSGMAP), kNoMemory); }),
       std::vector<Report>{Note(kClockwin, 42, "WinMain")} + MallocRanOut(sizeof(MSGMAP), kNoMemory), 1},
      {Subject::Clockwin, "Clockwin_NoMemoryForTheMapsEntries",
       "memory for CLOCK_STATE or for the map: the library's reports, exit status 1",
       "the heap refuses the map's first entry", Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Realloc, sizeof(MSGMAP_ENTRY), kNoMemory); }),
       std::vector<Report>{Note(kClockwin, 42, "WinMain")} + XreallocRanOut(sizeof(MSGMAP_ENTRY), kNoMemory), 1},
      {Subject::Clockwin, "Clockwin_NoMemoryForTheState",
       "memory for CLOCK_STATE or for the map: the library's reports, exit status 1",
       "the heap refuses the CLOCK_STATE of the window being created", Runs::Everywhere, LogPath::File,
       Program([] { RefuseRequest(Request::Malloc, sizeof(ClockStateShape), kNoMemory); }),
       ClockwinCreating() + MallocRanOut(sizeof(ClockStateShape), kNoMemory), 1},
  };
}

}  // namespace

// The phrases complete the sentence "NAME runs ..." that a skipped test prints, so they carry no
// capital and no full stop.
const char* Where(Runs runs) {
  switch (runs) {
    case Runs::Everywhere: return "everywhere";
    case Runs::Unsanitized:
      return "everywhere but under AddressSanitizer, whose heap can neither be capped nor refuse quietly";
    case Runs::Capped:
      return "where the address space can run out: not under AddressSanitizer, nor in a 64-bit process under Wine";
    case Runs::HostOnly: return "on the host only";
    case Runs::HostUnsanitized: return "on the host only, and not under AddressSanitizer";
  }
  // Reached only by a value that has no case above.
  return "?";
}

bool RunsHere(Runs runs) {
  bool host = runs == Runs::HostOnly || runs == Runs::HostUnsanitized;
  bool capped = runs == Runs::Capped;
  // A capped row also counts as unsanitized, so it has two conditions to meet. HostOnly sets only
  // the first flag, and Everywhere sets none and so passes on any platform.
  bool unsanitized = capped || runs == Runs::Unsanitized || runs == Runs::HostUnsanitized;
  return (!host || testkit::OnHost()) && (!unsanitized || !logcheck::AddressSanitized()) &&
         (!capped || logcheck::AddressSpaceCanRunOut());
}

const std::vector<Row>& FailureTable() {
  // Built at the first call and kept until the process ends, so the reference stays valid.
  // Building it creates and destroys a window, through StaleHandleCode.
  static const std::vector<Row> table = Table();
  return table;
}

std::vector<Row> RowsOf(Subject subject) {
  // The copies keep the order of the table, which is also the order in which the tests are listed.
  std::vector<Row> rows;
  for (const Row& row : FailureTable())
    if (row.subject == subject) rows.push_back(row);
  return rows;
}

// GoogleTest finds this through the namespace of Row and uses it to print a parameter; without it,
// a row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name << " (" << row.fault << ")"; }

}  // namespace failures
