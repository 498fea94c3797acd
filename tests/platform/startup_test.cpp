// The host start-up: what WinMain receives, and SIGINT/SIGTERM closing the
// program's windows. The program runs as a process of its own, in real time.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A running child process and the read end of its standard output. Status must be called once for
// each, to close the stream and reap the process.
struct Probe {
  pid_t pid;
  FILE* out;
};

Probe Start(const std::vector<std::string>& args) {
  int fds[2];
  EXPECT_EQ(0, pipe(fds));
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    // The program's path comes first, as argv[0], and execv needs the closing null.
    std::vector<char*> argv{(char*)STARTUP_PROBE};
    for (const std::string& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execv(STARTUP_PROBE, argv.data());
    // Reached only if execv failed; _exit leaves the stdio buffers copied from the parent
    // unflushed.
    _exit(127);
  }
  // While the parent held a write end, reading would never meet the end of the output.
  close(fds[1]);
  return Probe{pid, fdopen(fds[0], "r")};
}

std::string Line(FILE* out) {
  char line[512];
  return fgets(line, sizeof line, out) ? line : "";
}

int Status(const Probe& run) {
  fclose(run.out);
  int status = 0;
  waitpid(run.pid, &status, 0);
  // Death by a signal comes out negative, so it can't pass for an exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(Startup, WinMainGetsTheModuleTheCommandLineAndShowDefault) {
  Probe run = Start({"one", "two  three", "4"});
  EXPECT_EQ("instance module, previous null, show 10, command line [one two  three 4]\n", Line(run.out));
  EXPECT_EQ(3, Status(run));  // WinMain's result is the exit status

  run = Start({});
  EXPECT_EQ("instance module, previous null, show 10, command line []\n", Line(run.out));
  EXPECT_EQ(3, Status(run));
}

TEST(Startup, SigtermAndSigintCloseTheWindowAndTheProgramEnds) {
  for (int sig : {SIGTERM, SIGINT}) {
    Probe run = Start({"loop"});
    // Skips WinMain's report. "ready" is then awaited so that the window exists before the signal.
    Line(run.out);
    ASSERT_EQ("ready\n", Line(run.out));
    kill(run.pid, sig);
    EXPECT_EQ("closing\n", Line(run.out)) << sig;
    EXPECT_EQ("done\n", Line(run.out)) << sig;
    EXPECT_EQ(0, Status(run)) << sig;
  }
}

}  // namespace
