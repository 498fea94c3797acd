// Bad input at the edges of routing and naming: class names at and past the
// longest the platform takes, message numbers at the ends of their range, a
// null map, and handles that name no window.
#include <windows.h>
#include <limits.h>

#include <string>
#include <vector>

#include "gwp.h"
#include "log.h"
#include "logcheck.h"
#include "msgmap.h"
#include "testkit.h"

namespace {

using logcheck::InFile;
using logcheck::Matches;
using logcheck::SystemText;
using testkit::LogTest;
using testkit::MakeWindow;

struct Call {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Call& o) const {
    return hwnd == o.hwnd && msg == o.msg && wParam == o.wParam && lParam == o.lParam;
  }
};
std::vector<Call> handled, defaulted;

template <LRESULT N>
LRESULT CALLBACK Handler(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  handled.push_back({hwnd, msg, wParam, lParam});
  return N;
}

LRESULT CALLBACK Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  defaulted.push_back({hwnd, msg, wParam, lParam});
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A default procedure that says which message found no entry.
LRESULT CALLBACK Tracing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LOG_MsgMapNotFound(SOURCE_PATH, 7, msg);
  return Default(hwnd, msg, wParam, lParam);
}

WNDCLASSA Description(const char* className) { return testkit::Description(className, GWP_WndProc); }

MSGMAP* MapOf(UINT msg, WNDPROC handler) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(msg, handler, map);
  return map;
}

// Windows keeps class names as atoms, of 255 characters at most. The three
// names share their first 255 characters, so a longer name cut down to 255
// would be taken for the first.
TEST_F(LogTest, ClassNamesOf255CharactersAreRoutedAndLongerOnesRefused) {
  static const std::string shared = "edge " + std::string(250, 'n');
  static const std::string names[] = {shared, shared + "x", shared + std::string(45, 'y')};
  WNDCLASSA longest = Description(names[0].c_str());
  ASSERT_NE(GWP_RegisterClass(&longest, MapOf(WM_USER, Handler<255>), Default), 0);

  for (const std::string* name : {&names[1], &names[2]}) {
    SCOPED_TRACE(std::to_string(name->size()) + " characters");
    WNDCLASSA description = Description(name->c_str());
    SetLastError(0);
    ASSERT_EQ(RegisterClassA(&description), 0) << "the platform took a class name longer than 255 characters";
    const DWORD code = GetLastError();
    MSGMAP* map = MapOf(WM_USER, Handler<256>);
    sandbox.EnableLog();
    testkit::BoxWatcher user;
    EXPECT_EQ(GWP_RegisterClass(&description, map, Default), 0);
    const std::string report =
        "\nsrc\\gwp.cpp:@: RegisterClass failed (" + std::to_string(code) + "): " + SystemText(code);
    // The registry grew by the entry first, which is taken out again.
    EXPECT_TRUE(Matches(sandbox.Log(), "\r\n(\"src\\xmalloc.cpp\" @ xrealloc @)" + InFile(report)));
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].caption, "Error");
    EXPECT_TRUE(Matches(user.Boxes()[0].text, report));
    EXPECT_EQ(MakeWindow(name->c_str()), nullptr);
    MSGMAP_Delete(map);  // the registry kept no reference to it
  }

  HWND window = MakeWindow(names[0].c_str());
  ASSERT_NE(window, nullptr);
  char read[256];
  EXPECT_EQ(GetClassNameA(window, read, sizeof read), 255);
  handled.clear();
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 255) << "routed to its own map, beside the longer names";
  EXPECT_EQ(handled.size(), 1u);
  DestroyWindow(window);
}

struct NumberCase {
  UINT msg;
  const char* name;  // in the "WindowMessage" record
};
const NumberCase kNumbers[] = {
    {0x0000, "WM_NULL"}, {0xFFFF, "#xFFFF"}, {0x10000, "#x10000"}, {0xFFFFFFFF, "#xFFFFFFFF"}};

// Every number reaches its handler, or the default procedure, with the four
// values unchanged; a default procedure that traces names it.
TEST_F(LogTest, MessageNumbersAtTheEndsOfTheirRangeAreRoutedAndNamedUnchanged) {
  MSGMAP* mapped = MSGMAP_New();
  for (const NumberCase& c : kNumbers) MSGMAP_Add(c.msg, Handler<-0x5A5A>, mapped);
  WNDCLASSA withEntries = Description("edge numbers mapped");
  WNDCLASSA without = Description("edge numbers unmapped");
  ASSERT_NE(GWP_RegisterClass(&withEntries, mapped, DefWindowProcA), 0);
  ASSERT_NE(GWP_RegisterClass(&without, MapOf(WM_USER + 7, Handler<1>), Tracing), 0);
  HWND mappedWindow = MakeWindow(withEntries.lpszClassName);
  HWND unmappedWindow = MakeWindow(without.lpszClassName);
  ASSERT_NE(mappedWindow, nullptr);
  ASSERT_NE(unmappedWindow, nullptr);
  const WPARAM w = ~(WPARAM)0;
  const LPARAM l = (LPARAM)INT_MIN;

  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.name);
    sandbox.EnableLog();
    handled.clear();
    EXPECT_EQ(SendMessageA(mappedWindow, c.msg, w, l), -0x5A5A);
    EXPECT_EQ(handled, (std::vector<Call>{{mappedWindow, c.msg, w, l}}));
    EXPECT_EQ(sandbox.Log(), "") << "a message the map holds writes no record";

    defaulted.clear();
    EXPECT_EQ(SendMessageA(unmappedWindow, c.msg, w, l), DefWindowProcA(unmappedWindow, c.msg, w, l));
    EXPECT_EQ(defaulted, (std::vector<Call>{{unmappedWindow, c.msg, w, l}}));
    EXPECT_EQ(sandbox.Log(), std::string("\r\n(\"") + SOURCE_PATH + "\" 7 MsgMapNotFound\r\n(\"" + SOURCE_PATH +
                                 "\" 7 WindowMessage " + c.name + "))");
  }
  DestroyWindow(mappedWindow);
  DestroyWindow(unmappedWindow);
}

// A class registered without a map: every message goes to the default
// procedure, unchanged, and each lookup says that there was no map.
TEST_F(LogTest, AClassWithoutAMapSendsEveryMessageToItsDefaultProcedure) {
  WNDCLASSA description = Description("edge no map");
  ASSERT_NE(GWP_RegisterClass(&description, nullptr, Default), 0);
  HWND window = MakeWindow(description.lpszClassName);
  ASSERT_NE(window, nullptr) << "creation's messages went to DefWindowProcA";
  ASSERT_NE(GWP_FindClass(window), nullptr);
  EXPECT_EQ(GWP_FindClass(window)->msgmap, nullptr);

  sandbox.EnableLog();
  defaulted.clear();
  EXPECT_EQ(SendMessageA(window, WM_USER, 1, 2), 0);
  EXPECT_EQ(defaulted, (std::vector<Call>{{window, WM_USER, 1, 2}}));
  EXPECT_TRUE(Matches(sandbox.Log(), "\r\n(\"src\\msgmap.cpp\" @ MSGMAP_Find)"));
  DestroyWindow(window);
}

// Handles that name no window: the class name cannot be read, which is
// reported, and the message goes nowhere.
TEST_F(LogTest, AHandleThatNamesNoWindowIsReportedAndRoutedNowhere) {
  WNDCLASSA description = Description("edge gone");
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Handler<5>), Default), 0);
  HWND gone = MakeWindow(description.lpszClassName);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  const struct {
    const char* what;
    HWND hwnd;
  } cases[] = {{"a destroyed window", gone}, {"null", nullptr}, {"never a window", (HWND)(UINT_PTR)0x7FFF0001}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char name[256];
    SetLastError(0);
    ASSERT_EQ(GetClassNameA(c.hwnd, name, sizeof name), 0);
    const DWORD code = GetLastError();  // the platform's own answer for such a handle

    sandbox.EnableLog();
    testkit::BoxWatcher user;
    handled.clear();
    defaulted.clear();
    LRESULT answer = 0;
    std::string out = testkit::CaptureStdout([&] { answer = GWP_WndProc(c.hwnd, WM_USER, 1, 2); });
    EXPECT_EQ(answer, 3);
    EXPECT_TRUE(handled.empty() && defaulted.empty()) << "no procedure gets the message";
    EXPECT_TRUE(Matches(out, "\nsrc\\gwp.cpp:@: GetClassName returnd 0.  Expected a positive number less than 256."));
    const std::string report =
        "\nsrc\\gwp.cpp:@: GetClassName failed (" + std::to_string(code) + "): " + SystemText(code);
    EXPECT_TRUE(Matches(sandbox.Log(), InFile(report)));
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_TRUE(Matches(user.Boxes()[0].text, report));
  }
}

}  // namespace
