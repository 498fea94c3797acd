// Window classes: registration, class names, the built-in label class.
#include "recorder.h"

#include <testkit.h>

#include <string.h>

namespace {

using platformtest::RecorderTest;

// Checks what a window class keeps from its registration and how its name is compared, copied and
// reported. The tests register classes with this procedure, which leaves everything to
// DefWindowProcA, or use the fixture's class or the built-in STATIC. No test here unregisters a
// class, so each one that registers needs names of its own. Failures are read from GetLastError
// after it was set to 0, and where Windows and Wine give different codes the expected one depends
// on the target.
LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Gives the class atom, or 0 when the registration is refused, with the reason left in
// GetLastError.
ATOM Register(const char* name) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = name;
  return RegisterClassA(&wc);
}

TEST(Classes, RegistrationGivesDistinctAtomsAndRefusesATakenName) {
  ATOM first = Register("Classes.Atoms.One");
  ATOM second = Register("Classes.Atoms.Two");
  EXPECT_NE(0, first);
  EXPECT_NE(0, second);
  EXPECT_NE(first, second);
  for (const char* taken : {"Classes.Atoms.One", "CLASSES.ATOMS.ONE", "classes.atoms.two"}) {
    SetLastError(0);
    EXPECT_EQ(0, Register(taken)) << taken;
    EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError()) << taken;
  }
}

TEST(Classes, NamesFoldCaseInTheAnsiCodePage) {
  // e and E with acute accent, y and Y with diaeresis are one letter each;
  // sharp s has no capital, so it is not "SS".
  ASSERT_NE(0, Register("Classes.\xE9t\xE9.\xFF"));
  SetLastError(0);
  // The small letter E9 lies 0x20 above its capital C9, but FF has its capital at 9F. Taking 0x20
  // from FF would give DF, the sharp s, so folding needs the code page's own pairs.
  EXPECT_EQ(0, Register("CLASSES.\xC9T\xC9.\x9F"));
  EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError());
  ASSERT_NE(0, Register("Classes.\xDF"));
  EXPECT_NE(0, Register("Classes.SS"));
  EXPECT_NE(0, Register("Classes.\xD7"));  // the multiplication sign is no letter
  // F7 lies 0x20 above D7, just as a small letter lies above its capital; folding by that distance
  // alone would refuse it as a taken name.
  EXPECT_NE(0, Register("Classes.\xF7"));
}

TEST(Classes, RegistrationCopiesTheDescription) {
  char name[] = "Classes.Copy";
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = name;
  ASSERT_NE(0, RegisterClassA(&wc));
  // Had the registration kept a pointer to wc, the window created below would have no procedure.
  wc.lpfnWndProc = nullptr;
  // Overwrites the 7 letters before the dot, so the buffer reads "Xlasses.Copy" while the class
  // must still be found and reported under its first name.
  memcpy(name, "Xlasses", 7);  // the caller's buffer changes after the call
  HWND hwnd = CreateWindowExA(0, "Classes.Copy", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hwnd);
  char got[64];
  EXPECT_EQ(12, GetClassNameA(hwnd, got, sizeof got));
  EXPECT_STREQ("Classes.Copy", got);
  DestroyWindow(hwnd);
}

TEST(Classes, NullDescriptionFails) {
  HOST_ONLY();  // the real platform reads through the pointer
  SetLastError(0);
  EXPECT_EQ(0, RegisterClassA(nullptr));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  // Has a procedure but a null class name, which is refused with the same code as a null
  // description.
  WNDCLASSA unnamed = {};
  unnamed.lpfnWndProc = Plain;
  SetLastError(0);
  EXPECT_EQ(0, RegisterClassA(&unnamed));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

class ClassNames : public RecorderTest {};

TEST_F(ClassNames, IsCopiedAsRegisteredWhateverTheCaseItWasCreatedWith) {
  std::string lower = ClassName();
  // The cast keeps bytes above 0x7F from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : lower) c = (char)tolower((unsigned char)c);
  HWND hwnd = CreateWindowExA(0, lower.c_str(), "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hwnd);
  char got[256];
  EXPECT_EQ((int)strlen(ClassName()), GetClassNameA(hwnd, got, sizeof got));
  EXPECT_STREQ(ClassName(), got);
  DestroyWindow(hwnd);
}

// The count passed in includes the terminating null: 5 gives 4 characters, 1 gives an empty
// string, and the whole name needs its length plus one.
TEST_F(ClassNames, IsTruncatedToTheBufferLessOne) {
  HWND hwnd = CreateTop();
  std::string name = ClassName();
  struct Case {
    int maxCount;
    int length;
  };
  for (Case c : {Case{5, 4}, Case{2, 1}, Case{1, 0}, Case{(int)name.size() + 1, (int)name.size()},
                 Case{(int)name.size(), (int)name.size() - 1}}) {
    char got[256];
    // Filled with 'x' so that the null which ends the string can only have been written by the
    // call.
    memset(got, 'x', sizeof got);
    EXPECT_EQ(c.length, GetClassNameA(hwnd, got, c.maxCount)) << c.maxCount;
    EXPECT_EQ(name.substr(0, c.length), std::string(got)) << c.maxCount;
  }
  char untouched[4] = "zz";
  // With a count of 0 there is no room even for the null, so the buffer stays as it was.
  EXPECT_EQ(0, GetClassNameA(hwnd, untouched, 0));
  EXPECT_STREQ("zz", untouched);
}

TEST_F(ClassNames, OfAHandleThatNamesNoWindowIsZeroWithAnError) {
  HWND stale = CreateTop();
  DestroyWindow(stale);
  // One handle named a window that has been destroyed, the other is an arbitrary number.
  for (HWND bad : {stale, (HWND)0x1234}) {
    char got[256] = "";
    SetLastError(0);
    EXPECT_EQ(0, GetClassNameA(bad, got, sizeof got));
    // Windows says ERROR_INVALID_WINDOW_HANDLE; Wine says ERROR_INVALID_PARAMETER.
    // The host keeps Windows' code, where Wine departs from it: the code
    // stands in the programs' failure reports, which users read on Windows.
    DWORD expected = testkit::OnHost() ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER;
    EXPECT_EQ(expected, GetLastError());
  }
  SetLastError(0);
  char got[256] = "";
  // For a null handle the same code is expected on both targets, unlike for the handles above.
  EXPECT_EQ(0, GetClassNameA(nullptr, got, sizeof got));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

class Static : public RecorderTest {};

TEST_F(Static, IsBuiltInUnderAnyCaseAndNamedStatic) {
  HWND parent = CreateTop();
  for (const char* spelling : {"STATIC", "static", "Static"}) {
    HWND label = CreateWindowExA(0, spelling, "time goes here", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40,
                                 parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, label) << spelling;
    char got[32];
    // The name comes back as "Static" however the creating call spelled it.
    EXPECT_EQ(6, GetClassNameA(label, got, sizeof got));
    EXPECT_STREQ("Static", got);
    EXPECT_EQ(parent, GetParent(label));
  }
}

TEST_F(Static, TextIsSetAndReadBack) {
  HWND parent = CreateTop();
  HWND label = CreateWindowExA(0, "STATIC", "count", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, parent,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, label);
  char got[100];
  EXPECT_EQ(5, GetWindowTextA(label, got, sizeof got));
  EXPECT_STREQ("count", got);
  EXPECT_TRUE(SetWindowTextA(label, "2024 March 05 T 09:04:03 UTC"));
  EXPECT_EQ(28, GetWindowTextA(label, got, sizeof got));
  EXPECT_STREQ("2024 March 05 T 09:04:03 UTC", got);
  // A buffer of 4 takes 3 characters and the null; the return value counts what was copied, not
  // the 28 of the whole text.
  EXPECT_EQ(3, GetWindowTextA(label, got, 4));
  EXPECT_STREQ("202", got);
  // A null text is accepted and leaves the label empty.
  EXPECT_TRUE(SetWindowTextA(label, nullptr));
  EXPECT_EQ(0, GetWindowTextA(label, got, sizeof got));
  EXPECT_STREQ("", got);
}

// Its drawing is all its WM_PAINT's: asked to erase, it answers that it did.
TEST_F(Static, ErasingIsLeftToItsPainting) {
  HWND parent = CreateTop();
  HWND label = CreateWindowExA(0, "STATIC", "count", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, parent, nullptr,
                               nullptr, nullptr);
  HDC hdc = GetDC(label);
  // The 1 says that the background needs no more erasing; DefWindowProcA answers 0 for a class
  // without a background brush.
  EXPECT_EQ(1, SendMessageA(label, WM_ERASEBKGND, (WPARAM)hdc, 0));
  ReleaseDC(label, hdc);
}

TEST(Classes, UnknownClassCreatesNothing) {
  SetLastError(0);
  EXPECT_EQ(nullptr, CreateWindowExA(0, "Classes.NoSuchClass", "t", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                     nullptr, nullptr, nullptr, nullptr));
  // Windows says ERROR_CANNOT_FIND_WND_CLASS; Wine ERROR_CLASS_DOES_NOT_EXIST.
  // The host keeps Windows' code, as for GetClassNameA above.
  DWORD expected = testkit::OnHost() ? ERROR_CANNOT_FIND_WND_CLASS : ERROR_CLASS_DOES_NOT_EXIST;
  EXPECT_EQ(expected, GetLastError());
}

}  // namespace
