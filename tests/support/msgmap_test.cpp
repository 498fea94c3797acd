// Message maps and GWP_Dispatch on their own: entries in order of addition,
// the first one for a message wins, and what reaches the log.
#include "msgmap.h"

#include <string>
#include <vector>

#include "gwp.h"
#include "logcheck.h"
#include "testkit.h"

namespace {

using logcheck::Matches;
using testkit::LogTest;

// One call of a stub procedure: `by` names the stub, the rest are its arguments. Equality takes in
// all five fields, so comparing `calls` with a literal vector checks the number, the order and the
// arguments of the calls at once.
struct Call {
  std::string by;
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Call& o) const {
    return by == o.by && hwnd == o.hwnd && msg == o.msg && wParam == o.wParam && lParam == o.lParam;
  }
};
// Shared by the three stubs below, which only append. A test that inspects it has to clear it
// first, or it sees the calls of earlier tests too.
std::vector<Call> calls;

LRESULT CALLBACK First(HWND h, UINT m, WPARAM w, LPARAM l) {
  calls.push_back({"First", h, m, w, l});
  // Negative on purpose: passed through an unsigned 32-bit type on a 64-bit build, it would come
  // back as 4294967289.
  return -7;
}
LRESULT CALLBACK Second(HWND h, UINT m, WPARAM w, LPARAM l) {
  calls.push_back({"Second", h, m, w, l});
  return 2;
}
LRESULT CALLBACK Default(HWND h, UINT m, WPARAM w, LPARAM l) {
  calls.push_back({"Default", h, m, w, l});
  return (LRESULT)0x7FFFFFF0;
}

const HWND kWindow = (HWND)(UINT_PTR)0x1234;  // GWP_Dispatch only passes it on

TEST_F(LogTest, ANewMapIsEmptyAndEachAdditionGrowsItByOneEntry) {
  sandbox.EnableLog();
  MSGMAP* map = MSGMAP_New();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->count, 0u);
  EXPECT_EQ(map->entries, nullptr);
  EXPECT_EQ(sandbox.Log(), "");

  MSGMAP_Add(WM_USER, First, map);
  MSGMAP_Add(WM_SIZE, Second, map);
  MSGMAP_Add(WM_USER, Second, map);  // appended all the same, never found
  ASSERT_EQ(map->count, 3u);
  const MSGMAP_ENTRY expected[] = {{WM_USER, First, 0}, {WM_SIZE, Second, 0}, {WM_USER, Second, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map->entries[i].msg, expected[i].msg) << i;
    EXPECT_EQ(map->entries[i].handler, expected[i].handler) << i;
    EXPECT_EQ(map->entries[i].hits, 0u) << i;
  }

  // Each addition reallocates the array to exactly the new count and then logs that count, so
  // three additions give sizes of 1, 2 and 3 entries, each followed by its own count record.
  std::string records;
  for (int count = 1; count <= 3; ++count)
    records += "\r\n(\"src\\xmalloc.cpp\" @ xrealloc " + std::to_string(count * sizeof(MSGMAP_ENTRY)) +
               ")\r\n(\"src\\msgmap.cpp\" @ map->count " + std::to_string(count) + ")";
  EXPECT_TRUE(Matches(sandbox.Log(), records));
  EXPECT_EQ(MSGMAP_Delete(map), 0);
}

TEST_F(LogTest, TheFirstEntryForAMessageAnswersAndCountsTheHits) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_USER, First, map);
  MSGMAP_Add(WM_SIZE, Second, map);
  MSGMAP_Add(WM_USER, Second, map);
  // Turned on only after the additions, which write records of their own; whatever is in the log
  // at the end comes from the lookups.
  sandbox.EnableLog();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MSGMAP_Find(WM_USER, map), First);
  EXPECT_EQ(MSGMAP_Find(WM_SIZE, map), Second);
  EXPECT_EQ(MSGMAP_Find(WM_PAINT, map), nullptr);
  EXPECT_EQ(GWP_Dispatch(kWindow, WM_USER, 1, 2, map, Default), -7);
  // Three direct lookups and the one inside GWP_Dispatch make 4. The later WM_USER entry stays at
  // 0, because the search stops at the first match.
  EXPECT_EQ(map->entries[0].hits, 4u);
  EXPECT_EQ(map->entries[1].hits, 1u);
  EXPECT_EQ(map->entries[2].hits, 0u);
  EXPECT_EQ(sandbox.Log(), "") << "a message the map lacks writes no record";
  MSGMAP_Delete(map);
}

TEST_F(LogTest, ANullOrEmptyMapFindsNothingAndSaysSoFromItsOwnLine) {
  MSGMAP* empty = MSGMAP_New();
  EXPECT_EQ(MSGMAP_Find(WM_USER, nullptr), nullptr);
  EXPECT_EQ(MSGMAP_Find(WM_USER, empty), nullptr);
  EXPECT_FALSE(sandbox.LogExists());

  sandbox.EnableLog();
  EXPECT_EQ(MSGMAP_Find(WM_USER, nullptr), nullptr);
  EXPECT_EQ(MSGMAP_Find(WM_USER, empty), nullptr);
  std::vector<int> lines;
  EXPECT_TRUE(Matches(sandbox.Log(),
                      "\r\n(\"src\\msgmap.cpp\" @ MSGMAP_Find)\r\n(\"src\\msgmap.cpp\" @ MSGMAP_Find)", &lines));
  ASSERT_EQ(lines.size(), 2u);
  // The null map and the empty map are reported by two different statements, so the line number
  // tells which it was.
  EXPECT_NE(lines[0], lines[1]);
  MSGMAP_Delete(empty);
}

TEST_F(LogTest, DispatchHandsTheFourValuesOnAndTheResultBack) {
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_USER, First, map);
  MSGMAP* empty = MSGMAP_New();
  // Every bit set here and a negative value next: a cut to 32 bits or a lost sign on the way would
  // show in the recorded call.
  const WPARAM wide = ~(WPARAM)0;
  const LPARAM negative = -5;
  struct {
    const char* what;
    UINT msg;
    MSGMAP* map;
    LRESULT result;
    const char* by;
    const char* log;
  } cases[] = {
      {"mapped", WM_USER, map, -7, "First", ""},
      {"not in the map", WM_USER + 1, map, 0x7FFFFFF0, "Default", ""},
      {"empty map", WM_USER, empty, 0x7FFFFFF0, "Default", "\r\n(\"src\\msgmap.cpp\" @ MSGMAP_Find)"},
      {"no map", WM_USER, nullptr, 0x7FFFFFF0, "Default", "\r\n(\"src\\msgmap.cpp\" @ MSGMAP_Find)"},
  };
  for (const auto& c : cases) {
    // Empties the log and, by creating the file, also turns it on for the first case.
    sandbox.WriteLog("");
    calls.clear();
    EXPECT_EQ(GWP_Dispatch(kWindow, c.msg, wide, negative, c.map, Default), c.result) << c.what;
    // A vector of exactly one call: a mapped message must not reach Default as well, and an
    // unmapped one must reach it once.
    EXPECT_EQ(calls, (std::vector<Call>{{c.by, kWindow, c.msg, wide, negative}})) << c.what;
    EXPECT_TRUE(Matches(sandbox.Log(), c.log)) << c.what;
  }
  MSGMAP_Delete(map);
  MSGMAP_Delete(empty);
}

TEST_F(LogTest, NoMapAndNoProcedureChangeNothing) {
  sandbox.EnableLog();
  // Adding to a null map does nothing and writes no record.
  MSGMAP_Add(WM_USER, First, nullptr);
  EXPECT_EQ(sandbox.Log(), "");
  MSGMAP* map = MSGMAP_New();
  MSGMAP_Add(WM_USER, First, map);
  calls.clear();
  // WM_SIZE is not in the map and there is no default procedure, so nobody is called and the
  // result is 0.
  EXPECT_EQ(GWP_Dispatch(kWindow, WM_SIZE, 0, 0, map, nullptr), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(MSGMAP_Delete(nullptr), 0);
  EXPECT_EQ(MSGMAP_Delete(map), 0);
}

}  // namespace
