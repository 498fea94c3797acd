// Several processes append to one log at once: every record arrives exactly
// once and whole, however their writes meet.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testkit.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

using testkit::LogTest;

const int kWriters = 8;
const int kRecords = 500;

// The writers run side by side and start writing together, when the pipe
// that is their standard input is closed; each one's exit status comes back.
class Writers {
 public:
  Writers();
  void Start(int id);
  std::vector<int> Go();

 private:
#ifdef _WIN32
  HANDLE start_[2];
  std::vector<HANDLE> processes_;
#else
  int start_[2];
  std::vector<pid_t> processes_;
#endif
  std::string path_;
};

#ifdef _WIN32

Writers::Writers() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  path_ = self;
  path_ = path_.substr(0, path_.find_last_of("\\/") + 1) + "logwriter.exe";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  CreatePipe(&start_[0], &start_[1], &inherit, 0);
  SetHandleInformation(start_[1], HANDLE_FLAG_INHERIT, 0);
}

void Writers::Start(int id) {
  std::string command = "\"" + path_ + "\" " + std::to_string(id) + " " + std::to_string(kRecords);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = start_[0];
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return;
  CloseHandle(process.hThread);
  processes_.push_back(process.hProcess);
}

std::vector<int> Writers::Go() {
  CloseHandle(start_[0]);
  CloseHandle(start_[1]);
  std::vector<int> status;
  for (HANDLE process : processes_) {
    DWORD code = 99;
    WaitForSingleObject(process, INFINITE);
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    status.push_back((int)code);
  }
  return status;
}

#else

Writers::Writers() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  path_.assign(self, n > 0 ? (size_t)n : 0);
  path_ = path_.substr(0, path_.find_last_of('/') + 1) + "logwriter";
  if (pipe(start_) != 0) abort();
}

void Writers::Start(int id) {
  std::string idText = std::to_string(id), countText = std::to_string(kRecords);
  char* argv[] = {&path_[0], &idText[0], &countText[0], nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, start_[0], 0);
  posix_spawn_file_actions_addclose(&actions, start_[1]);
  pid_t pid;
  if (posix_spawn(&pid, path_.c_str(), &actions, nullptr, argv, environ) == 0) processes_.push_back(pid);
  posix_spawn_file_actions_destroy(&actions);
}

std::vector<int> Writers::Go() {
  close(start_[0]);
  close(start_[1]);
  std::vector<int> status;
  for (pid_t pid : processes_) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    status.push_back(WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 99);
  }
  return status;
}

#endif

std::string Record(int id, int number) {
  return "(\"tests\\support\\logwriter.cpp\" " + std::to_string(number) + " writer" + std::to_string(id) + ")";
}

TEST_F(LogTest, EightWritersAtOnceLoseNoRecord) {
  sandbox.EnableLog();
  Writers writers;
  for (int id = 0; id < kWriters; ++id) writers.Start(id);
  ASSERT_EQ(writers.Go(), std::vector<int>(kWriters, 0));

  // Line by line: the empty first line, then each record whole on its own.
  const std::string log = sandbox.Log();
  ASSERT_EQ(log.substr(0, 2), "\r\n");
  std::vector<std::vector<int>> seen(kWriters, std::vector<int>(kRecords));
  int intact = 0;
  std::vector<std::string> broken;
  for (size_t at = 2, end; at <= log.size(); at = end + 2) {
    end = std::min(log.find("\r\n", at), log.size());
    const std::string line = log.substr(at, end - at);
    int number = -1, id = -1;
    sscanf(line.c_str(), "(\"tests\\support\\logwriter.cpp\" %d writer%d)", &number, &id);
    if (id >= 0 && id < kWriters && number >= 0 && number < kRecords && line == Record(id, number))
      intact += seen[id][number]++ == 0;
    else
      broken.push_back(line);
  }
  printf("records intact: %d of %d\n", intact, kWriters * kRecords);
  EXPECT_EQ(intact, kWriters * kRecords);
  EXPECT_EQ(broken, std::vector<std::string>());
  std::vector<std::string> notOnce;
  for (int id = 0; id < kWriters; ++id)
    for (int number = 0; number < kRecords; ++number)
      if (seen[id][number] != 1) notOnce.push_back(Record(id, number) + " x" + std::to_string(seen[id][number]));
  EXPECT_EQ(notOnce, std::vector<std::string>());
}

}  // namespace
