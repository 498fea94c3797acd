// Every row of the failure tables, each in a fresh process of its own: the
// fault is brought about, what a user meets is recorded as it happens, and
// the timeline and the exit status are compared with what the row says.
#include <windows.h>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "logcheck.h"
#include "table.h"
#include "testkit.h"

namespace failures {

int StartProgram() {
#ifdef FAILURES_PROGRAM
  SitDown();
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWDEFAULT);
  Seen(WindowsLeft());
  return status;
#else
  abort();  // the library's rows start no program
#endif
}

namespace {

class FailureTable : public ::testing::TestWithParam<Row> {};

TEST_P(FailureTable, ReportsTheirOrderAndTheExitStatusHold) {
  const Row& row = GetParam();
  if (!RunsHere(row.runs)) GTEST_SKIP() << row.name << " runs " << Where(row.runs);
  testkit::Sandbox sandbox;
  Prepare(row.log);
  EXPECT_EXIT(
      {
        Record();
        exit(row.act());
      },
      ::testing::ExitedWithCode(row.status), logcheck::Bytes(""))
      << row.fails << ", when " << row.fault;
  EXPECT_EQ(Recorded(), Expected(row.reports, row.log)) << row.fails << ", when " << row.fault;
  Clear();
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureTable, ::testing::ValuesIn(RowsOf(Subject::FAILURES_SUBJECT)),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace failures
