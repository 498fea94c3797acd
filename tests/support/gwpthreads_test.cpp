// The class registry while several threads use it: one registers classes
// while others create windows and route their messages; every message finds
// its own class's map, and every class registered is found.
#include "gwp.h"

#include <stdio.h>

#include <atomic>
#include <string>

#include "testkit.h"

namespace {

template <LRESULT N>
LRESULT CALLBACK Answer(HWND, UINT, WPARAM, LPARAM) {
  return N;
}

MSGMAP* MapOf(UINT msg, WNDPROC handler) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(msg, handler, map);
  return map;
}

const int kGrown = 150, kRounds = 400;
char grownNames[kGrown][32];
std::atomic<int> registered;  // names registered so far
std::atomic<int> wrong;       // messages answered by another map

DWORD WINAPI Register(LPVOID) {
  for (int i = 0; i < kGrown; ++i) {
    snprintf(grownNames[i], sizeof grownNames[i], "%s %03d", i % 2 ? "~gwp threads" : "+gwp threads", i);
    WNDCLASSA description = testkit::Description(grownNames[i], GWP_WndProc);
    if (GWP_RegisterClass(&description, MapOf(WM_USER, Answer<40>), DefWindowProcA)) registered = i + 1;
  }
  return 0;
}

// A UI thread of its own: its window of the first class, and now and then one
// of a class registered meanwhile.
DWORD WINAPI Route(LPVOID) {
  HWND own = testkit::MakeWindow("gwp threads base");
  for (int round = 0; round < kRounds; ++round) {
    if (SendMessageA(own, WM_USER, 0, 0) != 11) ++wrong;
    const int known = registered;
    if (round % 20 == 0 && known > 0) {
      HWND grown = testkit::MakeWindow(grownNames[round % known]);
      if (!grown || SendMessageA(grown, WM_USER, 0, 0) != 40) ++wrong;
      DestroyWindow(grown);
    }
  }
  DestroyWindow(own);
  return 0;
}

TEST(ClassRegistry, ThreadsRouteWhileAnotherRegisters) {
  WNDCLASSA base = testkit::Description("gwp threads base", GWP_WndProc);
  ASSERT_NE(GWP_RegisterClass(&base, MapOf(WM_USER, Answer<11>), DefWindowProcA), 0);
  HANDLE threads[3] = {CreateThread(nullptr, 0, Register, nullptr, 0, nullptr),
                       CreateThread(nullptr, 0, Route, nullptr, 0, nullptr),
                       CreateThread(nullptr, 0, Route, nullptr, 0, nullptr)};
  for (HANDLE thread : threads) {
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(registered, kGrown);
  for (int i = 0; i < kGrown; ++i) {
    HWND window = testkit::MakeWindow(grownNames[i]);
    ASSERT_NE(GWP_FindClass(window), nullptr) << grownNames[i];
    EXPECT_STREQ(GWP_FindClass(window)->className, grownNames[i]);
    DestroyWindow(window);
  }
}

}  // namespace
