// clockwin on the host, driven as a user would: its labels, their layout, the
// refreshes on virtual time, closing, the start-up records, and every row of
// its failure table by fault injection.
#include <windows.h>

#include <hostctl.h>
#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgmap.h"
#include "programkit.h"
#include "testkit.h"

namespace {

using programkit::Children;
using programkit::ExpectRanOut;
using programkit::InChild;
using programkit::ExpectRunsOutOfMemory;
using programkit::InFile;
using programkit::Inspect;
using programkit::MainWindow;
using programkit::Of;
using programkit::Rect;
using programkit::Request;
using programkit::Outcome;
using programkit::Shown;
using programkit::RunWinMain;
using programkit::SystemText;
using programkit::Unlined;
using programkit::User;

const char kName[] = "src\\demo0001.cpp";  // class name, title and property name
// The refresh period in milliseconds. Refreshes fall at 2997, 5994 and 8991, slightly short of
// whole multiples of three seconds, which matters for the seconds expected in kCalendars.
const UINT kPeriod = 2997;

// The shape of the program's CLOCK_STATE: two labels and a 32-bit count.
struct ClockStateShape {
  // Only the size of this struct is used, to pick the allocation that fails in the last test, so
  // it has to follow any change to CLOCK_STATE. With 8-byte handles the fields take 20 bytes and
  // are padded to 24.
  HWND timeLabel, countLabel;
  DWORD ticks;
};

// The size of the whole array with n entries, not of one entry: the map grows by one entry at a
// time, and each xrealloc record shows the new total.
std::string Entries(unsigned n) { return std::to_string(n * sizeof(MSGMAP_ENTRY)); }

// The records of a start, in order; the library's lines are masked.
const std::vector<std::string> kInit = {
    "\n(\"src\\demo0001.cpp\" 42 WinMain)",
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + Entries(1) + ")",
    "\n(\"src\\msgmap.cpp\" - map->count 1)",
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + Entries(2) + ")",
    "\n(\"src\\msgmap.cpp\" - map->count 2)",
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + Entries(3) + ")",
    "\n(\"src\\msgmap.cpp\" - map->count 3)",
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + Entries(4) + ")",
    "\n(\"src\\msgmap.cpp\" - map->count 4)",
};
// The trace records below are named one by one because a failure drops some of them or puts its
// own record in between. A normal start writes them in the order in which they are declared.
const std::string kBeforeCreate = "\n(\"src\\demo0001.cpp\" 47 WinMain)";
const std::string kCreateEntry = "\n(\"src\\demo0001.cpp\" 92 S_CreateWindow entry)";
const std::string kCreated = "\n(\"src\\demo0001.cpp\" 97 S_CreateWindow)";
const std::string kCreateExit = "\n(\"src\\demo0001.cpp\" 102 S_CreateWindow exit)";
const std::string kAfterCreate = "\n(\"src\\demo0001.cpp\" 49 WinMain)";
const std::string kBeforeLoop = "\n(\"src\\demo0001.cpp\" 55 WinMain)";

// Joins two lists of records in order. The first is taken by value, so constants such as kInit
// stay unchanged: kInit with its 9 records plus a list of 2 gives a new list of 11.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Builds the record of a failed platform call. The name is the one the program reports, which can
// be the enclosing function: a label that cannot be created is reported as S_OnCreate.
std::string Failed(int line, const char* name, DWORD code) {
  return "\nsrc\\demo0001.cpp:" + std::to_string(line) + ": " + name + " failed (" + std::to_string(code) +
         "): " + SystemText(code);
}

// The label texts in the order of Children: index 0 is the upper label with the time, index 1 the
// lower one with the count. A label that was not created is simply absent, so the list can be
// shorter.
std::vector<std::string> Texts(HWND hwnd) {
  std::vector<std::string> texts;
  for (const HostWindow& label : Children(hwnd)) texts.push_back(label.text);
  return texts;
}

std::vector<Rect> Layout(HWND hwnd) {
  std::vector<Rect> rects;
  for (const HostWindow& label : Children(hwnd)) rects.push_back(Of(label.rect));
  return rects;
}

// Changes the time zone of the whole process, so call it inside InChild to keep it from other
// tests. Without tzset the C library could go on using the zone it read earlier.
void UseZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

// Five hours behind UTC in winter, with daylight saving from the second Sunday in March to the
// first Sunday in November. The clock changes at 02:00, the default when the rule gives no hour.
const char kEastern[] = "EST5EDT,M3.2.0,M11.1.0";

struct Calendar {
  const char* what;
  long long epoch;        // the calendar at the start
  const char* times[3];   // the upper label after the first, second and third refresh
};

const Calendar kCalendars[] = {
    {"summer, leading zeros", 1720098305,  // 2024-07-04 09:05:05 EDT
     {"2024 July 04 T 09:05:07 EDT", "2024 July 04 T 09:05:10 EDT", "2024 July 04 T 09:05:13 EDT"}},
    {"winter, past midnight", 1704862798,  // 2024-01-09 23:59:58 EST
     {"2024 January 10 T 00:00:00 EST", "2024 January 10 T 00:00:03 EST", "2024 January 10 T 00:00:06 EST"}},
    {"into daylight saving", 1710053998,  // 2024-03-10 01:59:58 EST
     {"2024 March 10 T 03:00:00 EDT", "2024 March 10 T 03:00:03 EDT", "2024 March 10 T 03:00:06 EDT"}},
    {"into a new year", 1704085199,  // 2023-12-31 23:59:59 EST
     {"2024 January 01 T 00:00:01 EST", "2024 January 01 T 00:00:04 EST", "2024 January 01 T 00:00:07 EST"}},
};

TEST(Clockwin, EachRefreshShowsTheLocalTimeAndTheCount) {
  for (const Calendar& c : kCalendars) {
    SCOPED_TRACE(c.what);
    InChild([&] {
      UseZone(kEastern);
      HostCtl_SetCalendar(c.epoch);
      User user;
      // The first step comes before any time has passed, so the labels still hold the texts they
      // were created with.
      user.Then([] {
        EXPECT_EQ(HostCtl_Now(), 0u);
        EXPECT_EQ(Texts(MainWindow()), (std::vector<std::string>{"time goes here", "count"}));
      });
      for (unsigned n = 1; n <= 3; ++n) {
        // The count n is captured by value because the steps run later, inside RunWinMain, when
        // the loop variable no longer exists. The row can be captured by reference, as the table
        // outlives the run.
        user.Then([&c, n] {
          EXPECT_EQ(HostCtl_Now(), n * kPeriod);
          EXPECT_EQ(Texts(MainWindow()), (std::vector<std::string>{c.times[n - 1], std::to_string(n)}));
        });
      }
      Outcome run = RunWinMain(user);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(run.boxes.empty());
    });
  }
}

TEST(Clockwin, AZoneNameTooLongForTheLabelIsCutAt99Characters) {
  InChild([&] {
    const std::string zone = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
    // Angle brackets delimit the zone name in a TZ string. The 5 puts it five hours behind UTC
    // with no daylight saving, so the instant that reads 09:05:05 in kEastern is 08:05:05 here.
    UseZone(("<" + zone + ">5").c_str());
    HostCtl_SetCalendar(1720098305);
    User user;
    // The empty step passes over the wait before the first refresh, when the label does not show a
    // time yet.
    user.Then([] {}).Then([&] {
      // The date, the time and the blank after them take 24 characters, which leaves 75 of the 99
      // for the zone name.
      std::string expected = "2024 July 04 T 08:05:07 " + zone.substr(0, 75);
      ASSERT_EQ(expected.size(), 99u);
      EXPECT_EQ(Texts(MainWindow())[0], expected);
    });
    EXPECT_EQ(RunWinMain(user).status, 0);
  });
}

// Window sizes and the client areas inside their frame (4 on each side and a
// caption of 19); a sizable window is never smaller than 116 x 27.
struct Size {
  // The outer size to set, then the client area and the two label rectangles that must result, all
  // in client coordinates.
  LONG width, height;
  Rect client, upper, lower;
};

// The client area is the outer size less 8 across and 27 down, and each label gets half its
// height, rounded down. For 649 x 508 that is 641 x 481 with labels of 240 rows, ending at 480. A
// request for 0 x 0 is raised to 116 x 27, which leaves a client height of 0.
const Size kSizes[] = {
    {648, 507, {0, 0, 640, 480}, {0, 0, 640, 240}, {0, 240, 640, 480}},
    {649, 508, {0, 0, 641, 481}, {0, 0, 641, 240}, {0, 240, 641, 480}},  // the last row stays uncovered
    {308, 30, {0, 0, 300, 3}, {0, 0, 300, 1}, {0, 1, 300, 2}},
    {116, 28, {0, 0, 108, 1}, {0, 0, 108, 0}, {0, 0, 108, 0}},
    {0, 0, {0, 0, 108, 0}, {0, 0, 108, 0}, {0, 0, 108, 0}},
    {808, 627, {0, 0, 800, 600}, {0, 0, 800, 300}, {0, 300, 800, 600}},
};

TEST(Clockwin, TheLabelsAreTheUpperAndLowerHalfOfTheClientArea) {
  InChild([&] {
    User user;
    user.Then([] {
      HWND main = MainWindow();
      RECT client = Inspect(main).client;
      LONG half = client.bottom / 2;
      // The size at creation is not fixed by the test, so the expected halves are computed from
      // the client area found. The lower label ends at 2 * half, not at the bottom, which differs
      // by one row when the height is odd.
      EXPECT_EQ(Layout(main), (std::vector<Rect>{{0, 0, client.right, half}, {0, half, client.right, 2 * half}}))
          << "as created";
      for (const Size& s : kSizes) {
        SetWindowPos(main, nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
        // Checks the frame arithmetic first: with another client area the label rectangles of the
        // row would mean nothing.
        ASSERT_EQ(Of(Inspect(main).client), s.client) << s.width << " x " << s.height;
        EXPECT_EQ(Layout(main), (std::vector<Rect>{s.upper, s.lower})) << s.width << " x " << s.height;
      }
      ShowWindow(main, SW_MINIMIZE);
      ASSERT_TRUE(Inspect(main).minimized);
      EXPECT_EQ(Layout(main), (std::vector<Rect>{{0, 0, 0, 0}, {0, 0, 0, 0}})) << "minimized";
      // Restoring brings back the size set last, so the expected 800 x 600 depends on the last row
      // of kSizes. Adding a row at the end of that table means changing this expectation too.
      ShowWindow(main, SW_RESTORE);
      EXPECT_EQ(Layout(main), (std::vector<Rect>{{0, 0, 800, 300}, {0, 300, 800, 600}})) << "restored";
    });
    EXPECT_EQ(RunWinMain(user).status, 0);
  });
}

// WM_DESTROY as the window procedure gets it, while the window still stands:
// the state is gone, so later messages reach only DefWindowProcA.
TEST(Clockwin, ALateTimerOrSizeAfterDestroyChangesNothing) {
  InChild([&] {
    User user;
    user.Then([] {}).Then([] {
      HWND main = MainWindow();
      // The second step runs after one refresh, which proves that the timer was working before
      // WM_DESTROY is sent.
      ASSERT_EQ(Texts(main)[1], "1");
      ASSERT_NE(GetPropA(main, kName), nullptr);
      // Sending the message directly runs the program's clean-up without destroying the window, so
      // its property, timers and labels can still be inspected.
      EXPECT_EQ(SendMessageA(main, WM_DESTROY, 0, 0), 0);
      EXPECT_EQ(GetPropA(main, kName), nullptr);
      EXPECT_TRUE(HostCtl_Timers(main).empty());
      // Taken after WM_DESTROY and before the late messages, to be compared once they have all
      // been handled.
      std::vector<std::string> texts = Texts(main);
      std::vector<Rect> layout = Layout(main);

      // Resizes the window for real and then sends WM_SIZE by hand as well. With the state gone,
      // neither may move the labels, which keep the layout of the old size.
      SetWindowPos(main, nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
      EXPECT_EQ(SendMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200)),
                DefWindowProcA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200)));
      EXPECT_EQ(SendMessageA(main, WM_TIMER, 0, 0), DefWindowProcA(main, WM_TIMER, 0, 0));
      // Ten periods would bring ten refreshes if the timer were still running, and the count would
      // no longer match the saved texts.
      HostCtl_Advance(10 * kPeriod);
      EXPECT_EQ(Texts(main), texts);
      EXPECT_EQ(Layout(main), layout);
    });
    // The quit message that WM_DESTROY posted ends the loop.
    Outcome run = RunWinMain(user);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
  });
}

// The leak check at the child's end (host-asan) shows the state released.
TEST(Clockwin, ClosingStopsTheTimerReleasesTheStateAndEndsWithStatus0) {
  InChild([&] {
    HWND main = nullptr;
    User user;
    user.Then([&] {
      main = MainWindow();
      // Exactly one timer, whose id is 0, and one property. The property is how the window holds
      // its state, so a second one would be something that closing also has to remove.
      EXPECT_EQ(HostCtl_Timers(main), std::vector<UINT_PTR>{0});
      EXPECT_EQ(HostCtl_PropCount(main), 1);
    });
    Outcome run = RunWinMain(user);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(HostCtl_TopLevelWindows().empty());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.boxes.empty());
    // This test does not enable the log, so nothing may be written to it.
    EXPECT_EQ(run.log, "");
  });
}

TEST(Clockwin, ANormalStartWritesItsTraceRecordsInOrder) {
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  InChild([&] {
    User user;
    user.Then([] {}).Then([] {}).Then([] {});  // refreshes write nothing
    Outcome run = RunWinMain(user);
    EXPECT_EQ(run.status, 0);
    // The whole log is compared, so an additional record from one of the refreshes would fail here
    // as well.
    EXPECT_EQ(Unlined(run.log),
              InFile(kInit + std::vector<std::string>{kBeforeCreate, kCreateEntry, kCreated, kCreateExit,
                                                      kAfterCreate, kBeforeLoop}));
  });
}

// An injected failure and its expected outcome. Unlike a failed registration, a failed label does
// not end the program, so each row also states the exit status and whether a user gets to see the
// window.
struct Failure {
  const char* what;
  const char* function;  // of the platform, made to fail once
  int skip;              // calls that succeed first
  DWORD error;
  std::string out;
  std::vector<std::string> boxes;
  std::vector<std::string> log;
  int status;
  bool opens;                       // the user gets to see the window,
  std::vector<std::string> labels;  // with these labels
};

std::vector<Failure> Failures() {
  const DWORD kNoClass = ERROR_CLASS_ALREADY_EXISTS, kNoWindow = ERROR_CANNOT_FIND_WND_CLASS,
              kNoMemory = ERROR_NOT_ENOUGH_MEMORY;
  // The records shared by every failure from the creation of the main window onwards. A failed
  // class registration comes earlier and leaves kInit alone.
  const std::vector<std::string> start = kInit + std::vector<std::string>{kBeforeCreate, kCreateEntry};
  // The skip count tells the three CreateWindowExA calls apart: 0 is the main window, 1 the upper
  // label and 2 the lower one. The labels are created while the main window is being created, so
  // their failure records come before kCreated. If the main window itself fails, kCreated and
  // kBeforeLoop are missing, but the exit record and kAfterCreate are still written.
  return {
      {"class registration", "RegisterClassA", 0, kNoClass,
       "\nsrc\\demo0001.cpp:85: RegisterClass failed\nsrc\\demo0001.cpp:44: S_Init failed", {}, kInit, 1, false, {}},
      {"main window creation", "CreateWindowExA", 0, kNoWindow, "\nsrc\\demo0001.cpp:51: S_CreateWindow failed",
       {"[Error]" + Failed(100, "CreateWindow", kNoWindow)},
       start + std::vector<std::string>{Failed(100, "CreateWindow", kNoWindow), kCreateExit, kAfterCreate}, 1, false, {}},
      {"the upper label", "CreateWindowExA", 1, kNoMemory, "", {"[Error]" + Failed(149, "S_OnCreate", kNoMemory)},
       start + std::vector<std::string>{Failed(149, "S_OnCreate", kNoMemory), kCreated, kCreateExit, kAfterCreate,
                                        kBeforeLoop},
       0, true, {}},
      {"the lower label", "CreateWindowExA", 2, kNoMemory, "", {"[Error]" + Failed(154, "S_OnCreate", kNoMemory)},
       start + std::vector<std::string>{Failed(154, "S_OnCreate", kNoMemory), kCreated, kCreateExit, kAfterCreate,
                                        kBeforeLoop},
       0, true, {"time goes here"}},
      {"the message loop", "GetMessageA", 0, ERROR_INVALID_PARAMETER, "\nsrc\\demo0001.cpp:57: S_Loop failed", {},
       start + std::vector<std::string>{kCreated, kCreateExit, kAfterCreate, kBeforeLoop}, 1, false, {}},
  };
}

TEST(Clockwin, EveryStartUpFailureIsReportedAsItsTableSays) {
  testkit::Sandbox sandbox;
  for (const Failure& f : Failures()) {
    SCOPED_TRACE(f.what);
    sandbox.EnableLog();
    InChild([&] {
      HostCtl_Fail(f.function, f.skip, 1, f.error);
      // Set only by the user's step. It is compared with the row afterwards, since a step that
      // never runs could not report anything itself.
      bool opened = false;
      User user;
      user.Then([&] {
        opened = true;
        HWND main = MainWindow();
        ASSERT_TRUE(Inspect(main).visible);
        EXPECT_EQ(Texts(main), f.labels);
        EXPECT_TRUE(HostCtl_Timers(main).empty()) << "no timer runs";
        // Confirms by behaviour that no refresh happens: after ten periods the labels that do
        // exist still have their first texts.
        HostCtl_Advance(10 * kPeriod);
        EXPECT_EQ(Texts(main), f.labels);
      });
      Outcome run = RunWinMain(user);
      // The end of the process would take a window still open along.
      for (HWND w : HostCtl_TopLevelWindows()) DestroyWindow(w);
      EXPECT_EQ(opened, f.opens);
      // A missing label still ends with status 0 once the user closes the window. The other three
      // failures give 1.
      EXPECT_EQ(run.status, f.status);
      EXPECT_EQ(run.out, f.out);
      EXPECT_EQ(Shown(run.boxes), f.boxes);
      EXPECT_EQ(Unlined(run.log), InFile(f.log));
    });
  }
}

TEST(ClockwinMemory, RunningOutForTheMapEndsTheProcessWithStatus1) {
  SKIP_UNDER_ASAN();
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  // WinMain writes its first record before the map is allocated, and a malloc leaves no record of
  // its own, so only kInit[0] is in the log.
  ExpectRunsOutOfMemory(Request::Malloc, sizeof(MSGMAP), [](const Outcome& run) {
    EXPECT_EQ(Unlined(run.out),
              "\nsrc\\xmalloc.cpp:-: Could not allocate " + std::to_string(sizeof(MSGMAP)) + " chars.");
    ExpectRanOut(run, "malloc", {kInit[0]});
  });
  sandbox.EnableLog();
  // Here the failing request has already been recorded, which adds kInit[1]. The output stays
  // empty, unlike after a failed malloc.
  ExpectRunsOutOfMemory(Request::Realloc, sizeof(MSGMAP_ENTRY), [](const Outcome& run) {
    EXPECT_EQ(run.out, "");
    ExpectRanOut(run, "xrealloc", {kInit[0], kInit[1]});
  });
}

TEST(ClockwinMemory, RunningOutForTheStateEndsTheProcessWithStatus1) {
  SKIP_UNDER_ASAN();
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  // The state is allocated inside S_CreateWindow, once the map is complete. The log therefore
  // holds all of kInit and ends with the entry record, with neither kCreated nor the exit record
  // after it.
  ExpectRunsOutOfMemory(Request::Malloc, sizeof(ClockStateShape), [](const Outcome& run) {
    EXPECT_EQ(Unlined(run.out),
              "\nsrc\\xmalloc.cpp:-: Could not allocate " + std::to_string(sizeof(ClockStateShape)) + " chars.");
    ExpectRanOut(run, "malloc", kInit + std::vector<std::string>{kBeforeCreate, kCreateEntry});
  });
}

}  // namespace
