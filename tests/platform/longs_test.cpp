// What Get/SetWindowLong(Ptr)A read and write, with Wine's results and
// errors, and subclassing through them: a STATIC's procedure replaced and
// called on with CallWindowProcA.
#include "recorder.h"

#include <string>
#include <vector>

namespace {

using platformtest::Message;
using platformtest::RecorderTest;

using Table = std::vector<std::string>;

// True where a pointer is 8 bytes wide. The expected results below branch on it wherever the
// pointer form and the 32-bit form reach a different number of bytes.
const bool k64 = sizeof(void*) == 8;

// Records nothing, so the messages of windows of this class stay out of Trace(), and its address
// is a known value to compare with GWLP_WNDPROC.
LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Longs : public RecorderTest {
 protected:
  // A class with 8 extra bytes a window, and a window of it with a child.
  void SetUp() override {
    RecorderTest::SetUp();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Plain;
    // Room for one 64-bit pointer at offset 0, or for two LONGs at 0 and 4. A 4-byte read at 5
    // would end at byte 9, past the 8, and so has to fail.
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    // The string has to outlive both calls below, because the class structure points into its
    // buffer. The suffix keeps this class apart from ClassName(), which the child uses.
    std::string name = std::string(ClassName()) + ".extra";
    wc.lpszClassName = name.c_str();
    ASSERT_NE(0, RegisterClassA(&wc));
    // Made without WS_VISIBLE and never shown, so its children count as hidden too, even with
    // WS_VISIBLE in their own style.
    top = CreateWindowExA(WS_EX_APPWINDOW, name.c_str(), "top", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, top);
    // For a child the menu argument is its identifier, here 7. The instance is null on purpose of
    // the comparison: the tests expect to read back 0 for it.
    child = CreateWindowExA(0, ClassName(), "c", WS_CHILD | WS_VISIBLE, 10, 10, 200, 40, top, (HMENU)7, nullptr,
                            nullptr);
    ASSERT_NE(nullptr, child);
    Label(child, "c");
  }
  void TearDown() override {
    // The window was created directly and not through CreateTop, so the fixture destroys it here.
    // Its children go with it.
    DestroyWindow(top);
    RecorderTest::TearDown();
  }
  HWND top = nullptr, child = nullptr;
};

// A result and the last error after it (0xDEAD: left as it was).
struct Result {
  // Wide enough for a LONG and a LONG_PTR in either build. Both are sign-extended into it, so
  // expected values have to go through the same signed types.
  long long value;
  DWORD error;
  bool operator==(const Result& o) const { return value == o.value && error == o.error; }
};
// Found by the test framework when a comparison fails. The value is in hex because most cases hold
// styles or addresses; the error is in decimal.
void PrintTo(const Result& a, std::ostream* out) { *out << std::hex << a.value << std::dec << " error " << a.error; }

template <typename F>
Result Ask(F call) {
  // Zero is both a valid value and the failure result, so the error is planted first: 0 with
  // 0xDEAD is a real zero, 0 with another error is a failure.
  SetLastError(0xDEAD);
  long long value = (long long)call();
  return Result{value, GetLastError()};
}

TEST_F(Longs, ReadWhatTheWindowWasMadeWith) {
  const DWORD kBad = ERROR_INVALID_INDEX;
  const DWORD kKept = 0xDEAD;
  struct Case {
    const char* what;
    Result got, expected;
  };
  // The calls run while the table is being built, before anything is compared. None of them writes
  // to a window, and Ask plants the error anew for each, so the rows do not depend on one another.
  const Case cases[] = {
      {"procedure", Ask([&] { return GetWindowLongPtrA(top, GWLP_WNDPROC); }), {(long long)(LONG_PTR)Plain, kKept}},
      {"instance", Ask([&] { return GetWindowLongPtrA(top, GWLP_HINSTANCE); }),
       {(long long)(LONG_PTR)GetModuleHandleA(nullptr), kKept}},
      {"a child's instance, as given", Ask([&] { return GetWindowLongPtrA(child, GWLP_HINSTANCE); }), {0, kKept}},
      {"a top-level window has no parent", Ask([&] { return GetWindowLongPtrA(top, GWLP_HWNDPARENT); }), {0, kKept}},
      {"a child's parent", Ask([&] { return GetWindowLongPtrA(child, GWLP_HWNDPARENT); }),
       {(long long)(LONG_PTR)top, kKept}},
      {"user data starts at 0", Ask([&] { return GetWindowLongPtrA(top, GWLP_USERDATA); }), {0, kKept}},
      {"a child's identifier", Ask([&] { return GetWindowLongPtrA(child, GWLP_ID); }), {7, kKept}},
      {"a top-level window's style, siblings clipped", Ask([&] { return GetWindowLongA(top, GWL_STYLE); }),
       {(LONG)(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS), kKept}},
      {"a child's style as given", Ask([&] { return GetWindowLongA(child, GWL_STYLE); }),
       {(LONG)(WS_CHILD | WS_VISIBLE), kKept}},
      {"a framed window's edge", Ask([&] { return GetWindowLongA(top, GWL_EXSTYLE); }),
       {WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, kKept}},
      {"a child's extended style", Ask([&] { return GetWindowLongA(child, GWL_EXSTYLE); }), {0, kKept}},
      {"the extra bytes start at 0", Ask([&] { return GetWindowLongPtrA(top, 0); }), {0, kKept}},
      {"a long at the last place", Ask([&] { return GetWindowLongA(top, 4); }), {0, kKept}},
      {"a long past the end", Ask([&] { return GetWindowLongA(top, 5); }), {0, kBad}},
      {"a pointer past the end", Ask([&] { return GetWindowLongPtrA(top, 8); }), {0, kBad}},
      {"a pointer at 4: past the end in 64-bit", Ask([&] { return GetWindowLongPtrA(top, 4); }),
       {0, k64 ? kBad : kKept}},
      {"a class without extra bytes", Ask([&] { return GetWindowLongPtrA(child, 0); }), {0, kBad}},
      {"an index that is none", Ask([&] { return GetWindowLongPtrA(top, -1); }), {0, kBad}},
      {"a pointer through the 32-bit form: 64-bit refuses it", Ask([&] { return GetWindowLongA(top, GWLP_WNDPROC); }),
       {k64 ? 0 : (long long)(LONG_PTR)Plain, k64 ? kBad : kKept}},
      {"no window", Ask([&] { return GetWindowLongPtrA(nullptr, GWLP_USERDATA); }), {0, ERROR_INVALID_WINDOW_HANDLE}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.what;
}

TEST_F(Longs, WriteReturnsTheOldValue) {
  EXPECT_EQ(0, SetWindowLongPtrA(top, GWLP_USERDATA, 0x12345678));
  EXPECT_EQ(0x12345678, SetWindowLongPtrA(top, GWLP_USERDATA, 0x99));
  // The 32-bit form is accepted for user data even in 64-bit, unlike for the procedure. The read
  // below gives exactly 0x77, so nothing of an older value is left in the upper half.
  EXPECT_EQ(0x99, SetWindowLongA(top, GWLP_USERDATA, 0x77));
  EXPECT_EQ(0x77, GetWindowLongPtrA(top, GWLP_USERDATA));

  EXPECT_EQ(0, SetWindowLongPtrA(top, 0, 0xABC));
  EXPECT_EQ(0, SetWindowLongA(top, 4, 0x55));  // overlaps the pointer's high half in 64-bit
  // Bytes 0 to 3 hold 0xABC and bytes 4 to 7 hold 0x55, which a little-endian 8-byte read joins to
  // 0x55 * 2^32 + 0xABC. A 4-byte pointer read stops before the second LONG.
  EXPECT_EQ(k64 ? 0x5500000ABCLL : 0xABC, (long long)GetWindowLongPtrA(top, 0));
  EXPECT_EQ(0xABC, GetWindowLongA(top, 0));
  SetLastError(0xDEAD);
  EXPECT_EQ(0, SetWindowLongPtrA(top, 8, 1));
  EXPECT_EQ((DWORD)ERROR_INVALID_INDEX, GetLastError());

  // Returns the identifier given at creation; the lookup below then finds the child under 9, so
  // the write changes what GetDlgItem searches by.
  EXPECT_EQ(7, SetWindowLongPtrA(child, GWLP_ID, 9));
  EXPECT_EQ(child, GetDlgItem(top, 9));
  EXPECT_EQ(0, SetWindowLongPtrA(child, GWLP_HINSTANCE, 0x5678));
  EXPECT_EQ(0x5678, GetWindowLongPtrA(child, GWLP_HINSTANCE));

  HWND other = CreateTop();
  // On a top-level window this index sets the owner, not a parent. The old value 0 says there was
  // none.
  EXPECT_EQ(0, SetWindowLongPtrA(other, GWLP_HWNDPARENT, (LONG_PTR)top));
  EXPECT_EQ((LONG_PTR)top, GetWindowLongPtrA(other, GWLP_HWNDPARENT)) << "the owner";
  EXPECT_EQ(nullptr, GetParent(other)) << "an owned overlapped window has no parent";
}

TEST_F(Longs, AStyleIsAnnouncedAndTakesEffectInTheFrameWhenTheFrameChanges) {
  Forget();
  EXPECT_EQ((LONG)(WS_CHILD | WS_VISIBLE), SetWindowLongA(child, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_BORDER));
  EXPECT_EQ((Table{"c:WM_STYLECHANGING", "c:WM_STYLECHANGED"}), Trace());
  // The index is negative, so it is widened through INT_PTR to get the same sign-extended bits as
  // the message's wParam in 64-bit.
  EXPECT_EQ((WPARAM)(INT_PTR)GWL_STYLE, Recorded(WM_STYLECHANGING)[0].wParam);
  EXPECT_EQ((LONG)(WS_CHILD | WS_VISIBLE | WS_BORDER), GetWindowLongA(child, GWL_STYLE));
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(200, client.right) << "the frame is as it was";
  Forget();
  // The zero position and size are ignored because of the flags. What remains is the request to
  // calculate the frame again, which sends WM_NCCALCSIZE.
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The leading dot marks messages sent while another is being handled: WM_MOVE and WM_SIZE come
  // from the default handling of WM_WINDOWPOSCHANGED, as the client area moved in by 1 and shrank
  // by 2.
  EXPECT_EQ((Table{"c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "c:WM_WINDOWPOSCHANGED", ".c:WM_MOVE", ".c:WM_SIZE"}),
            Trace());
  GetClientRect(child, &client);
  EXPECT_EQ(198, client.right) << "now inside the border";

  Forget();
  SetWindowLongA(child, GWL_STYLE, WS_CHILD | WS_BORDER);
  EXPECT_EQ((Table{"c:WM_STYLECHANGING", "c:WM_STYLECHANGED"}), Trace()) << "the same style is announced too";
  EXPECT_FALSE(IsWindowVisible(child)) << "without WS_VISIBLE it is hidden, without a message";

  EXPECT_EQ(0, SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE));
  // Sets all 32 bits and returns the style from the line before. Reading back then gives
  // 0xFFFFFFF7, as the WS_EX_TOPMOST bit, 8, is not taken over.
  EXPECT_EQ(WS_EX_CLIENTEDGE, SetWindowLongA(child, GWL_EXSTYLE, -1));
  EXPECT_EQ((LONG)~WS_EX_TOPMOST, GetWindowLongA(child, GWL_EXSTYLE)) << "WS_EX_TOPMOST is SetWindowPos's";
  // Takes the last one recorded, since the earlier GWL_STYLE write also left a WM_STYLECHANGED
  // after the last Forget.
  EXPECT_EQ((WPARAM)(INT_PTR)GWL_EXSTYLE, Recorded(WM_STYLECHANGED).back().wParam);

  SetWindowLongA(top, GWL_STYLE, WS_POPUP);
  EXPECT_EQ((LONG)(WS_POPUP | WS_CLIPSIBLINGS), GetWindowLongA(top, GWL_STYLE)) << "a top-level window clips siblings";
}

// As a program traces a STATIC: its procedure replaced, every message handed
// on with CallWindowProcA.
TEST_F(Longs, AStaticIsSubclassedAndCalledOn) {
  HWND label = CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE, 10, 60, 200, 40, top, nullptr, nullptr,
                               nullptr);
  WNDPROC original = (WNDPROC)GetWindowLongPtrA(label, GWLP_WNDPROC);
  ASSERT_NE(nullptr, original);
  // Called before the replacement, so it shows that the pointer read from the window can be called
  // as it is: "label" has 5 characters.
  EXPECT_EQ(5, CallWindowProcA(original, label, WM_GETTEXTLENGTH, 0, 0));
  Subclass(label, "s");
  LONG_PTR recording = GetWindowLongPtrA(label, GWLP_WNDPROC);
  EXPECT_NE((LONG_PTR)original, recording);
  // The return value is the current procedure, just as for a successful write, so the read below
  // is needed to show that nothing was replaced.
  EXPECT_EQ(recording, SetWindowLongPtrA(label, GWLP_WNDPROC, 0));
  EXPECT_EQ(recording, GetWindowLongPtrA(label, GWLP_WNDPROC)) << "a null procedure is ignored";
  Forget();
  char text[16] = "";
  EXPECT_EQ(5, GetWindowTextA(label, text, sizeof text));
  EXPECT_STREQ("label", text);
  SetWindowTextA(label, "tick");
  EXPECT_EQ((Table{"s:WM_GETTEXT", "s:WM_SETTEXT"}), Trace()) << "hidden, so nothing drawn";
  // With no procedure to call the result is 0, although the text is now "tick" and a real call
  // would give 4.
  EXPECT_EQ(0, CallWindowProcA(nullptr, label, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace
