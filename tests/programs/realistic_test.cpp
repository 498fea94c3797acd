// examples/realistic on the host, driven as realistic_drive drives it under
// Wine: the steps of realistic_steps.h, each once the main thread waits with
// nothing to do, the close last. Its log goes to the file named by
// REALISTIC_LOG, which tests/e2e/realistic.sh --log then compares with the
// traffic seen under Wine (realistic.traffic).
#include <windows.h>

#include <hostctl.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include "realistic_steps.h"
#include "testkit.h"

namespace {

size_t taken;

void TakeNextStep(void*) {
  if (taken == sizeof kRealisticSteps / sizeof kRealisticSteps[0]) return;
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

TEST(Realistic, TakesTheStepsOfItsRunUnderWine) {
  const char* out = getenv("REALISTIC_LOG");
  ASSERT_TRUE(out && *out) << "REALISTIC_LOG names no file for the log";
  testkit::Sandbox sandbox;
  sandbox.EnableLog();
  HostCtl_SetIdleHook(TakeNextStep, nullptr);
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWDEFAULT);
  HostCtl_SetIdleHook(nullptr, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(taken, sizeof kRealisticSteps / sizeof kRealisticSteps[0]);
  std::string log = sandbox.Log();
  FILE* f = fopen(out, "wb");
  ASSERT_TRUE(f) << out;
  fwrite(log.data(), 1, log.size(), f);
  fclose(f);
}

}  // namespace
