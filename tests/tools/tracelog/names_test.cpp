// The reader's names of window messages: the log's names read back to their
// numbers, every number shown by the name a Win32 programmer uses, and
// messages as users type them.
#include "msgnames.h"
#include "msgtable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whatever the library writes for a number, the reader reads as that number.
TEST(Names, EveryNameTheLogWritesReadsBackToItsNumber) {
  for (uint32_t msg = 0; msg <= 0x10000; ++msg) {
    const char* name = LOG_MessageName(msg);
    char fallback[20];
    snprintf(fallback, sizeof fallback, "#x%04X", msg);
    ASSERT_EQ(msg, TL_LogMessage(name ? name : fallback)) << (name ? name : fallback);
  }
  EXPECT_EQ(TL_NO_MESSAGE, TL_LogMessage("#x00ff"));  // the log writes upper case
  EXPECT_EQ(TL_NO_MESSAGE, TL_LogMessage("WM_BOGUS"));
}

TEST(Names, ShownAsAProgrammerNamesThem) {
  const struct {
    uint32_t msg;
    const char* name;
  } kCases[] = {
      {0x0000, "WM_NULL"}, {0x001A, "WM_SETTINGCHANGE"}, {0x0100, "WM_KEYDOWN"}, {0x0108, "#x0108"},
      {0x0109, "WM_UNICHAR"}, {0x0200, "WM_MOUSEMOVE"}, {0x020A, "WM_MOUSEWHEEL"}, {0x020B, "WM_XBUTTONDOWN"},
      {0x020E, "WM_MOUSEHWHEEL"}, {0x00FF, "WM_INPUT"}, {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"},
      {0x0129, "WM_QUERYUISTATE"}, {0x031A, "WM_THEMECHANGED"}, {0x02E0, "WM_DPICHANGED"}, {0x0319, "WM_APPCOMMAND"},
      {0x00AB, "WM_NCXBUTTONDOWN"}, {0x02B1, "WM_WTSSESSION_CHANGE"}, {0x01E1, "MN_GETHMENU"}, {0x0004, "#x0004"},
      {0x0400, "WM_USER"}, {0x0401, "WM_USER+1"}, {0x7FFF, "WM_USER+31743"}, {0x8000, "WM_APP"},
      {0x8001, "WM_APP+1"}, {0xBFFF, "WM_APP+16383"}, {0xC000, "registered:0xC000"},
      {0xFFFF, "registered:0xFFFF"}, {0x10000, "#x10000"}, {0xFFFFFFFF, "#xFFFFFFFF"},
  };
  for (const auto& c : kCases) {
    char buffer[24];
    EXPECT_EQ(c.name, std::string(TL_ShowName(c.msg, buffer))) << std::hex << c.msg;
  }
}

TEST(Names, MessagesAsUsersTypeThem) {
  const struct {
    const char* text;
    uint32_t msg;
  } kCases[] = {
      {"WM_SIZE", 5}, {"wm_size", 5}, {"Wm_Size", 5}, {"5", 5}, {"0x0005", 5}, {"0X5", 5}, {"#x0005", 5},
      {"WM_KEYFIRST", 0x0100}, {"wm_keydown", 0x0100}, {"WM_WININICHANGE", 0x001A}, {"WM_SETTINGCHANGE", 0x001A},
      {"WM_MOUSEWHEEL", 0x020A}, {"WM_USER+5", 0x0405}, {"wm_app+0x10", 0x8010}, {"registered:0xC0F3", 0xC0F3},
      {"4294967295", 0xFFFFFFFF}, {"WM_PAINTT", TL_NO_MESSAGE}, {"", TL_NO_MESSAGE}, {"0x", TL_NO_MESSAGE},
      {"4294967296", TL_NO_MESSAGE}, {"WM_USER+31744", TL_NO_MESSAGE}, {"WM_SIZE+1", TL_NO_MESSAGE},
      {"registered:0x10", TL_NO_MESSAGE}, {"-1", TL_NO_MESSAGE},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.msg, TL_UserMessage(c.text)) << c.text;
}

TEST(Names, TheClosestNamesOfAMistypedOne) {
  EXPECT_EQ((std::vector<std::string>{"WM_PAINT", "WM_PRINT", "WM_NCPAINT"}), TL_ClosestNames("wm_paintt", 3));
  EXPECT_EQ("WM_MOUSEWHEEL", TL_ClosestNames("MOUSEWHEEL", 1)[0]);
}

// Each name once; a number's first row is the name it is shown by.
TEST(Names, EachNameOnceAndTheTableInOrder) {
  size_t n;
  const TL_NAME* names = TL_Names(&n);
  for (size_t i = 0; i < n; ++i) {
    if (i) {
      EXPECT_LE(names[i - 1].msg, names[i].msg) << names[i].name;
    }
    for (size_t j = 0; j < i; ++j) EXPECT_STRNE(names[i].name, names[j].name);
    EXPECT_EQ(names[i].msg, TL_UserMessage(names[i].name)) << names[i].name;
  }
}

}  // namespace
