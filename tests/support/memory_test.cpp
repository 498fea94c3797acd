// Checked memory: blocks of the asked size, the edges at 0 and below, and
// what a user sees when memory runs out for real: the reports in their order
// and exit status 1.
#include "xmalloc.h"
#include "zerobytes.h"

#include <limits.h>
#include <string.h>

#include <string>

#include "log.h"
#include "logcheck.h"
#include "msgmap.h"
#include "testkit.h"

namespace {

using logcheck::InFile;
using logcheck::Matches;
using logcheck::SystemText;
using testkit::LogTest;

TEST_F(LogTest, XmallocOfNoCharsGivesNullAndDoesNothingElse) {
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  for (int size : {0, -1, INT_MIN}) {
    void* block = &size;
    std::string out = testkit::CaptureStdout([&] { block = xmalloc(size); });
    EXPECT_EQ(block, nullptr) << size;
    EXPECT_EQ(out, "") << size;
  }
  EXPECT_EQ(sandbox.Log(), "");
  EXPECT_TRUE(user.Boxes().empty());
}

TEST_F(LogTest, XmallocGivesABlockOfTheAskedSizeWithoutARecord) {
  sandbox.EnableLog();
  char* block = (char*)xmalloc(100000);
  ASSERT_NE(block, nullptr);
  memset(block, 0x5A, 100000);
  EXPECT_EQ(block[99999], 0x5A);
  EXPECT_EQ(xrelease(block), nullptr);
  EXPECT_EQ(xrelease(nullptr), nullptr);
  EXPECT_EQ(sandbox.Log(), "");
}

TEST_F(LogTest, XreallocKeepsTheContentsAndRecordsEachSizeFromItsOwnLine) {
  sandbox.EnableLog();
  char* block = (char*)xrealloc(nullptr, 16);
  ASSERT_NE(block, nullptr);
  memcpy(block, "0123456789ABCDEF", 16);
  block = (char*)xrealloc(block, 1 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block, 16), "0123456789ABCDEF");
  block[(1 << 20) - 1] = 'z';
  block = (char*)xrealloc(block, 8);
  EXPECT_EQ(std::string(block, 8), "01234567");
  EXPECT_EQ(xrealloc(block, 0), nullptr);
  EXPECT_EQ(xrealloc(nullptr, 0), nullptr);

  std::vector<int> lines;
  EXPECT_TRUE(Matches(sandbox.Log(),
                      "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 16)"
                      "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 1048576)"
                      "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 8)"
                      "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 0)"
                      "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 0)",
                      &lines));
  ASSERT_EQ(lines.size(), 5u);
  for (int line : lines) EXPECT_EQ(line, lines[0]);
}

// What a user sees when memory runs out: the child's transcript (its
// standard output and its message boxes, in order) and the log it leaves.
struct Exhaustion {
  const char* what;
  void (*run)();
  std::string transcript;
  std::string log;
};

std::string MallocFailed() { return "\nsrc\\xmalloc.cpp:@: malloc failed (8): " + SystemText(8); }
std::string XreallocFailed() { return "\nsrc\\xmalloc.cpp:@: xrealloc failed (8): " + SystemText(8); }

class ExhaustionTest : public LogTest {
 protected:
  void ExpectEach(const std::vector<Exhaustion>& cases) {
    for (const Exhaustion& c : cases) {
      sandbox.WriteLog("");
      EXPECT_EXIT(
          {
            logcheck::ReportChild();
            SetLastError(0);  // the failed allocation itself leaves the code
            c.run();
          },
          ::testing::ExitedWithCode(1), logcheck::Bytes(c.transcript))
          << c.what;
      EXPECT_TRUE(Matches(sandbox.Log(), c.log)) << c.what;
    }
  }
};

// AddressSanitizer cannot work under an address-space limit, and it warns
// on standard error of a request that no heap can meet.
TEST_F(ExhaustionTest, RunningOutOfMemoryIsReportedAndEndsTheProcess) {
  if (logcheck::AddressSanitized()) GTEST_SKIP() << "not under AddressSanitizer";
  if (!logcheck::AddressSpaceCanRunOut()) GTEST_SKIP() << "a 64-bit process under Wine has room for 2 GB";
  ExpectEach({
      {"xmalloc finds no room",
       [] {
         logcheck::StarveAddressSpace(64 << 20);
         xmalloc(INT_MAX);
       },
       "\n[Error] " + MallocFailed() + "\nsrc\\xmalloc.cpp:@: Could not allocate 2147483647 chars.",
       InFile(MallocFailed())},
      {"xrealloc finds no room",
       [] {
         void* block = xmalloc(10);
         logcheck::StarveAddressSpace(64 << 20);
         xrealloc(block, INT_MAX);
       },
       "\n[Error] " + XreallocFailed(),
       "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 2147483647)" + InFile(XreallocFailed())},
  });
}

// A map one entry short of 2^32 + 8 bytes: cut to an int, or to a 32-bit
// size_t, its growth would ask for 8 bytes and write far past them.
TEST_F(ExhaustionTest, NegativeSizesAndSizesPastAnIntAreMoreThanTheHeapHas) {
  if (logcheck::AddressSanitized()) GTEST_SKIP() << "not under AddressSanitizer";
  ExpectEach({
      {"xrealloc of a negative size", [] { xrealloc(xmalloc(10), -1); }, "\n[Error] " + XreallocFailed(),
       "\r\n(\"src\\xmalloc.cpp\" @ xrealloc -1)" + InFile(XreallocFailed())},
      {"a map grown past an int of bytes",
       [] {
         MSGMAP map = {(UINT)((1ull << 32) / sizeof(MSGMAP_ENTRY)), (MSGMAP_ENTRY*)xmalloc(10)};
         MSGMAP_Add(WM_USER, nullptr, &map);
       },
       "\n[Error] " + XreallocFailed(), "\r\n(\"src\\xmalloc.cpp\" @ xrealloc -1)" + InFile(XreallocFailed())},
  });
}

void UseUpTheHeap() {
  logcheck::StarveAddressSpace(16 << 20);
  logcheck::ExhaustHeap();
  SetLastError(0);  // the failed allocation itself leaves the code
}

// With the heap used up for real, nothing on the way of the reports needs it:
// the records are whole in the log, the box shows its text. (The failure
// table has a report too long for the room a record has without the heap.)
TEST_F(LogTest, WithTheHeapUsedUpTheReportsStillReachTheLogAndTheBox) {
  if (logcheck::AddressSanitized()) GTEST_SKIP() << "the address-space limit cannot work here";
  if (!logcheck::AddressSpaceCanRunOut()) GTEST_SKIP() << "a 64-bit process under Wine has terabytes to use up";
  // The system's text needs memory of the system's own heap, which under
  // Wine has room left or not as the run-time's use of it left it.
  const std::string noText = "No system text for code 0x00000008.\r\n";
  const std::string texts[] = {noText, SystemText(ERROR_NOT_ENOUGH_MEMORY)};
  struct Case {
    const char* what;
    void (*run)();
    std::string (*transcript)(const std::string& report);
    std::string (*log)(const std::string& report);
    const char* failed;
  };
  const Case cases[] = {
      {"xmalloc",
       [] {
         UseUpTheHeap();
         xmalloc(64);
       },
       [](const std::string& report) {
         return "\n[Error] " + report + "\nsrc\\xmalloc.cpp:@: Could not allocate 64 chars.";
       },
       [](const std::string& report) { return InFile(report); }, "malloc"},
      {"xrealloc",
       [] {
         void* block = xmalloc(16);
         UseUpTheHeap();
         xrealloc(block, 1 << 20);
       },
       [](const std::string& report) { return "\n[Error] " + report; },
       [](const std::string& report) { return "\r\n(\"src\\xmalloc.cpp\" @ xrealloc 1048576)" + InFile(report); },
       "xrealloc"},
  };
  for (const Case& c : cases) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) reports[i] = "\nsrc\\xmalloc.cpp:@: " + std::string(c.failed) + " failed (8): " + texts[i];
    sandbox.WriteLog("");
    EXPECT_EXIT(
        {
          logcheck::ReportChild();
          c.run();
        },
        ::testing::ExitedWithCode(1),
        // Under Wine the box itself needs the heap: whether it shows is the
        // platform's affair.
        testkit::OnHost() ? logcheck::Bytes(c.transcript(reports[0]))
                          : ::testing::Matcher<const std::string&>(::testing::ContainsRegex("")))
        << c.what;
    const ::testing::AssertionResult logged = Matches(sandbox.Log(), c.log(reports[0]));
    EXPECT_TRUE(logged || (!testkit::OnHost() && Matches(sandbox.Log(), c.log(reports[1]))))
        << c.what << ": " << logged.message();
  }
}

TEST(ZeroBytes, ClearsExactlyTheGivenBytes) {
  ZeroBytes(nullptr, 0);
  for (UINT n : {0u, 1u, 7u, 64u}) {
    unsigned char bytes[80];
    memset(bytes, 0xEE, sizeof bytes);
    ZeroBytes(bytes + 8, n);
    for (UINT i = 0; i < sizeof bytes; ++i)
      EXPECT_EQ(bytes[i], i >= 8 && i < 8 + n ? 0 : 0xEE) << "n " << n << ", byte " << i;
  }
}

}  // namespace
