// examples/realistic on the host, driven as realistic_drive drives it under
// Wine, from a thread of its own as that is a process of its own (so that its
// MoveWindow comes as sent messages): the steps of realistic_steps.h, each
// once every thread waits with nothing to do, the close last. Its log goes to
// the file named by REALISTIC_LOG, which tests/e2e/realistic.sh --log then
// compares with the traffic seen under Wine (realistic.traffic).
#include <windows.h>

#include <hostctl.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <atomic>

#include "realistic_steps.h"
#include "testkit.h"

namespace {

const size_t kSteps = sizeof kRealisticSteps / sizeof kRealisticSteps[0];
size_t taken;
HANDLE stepWanted;
std::atomic<bool> ended;  // the program ended before its last step

void WantNextStep(void*) {
  if (FindWindowA("realistic", nullptr)) SetEvent(stepWanted);
}

void TakeNextStep() {
  HWND main = FindWindowA("realistic", nullptr);
  if (!main) return;
  const RealisticStep& step = kRealisticSteps[taken++];
  HWND target = step.target == kLabel ? GetDlgItem(main, 1) : step.target == kCanvas ? GetDlgItem(main, 2) : main;
  if (step.msg == 0) {
    MoveWindow(target, kRealisticX, kRealisticY, (int)step.wParam, (int)step.lParam, TRUE);
  } else {
    PostMessageA(target, step.msg, step.wParam, step.lParam);
  }
}

DWORD WINAPI Drive(LPVOID) {
  while (taken < kSteps) {
    WaitForSingleObject(stepWanted, INFINITE);
    if (ended) break;
    TakeNextStep();
  }
  return 0;
}

TEST(Realistic, TakesTheStepsOfItsRunUnderWine) {
  const char* out = getenv("REALISTIC_LOG");
  ASSERT_TRUE(out && *out) << "REALISTIC_LOG names no file for the log";
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  stepWanted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE driver = CreateThread(nullptr, 0, Drive, nullptr, 0, nullptr);
  HostCtl_SetIdleHook(WantNextStep, nullptr);
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWDEFAULT);
  HostCtl_SetIdleHook(nullptr, nullptr);
  ended = true;
  SetEvent(stepWanted);
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(driver, INFINITE));
  CloseHandle(driver);
  CloseHandle(stepWanted);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(taken, kSteps);
  std::string log = sandbox.Log();
  FILE* f = fopen(out, "wb");
  ASSERT_TRUE(f) << out;
  fwrite(log.data(), 1, log.size(), f);
  fclose(f);
}

}  // namespace
