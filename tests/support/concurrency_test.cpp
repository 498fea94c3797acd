// Several processes append to one log at once, each every kind of record:
// every record arrives exactly once and whole, each writer's in its own
// order, and only a nested record is split by others, between its pieces.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "log.h"
#include "logcheck.h"
#include "logwriter.h"
#include "msgmap.h"
#include "testkit.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

using namespace logwriter;
using logcheck::Hex;
using testkit::LogTest;

// The writers run side by side and start writing together, when the pipe
// that is their standard input is closed; each one's exit status comes back.
class Writers {
 public:
  explicit Writers(const std::string& arguments);  // what follows the writer's number
  Writers(int records, int length)
      : Writers(std::to_string(records) + (length ? " " + std::to_string(length) : "")) {}
  void Start(int id);
  void Release();            // they start writing
  std::vector<int> Wait();   // until they end, their exit statuses
  std::vector<int> Go() {
    Release();
    return Wait();
  }

 private:
#ifdef _WIN32
  HANDLE start_[2];
  std::vector<HANDLE> processes_;
#else
  int start_[2];
  std::vector<pid_t> processes_;
#endif
  std::string path_;
  std::string arguments_;  // after the writer's number
};

#ifdef _WIN32

Writers::Writers(const std::string& arguments) : arguments_(arguments) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  path_ = self;
  path_ = path_.substr(0, path_.find_last_of("\\/") + 1) + "logwriter.exe";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  CreatePipe(&start_[0], &start_[1], &inherit, 0);
  SetHandleInformation(start_[1], HANDLE_FLAG_INHERIT, 0);
}

void Writers::Start(int id) {
  std::string command = "\"" + path_ + "\" " + std::to_string(id) + " " + arguments_;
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

void Writers::Release() {
  CloseHandle(start_[0]);
  CloseHandle(start_[1]);
}

std::vector<int> Writers::Wait() {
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

Writers::Writers(const std::string& arguments) : arguments_(arguments) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  path_.assign(self, n > 0 ? (size_t)n : 0);
  path_ = path_.substr(0, path_.find_last_of('/') + 1) + "logwriter";
  if (pipe(start_) != 0) abort();
}

void Writers::Start(int id) {
  // The arguments are words without blanks or quotes: the shell's split.
  std::string words = std::to_string(id) + " " + arguments_;
  std::vector<char*> argv = {&path_[0]};
  for (char* word = strtok(&words[0], " "); word; word = strtok(nullptr, " ")) argv.push_back(word);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, start_[0], 0);
  posix_spawn_file_actions_addclose(&actions, start_[1]);
  pid_t pid;
  if (posix_spawn(&pid, path_.c_str(), &actions, nullptr, argv.data(), environ) == 0) processes_.push_back(pid);
  posix_spawn_file_actions_destroy(&actions);
}

void Writers::Release() {
  close(start_[0]);
  close(start_[1]);
}

std::vector<int> Writers::Wait() {
  std::vector<int> status;
  for (pid_t pid : processes_) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    status.push_back(WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus));
  }
  return status;
}

#endif

// One writer's pieces in the order it writes them, each as it stands after
// its "\r\n" ("@" for a line of the library's own), with the number of the
// writer's record each belongs to. A nested record's ")" names nobody, so it
// is no piece here: the inner record is marked instead, and its ")" is due
// after it and before the writer's next piece.
struct Plan {
  std::vector<std::string> pieces;
  std::vector<int> record;
  std::vector<bool> inner;
};

Plan PlanOf(int id, int records, int length) {
  Plan plan;
  for (int seq = 0; seq < records; ++seq) {
    const int code = id * kStride + seq;
    const std::string own = "(\"tests\\support\\logwriter.cpp\" " + std::to_string(code);
    std::vector<std::string> pieces;
    const Kind kind = KindOf(id, seq);
    const std::string label = LabelOf(kind, code, length);
    switch (kind) {
      case kNote: pieces = {own + " " + label + ")"}; break;
      case kGrowMap:
        pieces = {"(\"src\\xmalloc.cpp\" @ xrealloc " + std::to_string((code + 1) * (int)sizeof(MSGMAP_ENTRY)) + ")",
                  "(\"src\\msgmap.cpp\" @ map->count " + std::to_string(code + 1) + ")"};
        break;
      case kEntry: pieces = {own + " " + label + " entry)"}; break;
      case kNested:
        pieces = {own + " MsgMapNotFound", own + " WindowMessage " + MessageOf(seq).name + ")"};
        break;
      case kExit: pieces = {own + " " + label + " exit)"}; break;
      case kMessage: pieces = {own + " WindowMessage " + MessageOf(seq).name + ")"}; break;
      case kRouted: {
        const std::string routing = "(\"src\\gwp.cpp\" @ ", none = Hex(0), value = Hex((uintptr_t)code);
        pieces = {routing + "message 0 " + none + " \"\" WM_TIMER " + value + " " + none + " % % % loop)",
                  routing + "message 1 " + none + " \"\" WM_USER " + value + " " + none + " % % % nested)",
                  routing + "result 1 " + none + " WM_USER default " + value + " % % %)",
                  routing + "result 0 " + none + " WM_TIMER map " + value + " % % %)"};
        break;
      }
      case kKinds: break;
    }
    for (const std::string& piece : pieces) {
      plan.inner.push_back(KindOf(id, seq) == kNested && piece == pieces.back());
      plan.pieces.push_back(piece);
      plan.record.push_back(seq);
    }
  }
  return plan;
}

// The code that a piece at the start of `line` carries, or -1.
int CodeOf(const std::string& line) {
  int code = -1, libraryLine, value;
  if (sscanf(line.c_str(), "(\"tests\\support\\logwriter.cpp\" %d", &code) == 1) return code;
  if (sscanf(line.c_str(), "(\"src\\xmalloc.cpp\" %d xrealloc %d", &libraryLine, &value) == 2)
    return value % (int)sizeof(MSGMAP_ENTRY) == 0 ? value / (int)sizeof(MSGMAP_ENTRY) - 1 : -1;
  if (sscanf(line.c_str(), "(\"src\\msgmap.cpp\" %d map->count %d", &libraryLine, &value) == 2) return value - 1;
  if (line.compare(0, 15, "(\"src\\gwp.cpp\" ") == 0) {
    size_t hex = line.rfind(" 0x");  // a "result" record's result
    if (hex != std::string::npos && line.find(" message ") != std::string::npos) hex = line.rfind(" 0x", hex - 1);
    return hex == std::string::npos ? -1 : (int)strtol(line.c_str() + hex + 3, nullptr, 16);
  }
  return -1;
}

// How much of `line` the piece matches from its start, "@" and "%" each
// matching a decimal number; npos when it does not match.
size_t Match(const std::string& line, const std::string& piece) {
  size_t at = 0;
  for (char c : piece) {
    if (c != '@' && c != '%') {
      if (at >= line.size() || line[at] != c) return std::string::npos;
      ++at;
      continue;
    }
    size_t digits = at;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits == at) return std::string::npos;
    at = digits;
  }
  return at;
}

const int kClose = -1;  // the writer of a nested record's ")"

struct Event {
  int writer;
  int piece;
};

// The log read back as pieces in file order: each line one writer's piece,
// then as many ")" as nested records closed right after it. A line that is
// no such thing is broken.
std::vector<Event> ReadBack(const std::string& log, const std::vector<Plan>& plans, int records,
                            std::vector<std::string>* broken) {
  std::vector<Event> events;
  for (size_t at = 2, end; at <= log.size(); at = end + 2) {
    end = std::min(log.find("\r\n", at), log.size());
    const std::string line = log.substr(at, end - at);
    const int code = CodeOf(line);
    const int id = code / kStride, seq = code % kStride;
    bool whole = false;
    if (code >= 0 && id < (int)plans.size() && seq < records) {
      const Plan& plan = plans[id];
      int piece = (int)(std::lower_bound(plan.record.begin(), plan.record.end(), seq) - plan.record.begin());
      for (; !whole && piece < (int)plan.pieces.size() && plan.record[piece] == seq; ++piece) {
        const size_t matched = Match(line, plan.pieces[piece]);
        if (matched == std::string::npos || line.find_first_not_of(')', matched) != std::string::npos) continue;
        whole = true;
        events.push_back({id, piece});
        for (size_t close = matched; close < line.size(); ++close) events.push_back({kClose, 0});
      }
    }
    if (!whole) broken->push_back(line);
  }
  return events;
}

// Lines of 100,000 characters are no help in a failure message.
std::vector<std::string> Shortened(std::vector<std::string> lines) {
  for (std::string& line : lines)
    if (line.size() > 200) line = line.substr(0, 100) + "... (" + std::to_string(line.size()) + " characters)";
  return lines;
}

// The routed records' writers and times: every writer's records carry one
// process and thread id, no two writers the same, and each thread's times
// never go back.
void CheckWho(const std::string& log, std::vector<std::string>* wrong) {
  std::map<int, std::pair<unsigned long, unsigned long>> who;
  std::map<std::pair<unsigned long, unsigned long>, int> whose;
  std::map<std::pair<unsigned long, unsigned long>, unsigned long long> last;
  for (size_t at = 0; (at = log.find("\r\n(\"src\\gwp.cpp\" ", at)) != std::string::npos; ++at) {
    const std::string line = log.substr(at + 2, log.find("\r\n", at + 2) - at - 2);
    const int code = CodeOf(line);
    unsigned long pid = 0, tid = 0;
    unsigned long long time = 0, elapsed = 0;
    const bool message = line.find(" message ") != std::string::npos;
    const size_t tail = line.rfind(" 0x") + 3 + 2 * sizeof(UINT_PTR);  // after LPARAM, or RESULT
    const int fields = message ? sscanf(line.c_str() + tail, " %lu %lu %llu", &pid, &tid, &time)
                               : sscanf(line.c_str() + tail, " %llu %lu %lu", &elapsed, &pid, &tid);
    if (code < 0 || fields != 3) {
      wrong->push_back("unread: " + line);
      continue;
    }
    const auto thread = std::make_pair(pid, tid);
    const int writer = code / kStride;
    if (!who.count(writer)) who[writer] = thread;
    if (!whose.count(thread)) whose[thread] = writer;
    if (who[writer] != thread || whose[thread] != writer) wrong->push_back("another writer's ids: " + line);
    if (message && time < last[thread]) wrong->push_back("earlier than the one before: " + line);
    if (message) last[thread] = time;
  }
}

void CheckWriters(testkit::Sandbox& sandbox, int processes, int records, int length = 0) {
  ASSERT_LE(records, kStride);
  sandbox.EnableLog();
  Writers started(records, length);
  for (int id = 0; id < processes; ++id) started.Start(id);
  ASSERT_EQ(started.Go(), std::vector<int>(processes, 0));
  const int writers = processes * kThreads;

  std::vector<Plan> plans;
  for (int id = 0; id < writers; ++id) plans.push_back(PlanOf(id, records, length));
  const std::string log = sandbox.Log();
  ASSERT_EQ(log.substr(0, 2), "\r\n");
  std::vector<std::string> broken;
  const std::vector<Event> events = ReadBack(log, plans, records, &broken);

  // Where each piece stands, and how often it came.
  std::vector<std::vector<int>> where(writers), seen(writers);
  for (int id = 0; id < writers; ++id) {
    where[id].assign(plans[id].pieces.size(), -1);
    seen[id].assign(plans[id].pieces.size(), 0);
  }
  std::set<int> closes;
  for (int at = 0; at < (int)events.size(); ++at) {
    const Event& event = events[at];
    if (event.writer == kClose) {
      closes.insert(at);
    } else {
      where[event.writer][event.piece] = at;
      seen[event.writer][event.piece]++;
    }
  }

  // A record is intact when each of its pieces came once (a nested record's
  // opening and inner record are one record); each writer's pieces stand in
  // the order it wrote them.
  int intact = 0, total = 0;
  std::vector<std::string> notOnce, outOfOrder;
  for (int id = 0; id < writers; ++id) {
    const Plan& plan = plans[id];
    int last = -1;
    for (int piece = 0; piece < (int)plan.pieces.size(); ++piece) {
      const bool once = seen[id][piece] == 1;
      if (!plan.inner[piece]) {
        ++total;
        intact += once;
      } else if (!once && seen[id][piece - 1] == 1) {
        --intact;  // an opening without its inner record
      }
      if (!once) {
        notOnce.push_back(plan.pieces[piece] + " x" + std::to_string(seen[id][piece]));
        continue;
      }
      if (where[id][piece] < last) outOfOrder.push_back(plan.pieces[piece]);
      last = where[id][piece];
    }
  }

  // Each nested record's ")" comes after its inner record and before its
  // writer's next piece. A ")" names nobody, so they are handed out to the
  // records soonest due first, each taking the earliest ")" it may have: if
  // that leaves a record without one, so would any other way.
  struct Span {
    int due, from;
    std::string opening;
    bool operator<(const Span& other) const { return due < other.due; }
  };
  std::vector<Span> spans;
  int split = 0;  // how often the writers met inside a nested record
  for (int id = 0; id < writers; ++id) {
    const Plan& plan = plans[id];
    for (int inner = 0; inner < (int)plan.pieces.size(); ++inner) {
      if (!plan.inner[inner] || seen[id][inner] != 1) continue;
      split += seen[id][inner - 1] == 1 && where[id][inner] != where[id][inner - 1] + 1;
      const bool next = inner + 1 < (int)plan.pieces.size() && seen[id][inner + 1] == 1;
      spans.push_back({next ? where[id][inner + 1] : (int)events.size(), where[id][inner], plan.pieces[inner - 1]});
    }
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::string> unclosed;
  for (const Span& span : spans) {
    auto close = closes.upper_bound(span.from);
    if (close != closes.end() && *close < span.due)
      closes.erase(close);
    else
      unclosed.push_back(span.opening);
  }

  std::vector<std::string> who;
  CheckWho(log, &who);
  if (length) printf("notes, entries and exits of %d characters: ", length);
  printf("%d writers x %d: records intact %d of %d; nested records split by others %d of %d; threads per writer %d\n",
         processes, records, intact, total, split, (int)spans.size(), kThreads);
  EXPECT_EQ(Shortened(who), std::vector<std::string>());
  EXPECT_EQ(intact, total);
  EXPECT_EQ(Shortened(broken), std::vector<std::string>());
  EXPECT_EQ(Shortened(notOnce), std::vector<std::string>());
  EXPECT_EQ(Shortened(outOfOrder), std::vector<std::string>());
  EXPECT_EQ(Shortened(unclosed), std::vector<std::string>());
  EXPECT_EQ(closes.size(), 0u) << "a \")\" that closes no nested record";
}

TEST_F(LogTest, EightWritersOf500LoseNoRecord) { CheckWriters(sandbox, 8, 500); }

TEST_F(LogTest, ThirtyTwoWritersOf200LoseNoRecord) { CheckWriters(sandbox, 32, 200); }

// Records on both sides of the streams' 4096-byte buffers of old, and far
// beyond, among the short records of the other kinds.
TEST_F(LogTest, EightWritersOfLongRecordsLoseNoRecord) {
  for (int length : {4095, 4097, 10000, 100000}) {
    CheckWriters(sandbox, 8, 48, length);
  }
}

// A writer whose handler crashes (an access violation): the records before
// and the crashing message's own are in the log; its result never came.
TEST_F(LogTest, AHandlerThatCrashesLeavesItsMessageRecordAndAllBefore) {
  sandbox.EnableLog();
  Writers crash("crash");
  crash.Start(0);
  const std::vector<int> status = crash.Go();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0], 0);
  const std::string log = sandbox.Log(), routing = "(\"src\\gwp.cpp\" @ ", none = Hex(0);
  const std::string expected = "\r\n(\"tests\\support\\logwriter.cpp\" 1 before)"
                               "\r\n" + routing + "message 0 " + none + " \"\" WM_TIMER " + Hex(5) + " " + none + " % % % loop)"
                               "\r\n" + routing + "message 1 " + none + " \"\" WM_USER " + Hex(5) + " " + none + " % % % nested)"
                               "\r\n" + routing + "result 1 " + none + " WM_USER default " + Hex(5) + " % % %)"
                               "\r\n" + routing + "result 0 " + none + " WM_TIMER map " + Hex(5) + " % % %)"
                               "\r\n" + routing + "message 0 " + none + " \"\" WM_USER " + Hex(6) + " " + none + " % % % loop)";
  EXPECT_TRUE(logcheck::Matches(log, expected));
}

// The routed records of timed writers in `log`: for each message record,
// its writer (WPARAM >> 20) and TIME; whole records only, the rest broken.
struct Stamped {
  int writer;
  unsigned long long time;
};
std::vector<Stamped> Stamps(const std::string& log, std::vector<std::string>* broken) {
  std::vector<Stamped> stamps;
  for (size_t at = 0, end; at < log.size(); at = end + 2) {
    end = std::min(log.find("\r\n", at), log.size());
    const std::string line = log.substr(at, end - at);
    if (line.empty()) continue;
    std::vector<std::string> words;
    for (size_t word = 0, blank; word < line.size(); word = blank + 1) {
      blank = std::min(line.find(' ', word), line.size());
      words.push_back(line.substr(word, blank - word));
    }
    const bool whole = line.back() == ')' && line.compare(0, 15, "(\"src\\gwp.cpp\" ") == 0;
    if (whole && words.size() == 13 && words[2] == "message") {
      stamps.push_back({(int)(strtoull(words[7].c_str(), nullptr, 16) >> 20), strtoull(words[11].c_str(), nullptr, 10)});
    } else if (!whole || words.size() != 11 || words[2] != "result") {
      broken->push_back(line);
    }
  }
  return stamps;
}

// 8 writer processes of 2 threads each route messages while the log is
// deleted and, later, created again: no record stamped after the next look
// reaches the deleted file, whole records reach the new one from that look
// on, from every writer, and the deleted file is let go of.
TEST_F(LogTest, WritersLetGoOfADeletedLogAndTakeToTheNewOne) {
  const int processes = 8;
  const unsigned long long kLookSlack = 50000;  // µs: a look every few ms, on a loaded machine
  for (const logcheck::Deleter& d : logcheck::kDeleters) {
    sandbox.EnableLog();
    Writers writers("for 1500");
    for (int id = 0; id < processes; ++id) writers.Start(id);
#ifndef _WIN32
    const int old = open(testkit::kLogPath, O_RDONLY);  // the deleted file, read on
#endif
    writers.Release();
    Sleep(300);
    const unsigned long long deleted = LOG_Microseconds();
    d.remove();
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
      Sleep(10);
      gone = !sandbox.LogExists();
    }
    EXPECT_TRUE(gone) << d.what << ": the deleted log stayed while the writers held it";
    const unsigned long long created = LOG_Microseconds();  // before the file is there
    sandbox.EnableLog();
    EXPECT_EQ(writers.Wait(), std::vector<int>(processes, 0)) << d.what;

    std::vector<std::string> broken;
    std::vector<bool> present(processes * kThreads, false);
    for (const Stamped& s : Stamps(sandbox.Log(), &broken)) {
      EXPECT_GE(s.time, created) << d.what << ": a record from before the new log was there";
      if (s.writer >= 0 && s.writer < (int)present.size()) present[s.writer] = true;
    }
    EXPECT_EQ(present, std::vector<bool>(present.size(), true)) << d.what << ": every writer took to the new log";
    EXPECT_EQ(Shortened(broken), std::vector<std::string>()) << d.what;
#ifndef _WIN32
    std::string before;
    char bytes[65536];
    for (ssize_t n; (n = read(old, bytes, sizeof bytes)) > 0;) before.append(bytes, (size_t)n);
    close(old);
    std::vector<std::string> brokenBefore;
    size_t late = 0;
    for (const Stamped& s : Stamps(before, &brokenBefore)) late += s.time > deleted + kLookSlack;
    EXPECT_EQ(late, 0u) << d.what << ": records reached the deleted file after the writers' next look";
    EXPECT_EQ(Shortened(brokenBefore), std::vector<std::string>()) << d.what;
#else
    (void)deleted;
    (void)kLookSlack;
#endif
    sandbox.RemoveLog();
  }
}

}  // namespace
