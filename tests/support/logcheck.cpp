/*
 * Compares log bytes with patterns and sets up the conditions the support tests need: a log path
 * that is read-only or a directory, a child whose output reads as a transcript, a heap with
 * nothing left. One comparison serves both the plain assertion and the death-test matcher, and
 * both escape the bytes they report. ReportChild and the memory helpers change the whole process
 * and undo nothing, so they belong in a child that is about to end.
 */
#include "logcheck.h"

#include <stdio.h>
#include <stdlib.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace logcheck {

namespace {

using testkit::kLogPath;

}  // namespace

std::string Visible(const std::string& bytes) {
  std::string out;
  // The unsigned type keeps bytes above 0x7F positive, so that 0xE9 takes the hex branch and
  // prints as \xE9 with two digits.
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c > 0x7E) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += (char)c;
    }
  }
  return out;
}

namespace {

// One forward pass with a cursor in each string and no backtracking. A placeholder takes every
// digit it meets, so a literal digit right after one can never match. For example "(@ x)" against
// "(-12 x)" stores -12. Numbers stored before a later mismatch stay in `lines`.
bool Compare(const std::string& actual, const std::string& expected, std::vector<int>* lines,
             std::string* why) {
  size_t a = 0;
  for (size_t e = 0; e < expected.size(); ++e) {
    if (expected[e] == '@' || expected[e] == '%') {
      size_t start = a;
      if (a < actual.size() && actual[a] == '-' && expected[e] == '@') ++a;
      while (a < actual.size() && actual[a] >= '0' && actual[a] <= '9') ++a;
      // The test for an empty run comes first: with `a` at 0, actual[a - 1] would lie before the
      // string. The second test refuses a "-" with no digits after it.
      if (a == start || actual[a - 1] == '-') {
        *why = "no number at byte " + std::to_string(start);
        return false;
      }
      if (lines && expected[e] == '@') lines->push_back(atoi(actual.c_str() + start));
      continue;
    }
    if (a >= actual.size() || actual[a] != expected[e]) {
      *why = "differs at byte " + std::to_string(a) + ", where \"" +
             Visible(expected.substr(e, 24)) + "\" was expected";
      return false;
    }
    ++a;
  }
  // The loop ends with the pattern, so bytes left over in `actual` show up only here.
  if (a != actual.size()) {
    *why = "goes on after the expected end, at byte " + std::to_string(a);
    return false;
  }
  return true;
}

class BytesMatcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit BytesMatcher(const std::string& expected) : expected_(expected) {}
  bool MatchAndExplain(const std::string& actual, ::testing::MatchResultListener* listener) const override {
    std::string why;
    bool same = Compare(actual, expected_, nullptr, &why);
    if (!same) *listener << why << "; the bytes: \"" << Visible(actual) << "\"";
    return same;
  }
  void DescribeTo(std::ostream* os) const override { *os << "is \"" << Visible(expected_) << "\""; }

 private:
  std::string expected_;
};

#ifdef _WIN32

DWORD WINAPI TranscribeBoxes(LPVOID) {
  // The sleep is the loop's step, so `continue` waits too. A box is written once, but OK is posted
  // on every round until the window is gone. The loop has no exit: the thread ends with the
  // process.
  for (HWND seen = nullptr;; Sleep(20)) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box || !IsWindowVisible(box)) continue;
    if (box != seen) {
      char caption[256] = "", text[4096] = "";
      GetWindowTextA(box, caption, sizeof caption);
      GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
      fprintf(stderr, "\n[%s] %s", caption, text);
      fflush(stderr);
      seen = box;
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
}

#endif

}  // namespace

::testing::AssertionResult Matches(const std::string& actual, const std::string& expected,
                                   std::vector<int>* lines) {
  std::string why;
  if (Compare(actual, expected, lines, &why)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why << "\n  actual:   \"" << Visible(actual)
                                       << "\"\n  expected: \"" << Visible(expected) << "\"";
}

::testing::Matcher<const std::string&> Bytes(const std::string& expected) {
  // MakeMatcher takes ownership of the new object, which holds its own copy of the pattern.
  return ::testing::MakeMatcher(new BytesMatcher(expected));
}

std::string Hex(uintptr_t value) {
  std::string out = "0x";
  // Starts at the top hex digit and keeps leading zeros: with a 4-byte type the shifts run from 28
  // to 0, and 0x113 gives 0x00000113.
  for (int shift = 8 * (int)sizeof value - 4; shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(value >> shift) & 15];
  return out;
}

const Deleter kDeleters[2] = {
    {"remove(), as tracelog off does", [] { remove(kLogPath); }},
#ifdef _WIN32
    {"DeleteFileA", [] { DeleteFileA(kLogPath); }},
#else
    {"unlink, as rm does", [] { unlink(kLogPath); }},
#endif
};

std::string Writer() { return " " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetCurrentThreadId()); }
std::string MessageEnd(const char* how) { return Writer() + " % " + how + ")"; }
std::string ResultEnd() { return " %" + Writer() + ")"; }

std::string SystemText(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system stores its own buffer's address in `text`, hence the cast and
  // the LocalFree. If the call fails, `text` stays null and the result is empty.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
  std::string out = text ? text : "";
  if (text) LocalFree(text);
  return out;
}

std::string InFile(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

#ifdef _WIN32
void MakeLogDirectory() { _mkdir(kLogPath); }
void RemoveLogDirectory() { _rmdir(kLogPath); }
void MakeLogReadOnly(bool readOnly) { _chmod(kLogPath, readOnly ? _S_IREAD : _S_IREAD | _S_IWRITE); }
#else
void MakeLogDirectory() { mkdir(kLogPath, 0777); }
void RemoveLogDirectory() { rmdir(kLogPath); }
void MakeLogReadOnly(bool readOnly) { chmod(kLogPath, readOnly ? 0444 : 0644); }
#endif

Verdict WithTheLogReadOnly(const std::function<bool()>& check) {
  MakeLogReadOnly(true);
  Verdict verdict;
#ifdef _WIN32
  // "r+" asks for write access without creating or truncating the file, so the probe leaves the
  // log's bytes as they were.
  FILE* probe = fopen(kLogPath, "r+");
  if (probe) fclose(probe);
  verdict = probe ? Verdict::NotToBeHad : check() ? Verdict::Held : Verdict::Failed;
#else
  if (geteuid() != 0) {
    verdict = check() ? Verdict::Held : Verdict::Failed;
  } else {
    // Empties the buffers before the fork, or the child could write the parent's pending output a
    // second time.
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      // The group must go before the user: once the process has given up root, it may no longer
      // change its group.
      const uid_t kNobody = 65534;
      // The sandbox is root's own (mode 0700); nobody needs to reach the file.
      if (chmod(".", 0755) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
      // The file must be readable: the check is about a refused write.
      FILE* readable = fopen(kLogPath, "r");
      if (!readable) _exit(4);
      fclose(readable);
      // The exit code is all that comes back: whatever `check` changes in memory is lost with the
      // child. _exit also keeps the parent's exit handlers from running here.
      _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Verdict::Held : Verdict::Failed;
  }
#endif
  MakeLogReadOnly(false);
  return verdict;
}

void ReportChild() {
  // Output still buffered must leave before descriptor 1 changes its target.
  fflush(stdout);
#ifdef _WIN32
  _dup2(2, 1);
  CreateThread(nullptr, 0, TranscribeBoxes, nullptr, 0, nullptr);
#else
  dup2(2, 1);  // the host layer writes each box to standard error itself
#endif
  setvbuf(stdout, nullptr, _IONBF, 0);
}

#ifdef _WIN32
void StarveAddressSpace(size_t) {}
#else
void StarveAddressSpace(size_t headroom) {
  long pages = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm || fscanf(statm, "%ld", &pages) != 1) abort();
  fclose(statm);
  rlimit limit;
  // The first field of statm is the total size in pages: 1000 pages of 4096 bytes and a headroom
  // of 64 << 20 give 71204864. The hard limit drops too, so an unprivileged process cannot raise
  // it again.
  limit.rlim_cur = limit.rlim_max = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + headroom;
  if (setrlimit(RLIMIT_AS, &limit) != 0) abort();
}
#endif

bool AddressSpaceCanRunOut() { return testkit::OnHost() || sizeof(void*) == 4; }

void ExhaustHeap() {
  // Each block holds the one before, through a volatile, so that an
  // optimising compiler cannot drop allocations whose results go unused.
  void* volatile last = nullptr;
  // Each size is asked for until malloc refuses it, then half of it, so smaller blocks fill the
  // gaps the larger ones left. It stops at a pointer's size, as every block has to hold the link
  // to the one before.
  for (size_t size = 1 << 20; size >= sizeof(void*); size /= 2)
    while (void* block = malloc(size)) {
      *(void**)block = last;
      last = block;
    }
}

// A ThreadSanitizer build counts as well, so tests that skip on this skip there too.
bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

}  // namespace logcheck
