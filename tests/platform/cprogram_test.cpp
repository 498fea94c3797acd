// A program written in C against the generic names, on both targets: the
// host's headers are C as well as C++ and map the names as the toolchain's.
#include "cprogram.h"
#include "recorder.h"
#include "userinput.h"

#include <tchar.h>

#include <type_traits>

namespace {

using platformtest::RecorderTest;

TEST(GenericNames, AreTheAForms) {
  EXPECT_TRUE((std::is_same<TCHAR, CHAR>::value));
  EXPECT_TRUE((std::is_same<LPTSTR, LPSTR>::value));
  EXPECT_TRUE((std::is_same<LPCTSTR, LPCSTR>::value));
  EXPECT_TRUE((std::is_same<WNDCLASS, WNDCLASSA>::value));
  EXPECT_TRUE((std::is_same<WNDCLASSEX, WNDCLASSEXA>::value));
  EXPECT_TRUE((std::is_same<CREATESTRUCT, CREATESTRUCTA>::value));
  EXPECT_TRUE((std::is_same<_TCHAR, char>::value));
  EXPECT_TRUE((std::is_same<_TUCHAR, unsigned char>::value));
  EXPECT_STREQ("text", TEXT("text"));
  EXPECT_STREQ("text", _T("text"));
  EXPECT_EQ(4u, _tcslen(_T("text")));
}

// The user closes the window once what was typed and clicked has been
// handled: a timer comes after input.
void CALLBACK Close(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageA(FindWindowA("CProgram.Main", nullptr), WM_CLOSE, 0, 0);
}

class CProgram : public RecorderTest {
 protected:
  void TearDown() override {
    platformtest::ReleaseInput();
    RecorderTest::TearDown();
  }
};

// Typed at, clicked and closed as a user would, the program ends its loop
// with its exit code.
TEST_F(CProgram, RunsAsWrittenInC) {
  CPROGRAM program = {};
  HWND hwnd = CProgram_Open(&program, 100, 100, 400, 300);
  ASSERT_NE(nullptr, hwnd);
  EXPECT_EQ((LONG)0, program.childRect.left);
  EXPECT_EQ((LONG)392, program.childRect.right);
  EXPECT_EQ((LONG)136, program.childRect.bottom);
  EXPECT_EQ((LONG)136, program.labelRect.top);
  EXPECT_EQ((LONG)273, program.labelRect.bottom);
  EXPECT_EQ(hwnd, GetFocus());
  platformtest::KeyDown(VK_SHIFT);
  platformtest::Type('H');
  platformtest::KeyUp(VK_SHIFT);
  platformtest::Type('I');
  platformtest::MoveMouse(150, 350);  // over the label
  platformtest::Button(VK_LBUTTON, true);
  platformtest::Button(VK_LBUTTON, false);
  SetTimer(nullptr, 0, 50, Close);
  EXPECT_EQ(3, CProgram_Loop());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(3, program.keys) << "Shift, H and I";
  EXPECT_EQ(1, program.clicks) << "the label lets the click through to its parent";
  EXPECT_STREQ("Hi", program.typed);
  EXPECT_GT(program.labelMessages, 0);
}

}  // namespace
