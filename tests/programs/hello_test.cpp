// A user's own program on the host: examples/hello, whose WM_PAINT handler
// greets the world. What it draws is read back through the test controls.
#include <windows.h>

#include <hostctl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programkit.h"

namespace {

using programkit::InChild;
using programkit::MainWindow;
using programkit::RunWinMain;
using programkit::User;

// Each drawing call as "call text at left top right bottom".
std::vector<std::string> Drawn(HWND hwnd) {
  std::vector<std::string> lines;
  for (const HostDrawing& d : HostCtl_Drawings(hwnd)) {
    char where[64];
    snprintf(where, sizeof where, " at %ld %ld %ld %ld", (long)d.rect.left, (long)d.rect.top, (long)d.rect.right,
             (long)d.rect.bottom);
    lines.push_back(d.call + (d.text.empty() ? "" : " " + d.text) + where);
  }
  return lines;
}

TEST(Hello, PaintsItsGreetingWheneverItsWindowIsPainted) {
  InChild([] {
    User user;
    // The background as DefWindowProcA erases it when the window is shown,
    // then the handler's text.
    const std::vector<std::string> once = {"FillRect at 0 0 760 549", "TextOutA Hello, world at 10 10 10 10"};
    user.Then([&] {
          EXPECT_EQ(Drawn(MainWindow()), once);
          InvalidateRect(MainWindow(), nullptr, TRUE);
        })
        .Then([&] {
          std::vector<std::string> twice = once;
          twice.insert(twice.end(), once.begin(), once.end());
          EXPECT_EQ(Drawn(MainWindow()), twice) << "painted again, erased first";
        });
    EXPECT_EQ(RunWinMain(user).status, 0);
  });
}

}  // namespace
