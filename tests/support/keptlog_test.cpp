// The log that the trace keeps open while it is on: looked for at most every
// few milliseconds, so that a log created meanwhile gets the records from the
// next look on and a deleted one none after it, never the deleted file; a
// strange file at the log's path never makes a record wait.
#include "gwp.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "log.h"
#include "logcheck.h"
#include "logstream.h"
#include "testkit.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <hostctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A routed message whose WPARAM, which its default procedure answers, tells
// it apart: its two records, or none. The map holds another message.
LRESULT CALLBACK Echo(HWND, UINT, WPARAM wParam, LPARAM) { return (LRESULT)wParam; }
MSGMAP_ENTRY other = {WM_NULL, Echo, 0};
MSGMAP map = {1, &other};
void Route(WPARAM n) { GWP_Dispatch(nullptr, WM_USER, n, 0, &map, Echo); }
int Routed(const std::string& log, WPARAM n) {
  int count = 0;
  const std::string value = " " + logcheck::Hex(n) + " ";
  for (size_t at = 0; (at = log.find(value, at)) != std::string::npos; ++at) ++count;
  return count;
}

// Lets the trace's next look come: on the host by the virtual clock, under
// Windows by waiting past the tick's next period.
void NextLook() {
#ifdef _WIN32
  Sleep(2 * LOG_TRACE_LOOK_MS + 16);
#else
  HostCtl_Advance(LOG_TRACE_LOOK_MS);
#endif
}

void DeleteTheLog() { remove(testkit::kLogPath); }

class KeptLogTest : public testkit::LogTest {
 protected:
  void SetUp() override {
#ifndef _WIN32
    HostCtl_SetVirtualTime(true);
#endif
    GWP_TraceMessages(1);
  }
  void TearDown() override {
    GWP_TraceMessages(0);
#ifndef _WIN32
    HostCtl_SetVirtualTime(false);
#endif
  }
};

TEST_F(KeptLogTest, ALogCreatedMeanwhileGetsTheRecordsFromTheNextLookOn) {
  Route(1);
  sandbox.EnableLog();
  Route(2);
  if (testkit::OnHost()) {
    EXPECT_EQ(sandbox.Log(), "") << "looked for again within the same few milliseconds";
  }
  NextLook();
  Route(3);
  EXPECT_EQ(Routed(sandbox.Log(), 1), 0);
  EXPECT_EQ(Routed(sandbox.Log(), 3), 2) << logcheck::Visible(sandbox.Log());
}

TEST_F(KeptLogTest, ADeletedLogGetsNoRecordAfterTheNextLookAndANewOneGetsThem) {
  for (const logcheck::Deleter& d : logcheck::kDeleters) {
    GWP_TraceMessages(1);
    sandbox.EnableLog();
    Route(1);
#ifndef _WIN32
    // The deleted file, read on through a descriptor of its own. (Under
    // Wine that would keep the file: it is deleted once no one holds it.)
    int old = open(testkit::kLogPath, O_RDONLY);
#endif
    EXPECT_EQ(Routed(sandbox.Log(), 1), 2) << d.what;
    d.remove();
    NextLook();
    Route(2);
    EXPECT_FALSE(sandbox.LogExists()) << d.what << ": the file stays while the trace holds it";
    sandbox.EnableLog();
    NextLook();
    Route(3);
    const std::string now = sandbox.Log();
    EXPECT_EQ(Routed(now, 2), 0) << d.what;
    EXPECT_EQ(Routed(now, 3), 2) << d.what << ": " << logcheck::Visible(now);
#ifndef _WIN32
    char bytes[4096];
    const ssize_t n = pread(old, bytes, sizeof bytes, 0);
    close(old);
    const std::string before(bytes, n > 0 ? (size_t)n : 0);
    EXPECT_EQ(Routed(before, 1), 2) << d.what;
    EXPECT_EQ(Routed(before, 2) + Routed(before, 3), 0) << d.what << ": the deleted file got records";
#endif
    sandbox.RemoveLog();
  }
}

// A thread that routes nothing more holds the log no longer than a moment,
// so that a deletion takes while the program waits for its next message.
TEST_F(KeptLogTest, AProgramAtRestLetsADeletedLogGo) {
  sandbox.EnableLog();
  Route(1);
  DeleteTheLog();
  bool gone = !sandbox.LogExists();
  for (int i = 0; i < 50 && !gone; ++i) {
    Sleep(10);  // under Wine: the library's thread lets go at its moment
    gone = !sandbox.LogExists();
  }
  EXPECT_TRUE(gone);
}

#ifndef _WIN32

// What reads the other end of a FIFO or the file behind standard error.
struct Strange {
  const char* what;
  bool read;  // whether anyone reads it: else it is no log
};

TEST_F(KeptLogTest, AFifoOrAStandardStreamAtThePathNeverMakesARecordWait) {
  const Strange cases[] = {{"a FIFO that no one reads", false}, {"a FIFO being read", true}, {"a link to standard error", true}};
  for (const Strange& c : cases) {
    const bool fifo = c.what[2] == 'F';
    sandbox.EnableLog();
    sandbox.RemoveLog();  // C:/temp is there
    int reader = -1, savedError = -1;
    char captured[] = "/tmp/keptlog-stderr-XXXXXX";
    if (fifo) {
      ASSERT_EQ(mkfifo(testkit::kLogPath, 0600), 0);
      if (c.read) reader = open(testkit::kLogPath, O_RDONLY | O_NONBLOCK);
    } else {
      reader = mkstemp(captured);
      savedError = dup(2);
      dup2(reader, 2);
      ASSERT_EQ(symlink("/dev/stderr", testkit::kLogPath), 0);
    }
    GWP_TraceMessages(1);
    LOG_Note("p", 1, c.what);  // returns at once: the open does not wait
    Route(9);
    char bytes[4096];
    const ssize_t n = reader == -1 ? 0 : fifo ? read(reader, bytes, sizeof bytes) : pread(reader, bytes, sizeof bytes, 0);
    const std::string got(bytes, n > 0 ? (size_t)n : 0);
    if (savedError != -1) {
      dup2(savedError, 2);
      close(savedError);
      unlink(captured);
    }
    if (reader != -1) close(reader);
    unlink(testkit::kLogPath);
    if (!c.read) {
      EXPECT_EQ(got, "") << c.what;
      continue;
    }
    const std::string note = "\r\n(\"p\" 1 " + std::string(c.what) + ")";
    EXPECT_EQ(got.substr(0, note.size()), note) << c.what << ": " << logcheck::Visible(got);
    EXPECT_EQ(Routed(got, 9), 2) << c.what << ": " << logcheck::Visible(got);
  }
}

#endif

}  // namespace
