// The class registry and the shared window procedure, with real windows:
// messages routed by class name, the classes it does not know, failed
// registrations and class-name queries, and handlers that change the
// registry and the maps while their messages are routed.
#include "gwp.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logcheck.h"
#include "testkit.h"

#ifndef _WIN32
#include <hostctl.h>
#endif

namespace {

using logcheck::InFile;
using logcheck::Matches;
using logcheck::SystemText;
using testkit::LogTest;

template <LRESULT N>
LRESULT CALLBACK Answer(HWND, UINT, WPARAM, LPARAM) {
  return N;
}

std::vector<UINT> defaulted;  // messages that reached Default
LRESULT CALLBACK Default(HWND h, UINT m, WPARAM w, LPARAM l) {
  defaulted.push_back(m);
  return DefWindowProcA(h, m, w, l);
}

using testkit::MakeWindow;

// The classes here go through the shared window procedure unless a test says otherwise.
WNDCLASSA Description(const char* className, WNDPROC proc = GWP_WndProc) {
  return testkit::Description(className, proc);
}

MSGMAP* MapOf(UINT msg, WNDPROC handler) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(msg, handler, map);
  return map;
}

TEST_F(LogTest, MessagesOfARegisteredClassGoThroughItsMap) {
  MSGMAP* map = MapOf(WM_USER + 1, Answer<-7>);
  WNDCLASSA description = Description("gwp routes");
  ASSERT_NE(GWP_RegisterClass(&description, map, Default), 0);
  defaulted.clear();
  HWND window = MakeWindow("gwp routes");
  ASSERT_NE(window, nullptr);
  EXPECT_NE(std::find(defaulted.begin(), defaulted.end(), (UINT)WM_NCCREATE), defaulted.end())
      << "creation's messages reach the default procedure";

  sandbox.EnableLog();
  defaulted.clear();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), -7);
  EXPECT_TRUE(defaulted.empty());
  EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 0);
  EXPECT_EQ(defaulted, std::vector<UINT>{WM_USER + 2});
  MSGMAP_Add(WM_USER + 2, Answer<9>, map);  // the registry holds the map itself
  EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 9);
  GWP_CLASS* entry = GWP_FindClass(window);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->className, description.lpszClassName) << "the caller's string, not a copy";
  EXPECT_EQ(entry->msgmap, map);
  EXPECT_EQ(entry->defProc, Default);
  DestroyWindow(window);
  EXPECT_TRUE(Matches(sandbox.Log(), "\r\n(\"src\\xmalloc.cpp\" @ xrealloc " +
                                         std::to_string(2 * sizeof(MSGMAP_ENTRY)) +
                                         ")\r\n(\"src\\msgmap.cpp\" @ map->count 2)"))
      << "routing writes no records of its own";
}

void ExpectUnknownClassAnswers3() {
  WNDCLASSA description = Description("gwp never registered");
  ASSERT_NE(RegisterClassA(&description), 0);
  HWND window = MakeWindow("gwp never registered");
  ASSERT_NE(window, nullptr) << "3 is no failure for WM_NCCREATE and WM_CREATE";
  defaulted.clear();
  std::string out = testkit::CaptureStdout([&] {
    for (UINT msg : {(UINT)WM_USER, (UINT)WM_SETTEXT, (UINT)WM_NCHITTEST, (UINT)WM_CLOSE})
      EXPECT_EQ(SendMessageA(window, msg, 0, 0), 3) << msg;
  });
  EXPECT_TRUE(defaulted.empty());
  EXPECT_EQ(out, "");
  EXPECT_EQ(GWP_FindClass(window), nullptr);
}

TEST_F(LogTest, AClassGivenTheSharedProcedureWithoutRegistrationGets3AndNothingElse) {
  testkit::BoxWatcher user;
  sandbox.EnableLog();
  ExpectUnknownClassAnswers3();
  EXPECT_EQ(sandbox.Log(), "");
  EXPECT_TRUE(user.Boxes().empty());
}

TEST_F(LogTest, AnEmptyRegistryKnowsNoClass) {
  // A fresh process, whose registry nobody has filled yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sandbox.EnableLog();
  EXPECT_EXIT(
      {
        logcheck::ReportChild();
        ExpectUnknownClassAnswers3();
        exit(::testing::Test::HasFailure() ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), logcheck::Bytes(""));
  EXPECT_EQ(sandbox.Log(), "");
  GTEST_FLAG_SET(death_test_style, "fast");
}

// A refused registration: the registry grew first, to a size that depends
// on the classes before; then the report, in the log and in its box.
const std::string kRefused = "\nsrc\\gwp.cpp:@: RegisterClass failed (1410): " + SystemText(1410);
const std::string kRefusedInLog = "\r\n(\"src\\xmalloc.cpp\" @ xrealloc @)" + InFile(kRefused);

void ExpectRefusals(const std::vector<testkit::Box>& boxes, size_t n) {
  ASSERT_EQ(boxes.size(), n);
  for (const testkit::Box& box : boxes) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_TRUE(Matches(box.text, kRefused));
  }
}

TEST_F(LogTest, AFailedRegistrationIsReportedAndLeavesNoEntry) {
  WNDCLASSA description = Description("gwp taken");
  ASSERT_NE(RegisterClassA(&description), 0);
  MSGMAP* map = MapOf(WM_USER, Answer<-7>);
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  EXPECT_EQ(GWP_RegisterClass(&description, map, Default), 0);
  EXPECT_TRUE(Matches(sandbox.Log(), kRefusedInLog));
  ExpectRefusals(user.Boxes(), 1);

  // The class is Windows' own and not the registry's.
  HWND window = MakeWindow("gwp taken");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GWP_FindClass(window), nullptr);
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 3);
  DestroyWindow(window);
  MSGMAP_Delete(map);  // the registry kept no reference to it
}

TEST_F(LogTest, ARefusedSecondRegistrationLeavesTheFirstClassItsRouting) {
  WNDCLASSA description = Description("DupClass");
  MSGMAP* first = MapOf(WM_USER + 1, Answer<42>);
  ASSERT_NE(GWP_RegisterClass(&description, first, Default), 0);
  HWND window = MakeWindow("DupClass");
  ASSERT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 42);

  // Refused again and again, with another map and with none: entries that
  // stayed would outnumber the first one.
  MSGMAP* second = MapOf(WM_USER + 1, Answer<99>);
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  std::string log;
  for (MSGMAP* map : {second, second, (MSGMAP*)nullptr, second}) {
    EXPECT_EQ(GWP_RegisterClass(&description, map, Default), 0);
    log += kRefusedInLog;
  }
  std::vector<int> numbers;
  EXPECT_TRUE(Matches(sandbox.Log(), log, &numbers));
  ExpectRefusals(user.Boxes(), 4);
  // Each time the registry grew to the same size: nothing stayed.
  for (size_t i = 4; i < numbers.size(); i += 3) EXPECT_EQ(numbers[i], numbers[1]);

  sandbox.EnableLog();
  defaulted.clear();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 42);
  SendMessageA(window, WM_USER + 2, 0, 0);
  EXPECT_EQ(defaulted, std::vector<UINT>{WM_USER + 2});
  ASSERT_NE(GWP_FindClass(window), nullptr);
  EXPECT_EQ(GWP_FindClass(window)->msgmap, first);
  EXPECT_EQ(sandbox.Log(), "") << "no lookup met the null map";
  DestroyWindow(window);
  MSGMAP_Delete(second);

  // The registry goes on: a class registered after the refusals is found.
  WNDCLASSA later = Description("DupClass later");
  ASSERT_NE(GWP_RegisterClass(&later, MapOf(WM_USER + 1, Answer<7>), Default), 0);
  HWND laterWindow = MakeWindow("DupClass later");
  EXPECT_EQ(SendMessageA(laterWindow, WM_USER + 1, 0, 0), 7);
  DestroyWindow(laterWindow);
}

// What GWP_GetClassName reports, on its two lines of the standard output
// stream and in the log and its box, when the class name cannot be read.
void ExpectClassNameReport(const std::string& out, const std::string& log, const testkit::Box& box,
                           DWORD code) {
  EXPECT_TRUE(Matches(out, "\nsrc\\gwp.cpp:@: GetClassName returnd 0.  Expected a positive number less than 256."));
  const std::string report =
      "\nsrc\\gwp.cpp:@: GetClassName failed (" + std::to_string(code) + "): " + SystemText(code);
  EXPECT_TRUE(Matches(log, InFile(report)));
  EXPECT_EQ(box.caption, "Error");
  EXPECT_TRUE(Matches(box.text, report));
}

TEST_F(LogTest, AWindowThatIsGoneHasNoClassName) {
  WNDCLASSA description = Description("gwp gone");
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Answer<-7>), Default), 0);
  HWND window = MakeWindow("gwp gone");
  DestroyWindow(window);
  char name[256];
  SetLastError(0);
  ASSERT_EQ(GetClassNameA(window, name, sizeof name), 0);
  const DWORD code = GetLastError();  // the platform's own answer for a stale handle

  sandbox.EnableLog();
  testkit::BoxWatcher user;
  LRESULT answer = 0;
  std::string out = testkit::CaptureStdout([&] { answer = GWP_WndProc(window, WM_USER, 0, 0); });
  EXPECT_EQ(answer, 3);
  ASSERT_EQ(user.Boxes().size(), 1u);
  ExpectClassNameReport(out, sandbox.Log(), user.Boxes()[0], code);

  testkit::CaptureStdout([&] { EXPECT_EQ(GWP_GetClassName(window, name), 3); });
}

// A window's class is looked up at its first message (and kept until its
// last): a query that fails then answers 3 for that message, without any
// procedure, and the next message is looked up again.
TEST_F(LogTest, AFailedClassNameQueryAnswers3ForThatMessage) {
  HOST_ONLY();
#ifndef _WIN32
  WNDCLASSA description = Description("gwp unreadable");
  ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Answer<-7>), Default), 0);
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  HostCtl_Fail("GetClassNameA", 0, 1, ERROR_INVALID_WINDOW_HANDLE);
  defaulted.clear();
  HWND window = nullptr;
  std::string out = testkit::CaptureStdout([&] { window = MakeWindow("gwp unreadable"); });
  ASSERT_NE(window, nullptr);
  auto reached = [](UINT msg) { return std::find(defaulted.begin(), defaulted.end(), msg) != defaulted.end(); };
  EXPECT_FALSE(reached(WM_GETMINMAXINFO)) << "the first message got 3 and went nowhere";
  EXPECT_TRUE(reached(WM_NCCREATE)) << "the next one was looked up again";
  ASSERT_EQ(user.Boxes().size(), 1u);
  ExpectClassNameReport(out, sandbox.Log(), user.Boxes()[0], ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), -7) << "the next message is routed again";
  DestroyWindow(window);
#endif
}

TEST(ClassRegistry, ClassNamesCompareAsUnsignedBytes) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abc", 0},      {"abc", "abd", -1},   {"ab", "abc", -1},   {"", "a", -1},
      {"Z", "a", -1},         {"a", "B", 1},        {"Case", "case", -1}, {"\x7F", "\x80", -1},
      {"\xE9", "z", 1},       {"\xFF", "\xFE", 1},  {"a\xC9", "a\x41", 1},
  };
  for (const auto& c : cases) {
    GWP_CLASS a = {}, b = {};
    a.className = c.a;
    b.className = c.b;
    int got = GWP_CompareClass(&a, &b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    got = GWP_CompareClass(&b, &a);
    EXPECT_EQ((got > 0) - (got < 0), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

TEST(ClassRegistry, EveryRegisteredNameIsFoundHighBytesToo) {
  // Distinct without regard to case too, as the platform's class names are.
  static const char* const names[] = {"gwp \xE9t\xE9", "gwp ete", "gwp \xC0", "gwp Zulu", "gwp alpha",
                                      "gwp \x7F"};
  static const WNDPROC answers[] = {Answer<10>, Answer<11>, Answer<12>, Answer<13>, Answer<14>, Answer<15>};
  for (int i = 0; i < 6; ++i) {
    WNDCLASSA description = Description(names[i]);
    ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, answers[i]), DefWindowProcA), 0) << names[i];
  }
  for (int i = 0; i < 6; ++i) {
    HWND window = MakeWindow(names[i]);
    ASSERT_NE(window, nullptr) << names[i];
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 10 + i) << names[i];
    GWP_CLASS* entry = GWP_FindClass(window);
    ASSERT_NE(entry, nullptr) << names[i];
    EXPECT_EQ(entry->className, names[i]);
    DestroyWindow(window);
  }
}

TEST_F(LogTest, TheRegistryKeepsNamesThatDifferOnlyInCaseApart) {
  WNDCLASSA upper = Description("GWP MIXED"), lower = Description("gwp mixed");
  ASSERT_NE(GWP_RegisterClass(&upper, MapOf(WM_USER, Answer<1>), DefWindowProcA), 0);
  testkit::BoxWatcher user;  // Windows refuses the second name: its class names ignore case
  MSGMAP* refused = MapOf(WM_USER, Answer<2>);
  EXPECT_EQ(GWP_RegisterClass(&lower, refused, DefWindowProcA), 0);
  MSGMAP_Delete(refused);  // the registry kept no reference to it
  HWND window = MakeWindow("GWP MIXED");
  GWP_CLASS* entry = GWP_FindClass(window);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->className, upper.lpszClassName);
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 1);
  DestroyWindow(window);
  // As keys the two names stay apart.
  GWP_CLASS upperKey = {}, lowerKey = {};
  upperKey.className = upper.lpszClassName;
  lowerKey.className = lower.lpszClassName;
  EXPECT_LT(GWP_CompareClass(&upperKey, &lowerKey), 0);
}

// Re-entry: a handler that registers classes and adds entries to its own
// map, so both arrays move, and sends a message that is routed meanwhile.
char grownNames[48][24];
MSGMAP* reentrantMap;

LRESULT CALLBACK Grow(HWND hwnd, UINT, WPARAM, LPARAM) {
  for (int i = 0; i < 48; ++i) {
    // Names on both sides of the others, so the sort moves every entry.
    snprintf(grownNames[i], sizeof grownNames[i], "%s %02d", i % 2 ? "~gwp grown" : "+gwp grown", i);
    WNDCLASSA description = Description(grownNames[i]);
    GWP_RegisterClass(&description, MapOf(WM_USER, Answer<40>), DefWindowProcA);
    MSGMAP_Add(WM_APP + i, Answer<50>, reentrantMap);
  }
  MSGMAP_Add(WM_USER + 2, Answer<60>, reentrantMap);
  return SendMessageA(hwnd, WM_USER + 2, 0, 0) + 1;
}

TEST(ClassRegistry, HandlersMayRegisterClassesAndAddEntriesWhileRouted) {
  reentrantMap = MapOf(WM_USER + 1, Grow);
  WNDCLASSA description = Description("gwp reentrant");
  ASSERT_NE(GWP_RegisterClass(&description, reentrantMap, Default), 0);
  HWND window = MakeWindow("gwp reentrant");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 61);
  EXPECT_EQ(SendMessageA(window, WM_APP + 47, 0, 0), 50);
  for (const char* name : {grownNames[0], grownNames[47]}) {
    HWND grown = MakeWindow(name);
    EXPECT_EQ(SendMessageA(grown, WM_USER, 0, 0), 40) << name;
    DestroyWindow(grown);
  }
  DestroyWindow(window);
}

// A window's map is kept from its first message to its last: once it is
// gone, its handle (which a later window may get) is never routed with it,
// also when its WM_NCDESTROY never came through (another procedure took it),
// since a window's first messages look its class up afresh.
LRESULT CALLBACK AllButTheLast(HWND h, UINT m, WPARAM w, LPARAM l) {
  return m == WM_NCDESTROY ? DefWindowProcA(h, m, w, l) : GWP_WndProc(h, m, w, l);
}

TEST_F(LogTest, AGoneWindowsHandleIsNeverRoutedWithItsMap) {
  struct Case {
    const char* className;
    WNDPROC proc;
    UINT first;  // what comes to the handle first once the window is gone
  };
  const Case cases[] = {{"gwp gone whole", GWP_WndProc, WM_USER},
                        {"gwp gone unseen", AllButTheLast, WM_NCCREATE},
                        {"gwp gone unseen 2", AllButTheLast, WM_GETMINMAXINFO}};
  testkit::BoxWatcher user;
  for (const Case& c : cases) {
    WNDCLASSA description = Description(c.className, c.proc);
    ASSERT_NE(GWP_RegisterClass(&description, MapOf(WM_USER, Answer<42>), Default), 0);
    HWND window = MakeWindow(c.className);
    ASSERT_EQ(SendMessageA(window, WM_USER, 0, 0), 42) << c.className;
    DestroyWindow(window);
    testkit::CaptureStdout([&] {
      EXPECT_EQ(GWP_WndProc(window, c.first, 0, 0), 3) << c.className;
      EXPECT_EQ(GWP_WndProc(window, WM_USER, 0, 0), 3) << c.className;
    });
  }
  EXPECT_EQ(user.Boxes().size(), 6u) << "each message of a gone window reports its class name unreadable";
}

// A Unicode class: its windows get characters in Unicode, its name is found
// as GetClassNameA reads it, and it is traced like any other.
std::vector<WPARAM> characters;
LRESULT CALLBACK OnChar(HWND, UINT, WPARAM wParam, LPARAM) {
  characters.push_back(wParam);
  return 0;
}

TEST_F(LogTest, AUnicodeClassGetsUnicodeCharactersAndIsFoundByItsName) {
  WNDCLASSW description = {};
  description.lpfnWndProc = GWP_WndProc;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = L"gwp unicode \x00E9t\x00E9";
  MSGMAP* map = MapOf(WM_CHAR, OnChar);
  ASSERT_NE(GWP_RegisterClassW(&description, map, DefWindowProcW), 0);
  HWND window = CreateWindowExW(0, description.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, description.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowUnicode(window));
  characters.clear();
  PostMessageW(window, WM_CHAR, 0x00E9, 0);
  PostMessageW(window, WM_CHAR, 0x4E2D, 0);
  for (int i = 0; i < 2; ++i) {
    MSG msg;
    ASSERT_GT(GetMessageW(&msg, window, 0, 0), 0);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(characters, (std::vector<WPARAM>{0x00E9, 0x4E2D}));

  // The title, in Unicode both ways and not cut short.
  const wchar_t title[] = L"\x4E2D\x6587 title";
  SetWindowTextW(window, title);
  wchar_t back[32] = L"";
  EXPECT_EQ(GetWindowTextW(window, back, 32), 8);
  EXPECT_EQ(std::wstring(back), std::wstring(title));

  char ansi[256];
  ASSERT_GT(GetClassNameA(window, ansi, sizeof ansi), 0);
  ASSERT_NE(GWP_FindClass(window), nullptr);
  EXPECT_STREQ(GWP_FindClass(window)->className, ansi) << "kept as GetClassNameA reads it";
  EXPECT_EQ(GWP_FindClass(window)->msgmap, map);

  GWP_TraceMessages(1);
  sandbox.EnableLog();
  SendMessageW(window, WM_USER, 0, 0);
  GWP_TraceMessages(0);
  EXPECT_NE(sandbox.Log().find(" \"" + std::string(ansi) + "\" WM_USER "), std::string::npos) << sandbox.Log();
  DestroyWindow(window);
}

// A default procedure of the other kind is refused before anything
// changes, with a report: it would garble the window's text.
TEST_F(LogTest, ADefaultProcedureOfTheOtherKindIsRefused) {
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  WNDCLASSA ansi = Description("gwp wrong kind");
  // The registry refers to no refused map: they are the test's to release.
  MSGMAP* refusedMaps[2] = {MapOf(WM_USER, Answer<1>), nullptr};
  EXPECT_EQ(GWP_RegisterClass(&ansi, refusedMaps[0], DefWindowProcW), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  WNDCLASSW wide = {};
  wide.lpfnWndProc = GWP_WndProc;
  wide.hInstance = GetModuleHandleA(nullptr);
  wide.lpszClassName = L"gwp wrong kind W";
  refusedMaps[1] = MapOf(WM_USER, Answer<1>);
  EXPECT_EQ(GWP_RegisterClassW(&wide, refusedMaps[1], DefWindowProcA), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  for (MSGMAP* map : refusedMaps) MSGMAP_Delete(map);
  const std::string refused = "\nsrc\\gwp.cpp:@: GWP_RegisterClass failed (87): " + SystemText(87);
  const std::string refusedW = "\nsrc\\gwpwide.cpp:@: GWP_RegisterClassW failed (87): " + SystemText(87);
  // The map->count records of the two maps, then the two reports.
  const std::string maps = "\r\n(\"src\\xmalloc.cpp\" @ xrealloc @)\r\n(\"src\\msgmap.cpp\" @ map->count 1)";
  EXPECT_TRUE(Matches(sandbox.Log(), maps + InFile(refused) + maps + InFile(refusedW)));
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_TRUE(Matches(user.Boxes()[0].text, refused));
  EXPECT_TRUE(Matches(user.Boxes()[1].text, refusedW));
  EXPECT_NE(RegisterClassA(&ansi), 0) << "the class was never registered";
}

}  // namespace
