// The reader's names table against the toolchain's <windows.h>: every
// window message below WM_USER that the header names is known by each of
// its names, with the header's number; every WM_ name of the table is the
// header's, with its number. Built for Windows only.
#include <windows.h>

#include "msgtable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct Row {
  unsigned long long value;
  const char* name;
};

#define ROW(name) {(unsigned long long)(name), #name},
const Row kHeader[] = {
#include "header_names.inc"
};

TEST(Names, TheTableAgreesWithTheWindowsHeader) {
  std::map<std::string, unsigned long long> header;
  for (const Row& row : kHeader) header[row.name] = row.value;
  size_t messages = 0;
  for (const Row& row : kHeader) {
    if (row.value >= 0x400 && row.value != 0x8000) continue;  // private ranges: WM_USER+n
    ++messages;
    EXPECT_EQ(row.value, TL_UserMessage(row.name)) << row.name;
    // Shown by one of the header's names for its number.
    char buffer[24];
    std::string shown(TL_ShowName((uint32_t)row.value, buffer));
    auto found = header.find(shown);
    EXPECT_TRUE(found != header.end() && found->second == row.value) << row.name << " shown as " << shown;
  }
  EXPECT_GT(messages, 200u);
  size_t n;
  const TL_NAME* names = TL_Names(&n);
  for (size_t i = 0; i < n; ++i) {
    std::string name = names[i].name;
    if (name.compare(0, 3, "WM_") != 0) continue;
    auto found = header.find(name);
    ASSERT_NE(header.end(), found) << name << " is no name of the header";
    EXPECT_EQ(found->second, names[i].msg) << name;
  }
}

}  // namespace
