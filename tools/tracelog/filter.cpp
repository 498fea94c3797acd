// The filters of the command line (filter.h) and the values they take.
#include "filter.h"

#include "msgcategory.h"

#include <stdio.h>

namespace {

// Decides whether a record or a message number passes the command line's filters, parses the
// values those filters take, and writes numbers and times as text. A routed message must pass
// every filter that is set, while an empty filter lets all through. The parsers store their value
// only on success, so after a false the caller's variable is unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// As Windows compares class names: without regard to case.
bool SameClass(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

template <class T>
bool AnyOf(const std::vector<T>& values, T value) {
  if (values.empty()) return true;
  for (const T& v : values)
    if (v == value) return true;
  return false;
}

bool Unsigned(std::string_view s, int base, uint64_t max, uint64_t* value) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10 : 99;
    // Tests before multiplying, so v cannot wrap. With base 10 and max 4294967295, v = 429496729
    // takes a final 5, but a 6 lowers the bound to 429496728 and fails. A character that is no
    // digit counts as 99, beyond either base.
    if (d >= base || v > (max - (uint64_t)d) / (uint64_t)base) return false;
    v = v * (uint64_t)base + (uint64_t)d;
  }
  *value = v;
  return true;
}

}  // namespace

// files does not count: the program's own records carry a path too, so FileTaken can judge them
// directly.
bool TL_FILTER::ByMessage() const {
  return !classes.empty() || !messages.empty() || categories || !hwnds.empty() || !threads.empty() ||
         !processes.empty();
}

bool TL_FILTER::FileTaken(std::string_view path) const {
  if (files.empty()) return true;
  std::string slashed = TL_Slashes(path);
  std::string_view p = slashed;
  // The entries must already have forward slashes, as only the path is converted here. A tail
  // matches at a folder boundary: "b.cpp" takes "a/b.cpp" but not "a/bb.cpp".
  for (const std::string& file : files) {
    if (p == file) return true;
    if (p.size() > file.size() && p.substr(p.size() - file.size()) == file && p[p.size() - file.size() - 1] == '/')
      return true;
  }
  return false;
}

// A number alone cannot satisfy a class, window, thread or process filter, so any of these refuses
// it.
bool TL_FILTER::NameTaken(uint32_t msg) const {
  return classes.empty() && hwnds.empty() && threads.empty() && processes.empty() && AnyOf(messages, msg) &&
         (!categories || (categories & TL_CategoryOf(msg)));
}

bool TL_FILTER::MessageTaken(const TL_RECORD& r, const std::string_view* cls) const {
  if (!FileTaken(r.path)) return false;
  if (!classes.empty()) {
    bool match = false;
    for (const std::string& c : classes) match = match || (cls && SameClass(*cls, c));
    if (!match) return false;
  }
  if (!AnyOf(messages, r.msg)) return false;
  if (categories && !(categories & TL_CategoryOf(r.msg))) return false;
  // Compared as numbers, so the zeros that pad a handle in the log do not matter.
  if (!hwnds.empty() && !AnyOf(hwnds, TL_Hex(r.hwnd))) return false;
  // Only timed records carry ids; an untimed one fails as soon as a thread or process is asked
  // for.
  if (!threads.empty() && (!r.timed || !AnyOf(threads, r.tid))) return false;
  if (!processes.empty() && (!r.timed || !AnyOf(processes, r.pid))) return false;
  return true;
}

bool TL_Duration(std::string_view text, uint64_t* us) {
  struct Unit {
    const char* word;
    double us;
  } const units[] = {{"us", 1}, {"\xC2\xB5s", 1}, {"ms", 1000}, {"s", 1000000}, {"", 1000}};
  // The order matters: "500us" and "16ms" also end in "s", and the empty unit matches any text, so
  // it comes last. "1.5s" gives 1500000, "2" gives 2000.
  for (const Unit& u : units) {
    std::string_view w = u.word;
    if (text.size() <= w.size() || text.substr(text.size() - w.size()) != w) continue;
    std::string number(text.substr(0, text.size() - w.size()));
    if (number.empty() || number.size() > 20 || number.find_first_not_of("0123456789.") != std::string::npos) return false;
    double v = 0;
    if (sscanf(number.c_str(), "%lf", &v) != 1 || v < 0 || v * u.us > 1e15) return false;
    *us = (uint64_t)(v * u.us + 0.5);
    return true;
  }
  return false;
}

bool TL_Handle(std::string_view text, uint64_t* value) {
  if (text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x') text.remove_prefix(2);
  return Unsigned(text, 16, ~(uint64_t)0, value);
}

bool TL_Id(std::string_view text, uint32_t* value) {
  uint64_t v;
  bool hex = text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x';
  if (!Unsigned(hex ? text.substr(2) : text, hex ? 16 : 10, 0xFFFFFFFFu, &v)) return false;
  *value = (uint32_t)v;
  return true;
}

void TL_AppendNumber(std::string* to, int64_t n) {
  char digits[24];
  size_t at = sizeof digits;
  // Negating as unsigned keeps the lowest int64_t correct, whose magnitude no int64_t can hold.
  uint64_t v = n < 0 ? 0 - (uint64_t)n : (uint64_t)n;
  do {
    digits[--at] = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  if (n < 0) digits[--at] = '-';
  to->append(digits + at, sizeof digits - at);
}

void TL_AppendTime(std::string* to, uint64_t us) {
  static const char* const units[] = {" us", " ms", " s"};
  uint64_t whole = us, part = 0;
  int unit = 0;
  if (us >= 1000000) {
    whole = us / 1000000;
    // The rest is cut, not rounded: 1999999 us gives whole 1 and part 999, "1.999 s".
    part = us / 1000 % 1000;
    unit = 2;
  } else if (us >= 1000) {
    whole = us / 1000;
    part = us % 1000;
    unit = 1;
  }
  TL_AppendNumber(to, (int64_t)whole);
  if (unit) {
    char three[4] = {'.', (char)('0' + part / 100), (char)('0' + part / 10 % 10), (char)('0' + part % 10)};
    to->append(three, 4);
  }
  *to += units[unit];
}

std::string TL_Time(uint64_t us) {
  std::string s;
  TL_AppendTime(&s, us);
  return s;
}
