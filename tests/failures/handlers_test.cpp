// Handlers run while a failure report's box is up: a map or the class
// registry that is growing when its memory runs out is searched from a timer
// handler during the report, and must be found whole; so is the registry
// while a refused registration is reported, and it routes as before. The handler then
// answers the box itself, as a user would; the process ends with status 1.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <functional>

#include <gtest/gtest.h>

#include "faults.h"
#include "gwp.h"
#include "msgmap.h"
#include "testkit.h"

#ifndef _WIN32
#include <hostctl.h>
#endif

namespace {

LRESULT CALLBACK First(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT CALLBACK Second(HWND, UINT, WPARAM, LPARAM) { return 2; }
LRESULT CALLBACK Third(HWND, UINT, WPARAM, LPARAM) { return 3; }

// What the timer's handler searches, and what it tells.
std::function<const char*()> search;

void CALLBACK DuringTheReport(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  fprintf(stderr, "\nduring the report: %s\n", search());
  HWND box = FindWindowA("#32770", "Error");
  if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// On the host, a window system on virtual time, so that no test waits for
// the timer.
void FreshWindowSystem() {
#ifndef _WIN32
  HostCtl_Reset();
#endif
}

// A window whose timer fires once the report's box is up.
void TimerOnAWindow() {
  WNDCLASSA description = testkit::Description("handlers timer", DefWindowProcA);
  RegisterClassA(&description);
  SetTimer(testkit::MakeWindow("handlers timer"), 1, 100, DuringTheReport);
}

// A map of two entries gets a third, and the heap refuses the array.
void GrowTheMap() {
  FreshWindowSystem();
  testkit::TestAnswersBoxes answers;
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_USER, First, map);
  MSGMAP_Add(WM_USER + 1, Second, map);
  search = [map] {
    bool whole = map->count == 2 && MSGMAP_Find(WM_USER, map) == First && MSGMAP_Find(WM_USER + 1, map) == Second &&
                 MSGMAP_Find(WM_USER + 2, map) == nullptr;
    return whole ? "the map is whole" : "the map is broken";
  };
  TimerOnAWindow();
  failures::RefuseRequest(failures::Request::Realloc, 3 * sizeof(MSGMAP_ENTRY), ERROR_NOT_ENOUGH_MEMORY);
  MSGMAP_Add(WM_USER + 2, Third, map);
  exit(0);  // not reached: xrealloc ends the process
}

// A registry of two classes gets a third, and the heap refuses the array.
void GrowTheRegistry() {
  FreshWindowSystem();
  testkit::TestAnswersBoxes answers;
  static MSGMAP* maps[2] = {MSGMAP_New(), MSGMAP_New()};
  static WNDCLASSA known[2] = {testkit::Description("handlers known b", GWP_WndProc),
                               testkit::Description("handlers known a", GWP_WndProc)};
  static WNDCLASSA joining = testkit::Description("handlers z joining", GWP_WndProc);
  for (int i = 0; i < 2; ++i) GWP_RegisterClass(&known[i], maps[i], DefWindowProcA);
  // A window of the class that is joining, whose name sorts last: the
  // registry holds no entry for it until the new array is there, and a
  // search for it reaches the end of the array.
  RegisterClassA(&joining);
  static HWND windows[3] = {testkit::MakeWindow("handlers known b"), testkit::MakeWindow("handlers known a"),
                            testkit::MakeWindow("handlers z joining")};
  search = [] {
    bool whole = true;
    for (int i = 0; i < 2; ++i) {
      GWP_CLASS* entry = GWP_FindClass(windows[i]);
      whole = whole && entry && entry->className == known[i].lpszClassName && entry->msgmap == maps[i];
    }
    whole = whole && GWP_FindClass(windows[2]) == nullptr;
    return whole ? "the registry is whole" : "the registry is broken";
  };
  TimerOnAWindow();
  failures::RefuseRequest(failures::Request::Realloc, 3 * sizeof(GWP_CLASS), ERROR_NOT_ENOUGH_MEMORY);
  GWP_RegisterClass(&joining, MSGMAP_New(), DefWindowProcA);
  exit(0);  // not reached: xrealloc ends the process
}

// A class with its map, and its name registered again with another map,
// which Windows refuses: during the report the registry routes as before.
void RefuseARegistration() {
  FreshWindowSystem();
  testkit::TestAnswersBoxes answers;
  static MSGMAP* maps[2] = {MSGMAP_New(), MSGMAP_New()};
  MSGMAP_Add(WM_USER, First, maps[0]);
  MSGMAP_Add(WM_USER, Second, maps[1]);
  static WNDCLASSA taken = testkit::Description("handlers taken", GWP_WndProc);
  GWP_RegisterClass(&taken, maps[0], DefWindowProcA);
  static HWND window = testkit::MakeWindow("handlers taken");
  search = [] {
    GWP_CLASS* entry = GWP_FindClass(window);
    bool before = entry && entry->msgmap == maps[0] && SendMessageA(window, WM_USER, 0, 0) == 1;
    return before ? "the registry routes as before" : "the refused entry routes";
  };
  TimerOnAWindow();
  exit(GWP_RegisterClass(&taken, maps[1], DefWindowProcA) == 0 ? 1 : 0);
}

TEST(HandlersDuringAReport, FindAGrowingMapWhole) {
  EXPECT_EXIT(GrowTheMap(), ::testing::ExitedWithCode(1), "\nduring the report: the map is whole\n");
}

TEST(HandlersDuringAReport, FindAGrowingRegistryWhole) {
  EXPECT_EXIT(GrowTheRegistry(), ::testing::ExitedWithCode(1), "\nduring the report: the registry is whole\n");
}

TEST(HandlersDuringAReport, FindTheRegistryAsItWasWhenARegistrationIsRefused) {
  EXPECT_EXIT(RefuseARegistration(), ::testing::ExitedWithCode(1),
              "\nduring the report: the registry routes as before\n");
}

}  // namespace
