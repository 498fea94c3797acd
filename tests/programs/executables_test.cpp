// The built programs as processes on the host: emptycon ends at once and
// touches no stream; the windowed programs end with status 0 on Ctrl-C, as
// closing their window does.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit.h"

extern char** environ;

namespace {

const char kUnread[] = "not for reading\n";

// A started program: its standard input holds a line it should leave unread,
// its standard output and error go to pipes of ours.
struct Process {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;  // our ends
};

Process Start(const char* path, const std::vector<std::string>& args) {
  int in[2], out[2], err[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  EXPECT_EQ(write(in[1], kUnread, sizeof kUnread - 1), (ssize_t)(sizeof kUnread - 1));
  close(in[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv{(char*)path};
  for (const std::string& a : args) argv.push_back((char*)a.c_str());
  argv.push_back(nullptr);
  Process p;
  EXPECT_EQ(posix_spawn(&p.pid, path, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  p.in = in[0];
  p.out = out[0];
  p.err = err[0];
  return p;
}

std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, (size_t)n);
  close(fd);
  return bytes;
}

struct Ending {
  int status = -1;  // the exit status, or -1 when a signal ended it
  std::string out, err, unread;
};

Ending Wait(Process p) {
  Ending e;
  e.out = Drain(p.out);
  e.err = Drain(p.err);
  int raw = 0;
  EXPECT_EQ(waitpid(p.pid, &raw, 0), p.pid);
  if (WIFEXITED(raw)) e.status = WEXITSTATUS(raw);
  e.unread = Drain(p.in);
  return e;
}

TEST(Emptycon, EndsWithStatus0AndTouchesNoStreamWhateverItsArguments) {
  const std::vector<std::vector<std::string>> argumentLists = {
      {}, {"one"}, {"two words", "-x", "--help", ""}, {"/?"}};
  for (const auto& args : argumentLists) {
    SCOPED_TRACE(args.size());
    Ending e = Wait(Start(EMPTYCON_EXE, args));
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(e.unread, kUnread);
  }
}

// Ctrl-C is the user closing the window. The first record in the log shows
// the program past its start-up's signal set-up; there is no timer to wait on.
TEST(WindowedPrograms, EndWithStatus0OnCtrlC) {
  for (const char* program : {BLANKWIN_EXE, CLOCKWIN_EXE}) {
    SCOPED_TRACE(program);
    testkit::Sandbox sandbox;
    sandbox.EnableLog();
    Process p = Start(program, {});
    timespec pause = {0, 10 * 1000 * 1000};
    for (int i = 0; i < 1000 && sandbox.Log().empty(); ++i) nanosleep(&pause, nullptr);
    ASSERT_FALSE(sandbox.Log().empty()) << "the program wrote no record";
    kill(p.pid, SIGINT);
    Ending e = Wait(p);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.unread, kUnread);
  }
}

}  // namespace
