// blankwin on the host, driven as a user would: its window, the show command,
// closing, the records of the library, and every row of its failure table by
// fault injection.
#include <windows.h>

#include <hostctl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwp.h"
#include "msgmap.h"
#include "programkit.h"
#include "testkit.h"

namespace {

using programkit::ExpectRanOut;
using programkit::InChild;
using programkit::ExpectRunsOutOfMemory;
using programkit::InFile;
using programkit::Inspect;
using programkit::MainWindow;
using programkit::Of;
using programkit::Request;
using programkit::Outcome;
using programkit::RunWinMain;
using programkit::Shown;
using programkit::SystemText;
using programkit::Unlined;
using programkit::User;

const char kName[] = "src\\demo0000.cpp";  // class name and title

// What the library records while the program starts: the map's one entry and
// the registry's one entry.
const std::vector<std::string> kInit = {
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + std::to_string(sizeof(MSGMAP_ENTRY)) + ")",
    "\n(\"src\\msgmap.cpp\" - map->count 1)",
    "\n(\"src\\xmalloc.cpp\" - xrealloc " + std::to_string(sizeof(GWP_CLASS)) + ")",
};

// The user's step runs while the program waits in its message loop. The checks after RunWinMain
// cover what closing leaves behind.
TEST(Blankwin, OpensItsWindowAndEndsWithStatus0WhenItIsClosed) {
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  InChild([&] {
    // Declared outside the step because the handle is still needed after RunWinMain has returned,
    // to show that the window itself is gone.
    HWND main = nullptr;
    User user;
    user.Then([&] {
      main = MainWindow();
      HostWindow w = Inspect(main);
      EXPECT_EQ(w.className, kName);
      EXPECT_EQ(w.text, kName);
      EXPECT_EQ(w.parent, nullptr);
      // WS_OVERLAPPEDWINDOW combines several style bits. Comparing the masked value with the whole
      // mask requires every one of them, where a test for non-zero would accept a single bit.
      EXPECT_EQ(w.style & WS_OVERLAPPEDWINDOW, (DWORD)WS_OVERLAPPEDWINDOW);
      EXPECT_TRUE(w.visible);
      EXPECT_TRUE(w.children.empty());
      // Painted once, by DefWindowProcA: the client area erased dark grey.
      std::vector<HostDrawing> drawn = HostCtl_Drawings(main);
      // Must stop the step here, since drawn[0] is read next. ASSERT_EQ returns from this lambda
      // only, so the checks after RunWinMain still run.
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].call, "FillRect");
      EXPECT_EQ(Of(drawn[0].rect), Of(w.client));
      EXPECT_EQ(drawn[0].brush, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    });
    Outcome run = RunWinMain(user);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(Unlined(run.log), InFile(kInit)) << "the program itself writes no records";
  });
}

// A command to start with, and the state that Inspect must then report for the main window.
struct Show {
  int command;
  bool visible, minimized;
};

// The two minimized rows still expect visible to be true, because a minimized window keeps its
// visible style. Only SW_HIDE clears it.
const Show kShows[] = {
    {SW_SHOWDEFAULT, true, false},
    {SW_SHOWNORMAL, true, false},
    {SW_SHOWMINIMIZED, true, true},
    {SW_SHOWMINNOACTIVE, true, true},
    {SW_SHOWMAXIMIZED, true, false},
    {SW_HIDE, false, false},
};

TEST(Blankwin, TheShowCommandGivenAtStartIsApplied) {
  for (const Show& s : kShows) {
    SCOPED_TRACE(s.command);
    // Each command gets a child of its own, so every row starts the program from the beginning.
    InChild([&] {
      User user;
      user.Then([&] {
        HostWindow w = Inspect(MainWindow());
        EXPECT_EQ(w.visible, s.visible);
        EXPECT_EQ(w.minimized, s.minimized);
        // The maximized state has no column in the table. It is expected for SW_SHOWMAXIMIZED
        // alone, so the other five rows also check that the bit is clear.
        EXPECT_EQ((w.style & WS_MAXIMIZE) != 0, s.command == SW_SHOWMAXIMIZED);
      });
      EXPECT_EQ(RunWinMain(user, s.command).status, 0);
    });
  }
}

// One injected failure and all that it must leave behind: the program's output, its message boxes
// and its log.
struct Failure {
  const char* what;
  const char* function;  // of the platform, made to fail once
  DWORD error;
  std::string out;
  std::vector<std::string> boxes;
  std::vector<std::string> log;
};

// The text of a failed platform call is used twice: as the last log record, and with "[Error]" in
// front as the message box. The output lists the failed steps from the inside out, for example
// GWP_RegisterClass first and then S_Init.
std::vector<Failure> Failures() {
  const std::string registering =
      "\nsrc\\gwp.cpp:-: RegisterClass failed (1410): " + SystemText(ERROR_CLASS_ALREADY_EXISTS);
  const std::string creating =
      "\nsrc\\demo0000.cpp:69: CreateWindow failed (1407): " + SystemText(ERROR_CANNOT_FIND_WND_CLASS);
  // Both failures strike after the map's and the registry's entries have been recorded, so each
  // log is all of kInit plus one record. A failing message loop adds no record and shows no box.
  std::vector<std::string> afterRegistering = kInit, afterCreating = kInit;
  afterRegistering.push_back(registering);
  afterCreating.push_back(creating);
  return {
      {"class registration", "RegisterClassA", ERROR_CLASS_ALREADY_EXISTS,
       "\nsrc\\demo0000.cpp:57: GWP_RegisterClass failed\nsrc\\demo0000.cpp:24: S_Init failed",
       {"[Error]" + registering}, afterRegistering},
      {"main window creation", "CreateWindowExA", ERROR_CANNOT_FIND_WND_CLASS,
       "\nsrc\\demo0000.cpp:28: S_CreateWindow failed", {"[Error]" + creating}, afterCreating},
      {"the message loop", "GetMessageA", ERROR_INVALID_PARAMETER, "\nsrc\\demo0000.cpp:33: S_Loop failed", {},
       kInit},
  };
}

TEST(Blankwin, EveryStartUpFailureIsReportedAndEndsWithStatus1) {
  testkit::Sandbox sandbox;
  for (const Failure& f : Failures()) {
    SCOPED_TRACE(f.what);
    sandbox.EnableLog();
    InChild([&] {
      // Armed inside the child and before WinMain: no call succeeds first, and one call fails with
      // the row's error.
      HostCtl_Fail(f.function, 0, 1, f.error);
      User user;
      // None of these failures may get as far as waiting for input, so merely reaching this step
      // fails the test.
      user.Then([] { ADD_FAILURE() << "the program waits for input"; });
      Outcome run = RunWinMain(user);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, f.out);
      EXPECT_EQ(Shown(run.boxes), f.boxes);
      EXPECT_EQ(Unlined(run.log), InFile(f.log));
    });
  }
}

// The kind and size of a request choose the allocation that fails. The record count says how much
// of kInit is in the log by then.
struct Exhaustion {
  const char* what;
  Request request;
  size_t size;
  std::string out;
  const char* name;  // of the failed allocation in the report
  size_t recordsBefore;
};

TEST(BlankwinMemory, RunningOutWhileTheMapOrTheRegistryIsBuiltEndsWithStatus1) {
  SKIP_UNDER_ASAN();
  const Exhaustion rows[] = {
      {"the map", Request::Malloc, sizeof(MSGMAP),
       "\nsrc\\xmalloc.cpp:-: Could not allocate " + std::to_string(sizeof(MSGMAP)) + " chars.", "malloc", 0},
      {"the map's entry", Request::Realloc, sizeof(MSGMAP_ENTRY), "", "xrealloc", 1},
      {"the registry's entry", Request::Realloc, sizeof(GWP_CLASS), "", "xrealloc", 3},
  };
  testkit::Sandbox sandbox;
  for (const Exhaustion& row : rows) {
    SCOPED_TRACE(row.what);
    sandbox.EnableLog();
    // An xrealloc request is recorded before it fails, so its own record counts as one of those
    // before. The map's entry thus expects 1 record and the registry's entry 3, while the malloc
    // of the map comes before any record and expects 0.
    ExpectRunsOutOfMemory(row.request, row.size, [&row](const Outcome& run) {
      EXPECT_EQ(Unlined(run.out), row.out);
      ExpectRanOut(run, row.name, std::vector<std::string>(kInit.begin(), kInit.begin() + row.recordsBefore));
    });
  }
}

}  // namespace
