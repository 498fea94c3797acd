// `tracelog summary` (logsummary.h): counts kept in tables of bounded size,
// printed most frequent first.
#include "logsummary.h"

#include "msgtable.h"

#include <string.h>

#include <algorithm>
#include <map>

namespace {

// Counts a log's records as they are read and prints the totals. Record takes one record at a
// time: a message is counted by name, class, window and thread and leaves an entry in pending_;
// its result looks for that entry, so that the answer is counted for the right class. Other list
// records are judged by the newest entry when the filter is by message. Stretches counted apart
// are joined with Add, and Print only reads the tables.
const size_t kPending = 1024;

// The view points into the caller's variable. Were msg taken by value, it would be gone before the
// view is used.
std::string_view NumberKey(const uint32_t& msg) { return std::string_view((const char*)&msg, sizeof msg); }

uint32_t KeyNumber(std::string_view key) {
  uint32_t msg = 0;
  memcpy(&msg, key.data(), key.size() < sizeof msg ? key.size() : sizeof msg);
  return msg;
}

// A field added to Counts has to be added here too, or Add loses it when stretches are joined.
void AddCounts(TL_Summary::Counts& to, const TL_Summary::Counts& c) {
  to.messages += c.messages;
  to.map += c.map;
  to.byDefault += c.byDefault;
  to.none += c.none;
  to.sent += c.sent;
  to.nested += c.nested;
  to.loop += c.loop;
}

void AddCount(long long& to, const long long& n) { to += n; }

}  // namespace

TL_Summary::TL_Summary(const TL_FILTER& filter) : filter_(filter) {
  for (std::string& file : filter_.files) file = TL_Slashes(file);
  pending_.reserve(64);
}

void TL_Summary::Message(const TL_RECORD& r) {
  uint64_t hwnd = TL_Hex(r.hwnd);
  // A new message ends older entries whose result never came. With times, those are its thread's
  // at its depth or deeper: a message at depth 2 drops 2 and 3 and keeps 1. Otherwise they are
  // those of the same depth and window. Backwards, so that an erase moves no entry still to be
  // visited.
  for (size_t i = pending_.size(); i-- > 0;) {
    const Pending& p = pending_[i];
    if (r.timed && p.timed ? p.pid == r.pid && p.tid == r.tid && p.depth >= r.depth
                           : p.depth == r.depth && p.hwnd == hwnd)
      pending_.erase(pending_.begin() + (long)i);
  }
  // The oldest entry goes, which bounds the searches through pending_. Should its result still
  // come, it is counted by name at most.
  if (pending_.size() >= kPending) pending_.erase(pending_.begin());
  Pending p;
  p.pid = r.pid;
  p.tid = r.tid;
  p.msg = r.msg;
  p.depth = r.depth;
  p.hwnd = hwnd;
  p.timed = r.timed;
  p.taken = filter_.MessageTaken(r, &r.cls);
  p.clsSize = r.cls.size() < sizeof p.cls ? r.cls.size() : sizeof p.cls;
  if (p.clsSize) memcpy(p.cls, r.cls.data(), p.clsSize);
  // Pushed even when the filter refuses it, so that its result and list records find it and are
  // refused too.
  pending_.push_back(p);
  if (!p.taken) return;
  r.timed ? ++timed : ++untimed;
  Counts& c = names[NumberKey(r.msg)];
  ++c.messages;
  if (r.timed) (r.how[0] == 's' ? c.sent : r.how[0] == 'n' ? c.nested : c.loop)++;
  ++classes[r.cls];
  key_.assign(r.hwnd.data(), r.hwnd.size());
  key_ += " \"";
  key_.append(r.cls.data(), r.cls.size());
  key_ += '"';
  ++windows[key_];
  if (r.timed) {
    uint32_t ids[2] = {r.pid, r.tid};
    ++threads[std::string_view((const char*)ids, sizeof ids)];
  }
  // The class, a 0 byte, then the number's four bytes. Result must build the same key, and Print
  // takes it apart from the end.
  key_.assign(r.cls.data(), r.cls.size());
  key_ += '\0';
  key_.append((const char*)&r.msg, sizeof r.msg);
  ++classNames[key_].messages;
}

// Leaves messages alone, so that Print can work out by subtraction how many had no result.
void TL_Summary::Count(Counts& c, const TL_RECORD& r) {
  (r.answer[0] == 'm' ? c.map : r.answer[0] == 'd' ? c.byDefault : c.none)++;
}

void TL_Summary::Result(const TL_RECORD& r) {
  uint64_t hwnd = TL_Hex(r.hwnd);
  // Depth, window, number and the presence of times must agree, and with times the thread as well.
  // Entries above the match stay, as they may be another thread's.
  for (size_t i = pending_.size(); i-- > 0;) {
    const Pending& p = pending_[i];
    if (p.depth != r.depth || p.hwnd != hwnd || p.msg != r.msg || p.timed != r.timed ||
        (r.timed && (p.pid != r.pid || p.tid != r.tid)))
      continue;
    if (p.taken) {
      Count(names[NumberKey(r.msg)], r);
      key_.assign(p.cls, p.clsSize);
      key_ += '\0';
      key_.append((const char*)&r.msg, sizeof r.msg);
      Count(classNames[key_], r);
    }
    pending_.erase(pending_.begin() + (long)i);
    return;
  }
  // No entry, for instance when the log starts inside a handler. The class is unknown, so only
  // names gets the answer, and a name can have more answers than messages.
  if (filter_.MessageTaken(r, nullptr)) Count(names[NumberKey(r.msg)], r);
}

void TL_Summary::Record(const TL_RECORD& r) {
  if (r.kind == TL_BAD) {
    if (!bad++) firstBad = r.number;
    return;
  }
  // Decides about what is counted at the end of this method; Message and Result apply the filter
  // themselves.
  bool taken;
  if (r.kind == TL_MESSAGE)
    taken = filter_.FileTaken(r.path);  // and the message's own filters, below
  else if (r.kind == TL_RESULT)
    taken = filter_.FileTaken(r.path) && !filter_.ByMessage();
  else if (r.kind == TL_FAILURE)
    taken = true;
  else
    taken = filter_.FileTaken(r.path) && (!filter_.ByMessage() || (!pending_.empty() && pending_.back().taken));
  // Ahead of the test of taken, so that pending_ follows the nesting through records the filter
  // leaves out.
  if (r.kind == TL_MESSAGE) Message(r);
  if (r.kind == TL_RESULT) Result(r);
  if (!taken) return;
  if (r.kind == TL_MESSAGE && !pending_.back().taken) return;
  // From the start of the text to the end of the line number, both views into one buffer. In
  // src\gwp.cpp:120 the number starts at 12 and is 3 long, so the key has 15 characters.
  size_t place = (size_t)(r.line.data() + r.line.size() - r.text.data());
  ++places[r.text.substr(0, place)];
  if (r.kind == TL_NOTFOUND && r.open) {
    if (!bad++) firstBad = r.number;
  }
  if (r.kind == TL_FAILURE) {
    ++failures;
    ++failureTexts[r.text];
  }
}

void TL_Summary::Small() {
  // The same for all seven tables; one added to the class belongs here, in Overflowed and in Add.
  const size_t keys = 512, bytes = 32 * 1024;
  names.Limit(keys, bytes);
  classNames.Limit(keys, bytes);
  classes.Limit(keys, bytes);
  windows.Limit(keys, bytes);
  threads.Limit(keys, bytes);
  places.Limit(keys, bytes);
  failureTexts.Limit(keys, bytes);
}

bool TL_Summary::Overflowed() const {
  return names.HasOthers() || classNames.HasOthers() || classes.HasOthers() || windows.HasOthers() ||
         threads.HasOthers() || places.HasOthers() || failureTexts.HasOthers();
}

void TL_Summary::Add(const TL_Summary& next, long long lineBase) {
  if (next.bad && !bad) firstBad = next.firstBad + lineBase;
  bad += next.bad;
  failures += next.failures;
  timed += next.timed;
  untimed += next.untimed;
  names.Merge(next.names, AddCounts);
  classNames.Merge(next.classNames, AddCounts);
  classes.Merge(next.classes, AddCount);
  windows.Merge(next.windows, AddCount);
  threads.Merge(next.threads, AddCount);
  places.Merge(next.places, AddCount);
  failureTexts.Merge(next.failureTexts, AddCount);
}

namespace {

typedef std::vector<std::pair<std::string, long long>> Rows;

Rows MostFirst(Rows rows) {
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  return rows;
}

Rows RowsOf(const TL_Table<long long>& table, std::string (*key)(std::string_view)) {
  Rows rows;
  for (size_t i = 0; i < table.Rows(); ++i) rows.emplace_back(key(table.Key(i)), table.Value(i));
  // What the table pooled is sorted in as a row, so the number of rows printed includes it.
  if (table.HasOthers()) rows.emplace_back("(others)", table.Others());
  return MostFirst(rows);
}

std::string Quoted(std::string_view s) { return '"' + TL_Visible(s) + '"'; }
std::string Plain(std::string_view s) { return TL_Visible(s); }

// A place as the log has it ("src\gwp.cpp" 120 or src\gwp.cpp:120) as
// src/gwp.cpp:120:.
std::string PlaceOf(std::string_view key) {
  // In ("src\gwp.cpp" 120 the last blank is at 14: the 11 characters from 2 are the path, and the
  // number follows the blank.
  if (key.size() > 2 && key[0] == '(' && key[1] == '"') {
    size_t blank = key.rfind(' ');
    return TL_Place(key.substr(2, blank - 3), key.substr(blank + 1));
  }
  size_t colon = key.rfind(':');
  return TL_Place(key.substr(0, colon), key.substr(colon + 1));
}

std::string ThreadOf(std::string_view key) {
  uint32_t ids[2] = {0, 0};
  memcpy(ids, key.data(), key.size() < sizeof ids ? key.size() : sizeof ids);
  return std::to_string(ids[0]) + "/" + std::to_string(ids[1]);
}

std::string Name(uint32_t msg) {
  char buffer[24];
  return std::string(TL_ShowName(msg, buffer));
}

}  // namespace

void TL_Summary::Print(FILE* out, const std::string& log, long long records) const {
  fprintf(out, "%s: %lld records, %lld failure reports, %lld unreadable", TL_Visible(log).c_str(), records, failures,
          bad);
  if (bad) fprintf(out, " (the first at line %lld)", firstBad);
  fprintf(out, "\n");
  if (untimed && !timed) fprintf(out, "Times are missing: the records were written before they carried them.\n");

  // By count, then by the name shown; each row keeps its table index.
  std::vector<std::pair<std::pair<long long, std::string>, size_t>> byCount;
  // Negated, so that ascending order puts the highest count first and equal counts by name.
  for (size_t i = 0; i < names.Rows(); ++i)
    byCount.push_back({{-names.Value(i).messages, Name(KeyNumber(names.Key(i)))}, i});
  std::sort(byCount.begin(), byCount.end());
  fprintf(out, "\nMessages: %zu names\n", byCount.size());
  fprintf(out, "  %-24s %9s %9s %9s %9s %9s", "name", "count", "map", "default", "none", "no result");
  if (timed) fprintf(out, " %9s %9s %9s", "loop", "nested", "sent");
  fprintf(out, "\n");
  for (const auto& row : byCount) {
    const Counts& c = names.Value(row.second);
    // With 10 messages and 6, 2 and 1 answers, 1 had no result. Where results without a message
    // make the answers more, 0 is shown.
    long long answered = c.map + c.byDefault + c.none;
    fprintf(out, "  %-24s %9lld %9lld %9lld %9lld %9lld", row.first.second.c_str(), c.messages, c.map,
            c.byDefault, c.none, c.messages > answered ? c.messages - answered : 0);
    if (timed) fprintf(out, " %9lld %9lld %9lld", c.loop, c.nested, c.sent);
    fprintf(out, "\n");
  }

  Rows rows = RowsOf(classes, Quoted);
  fprintf(out, "\nClasses: %zu\n", rows.size());
  for (const auto& row : rows) fprintf(out, "  %-40s %9lld\n", row.first.c_str(), row.second);

  rows = RowsOf(windows, Plain);
  fprintf(out, "\nWindows: %zu\n", rows.size());
  for (const auto& row : rows) fprintf(out, "  %-40s %9lld\n", row.first.c_str(), row.second);

  if (threads.Size()) {
    rows = RowsOf(threads, ThreadOf);
    fprintf(out, "\nThreads (process/thread): %zu\n", rows.size());
    for (const auto& row : rows) fprintf(out, "  %-40s %9lld\n", row.first.c_str(), row.second);
  }

  // The two forms of a place, in list records and in failure lines, as one.
  std::map<std::string, long long> merged;
  for (size_t i = 0; i < places.Rows(); ++i) merged[PlaceOf(places.Key(i))] += places.Value(i);
  if (places.HasOthers()) merged["(others)"] += places.Others();
  rows.assign(merged.begin(), merged.end());
  fprintf(out, "\nPlaces: %zu\n", rows.size());
  for (const auto& row : MostFirst(rows)) fprintf(out, "  %-40s %9lld\n", row.first.c_str(), row.second);

  // Per class, the messages that no map answered, most frequent first.
  std::map<std::string, Rows> unmapped;
  for (size_t i = 0; i < classNames.Rows(); ++i) {
    std::string_view key = classNames.Key(i);
    // Found from the end, as the number's own bytes may be 0: for Edit the key has 9 bytes and the
    // 0 is at 4. Under 5 bytes this wraps, and the size test below keeps it from being used.
    size_t zero = key.size() - sizeof(uint32_t) - 1;
    const Counts& c = classNames.Value(i);
    if (c.map == 0 && key.size() > sizeof(uint32_t))
      unmapped[Quoted(key.substr(0, zero))].emplace_back(Name(KeyNumber(key.substr(zero + 1))), c.messages);
  }
  fprintf(out, "\nNot handled by any map, by class: %zu\n", unmapped.size());
  for (const auto& cls : unmapped) {
    fprintf(out, "  %s\n", cls.first.c_str());
    for (const auto& row : MostFirst(cls.second)) fprintf(out, "    %-24s %9lld\n", row.first.c_str(), row.second);
  }

  rows.clear();
  for (size_t i = 0; i < failureTexts.Rows(); ++i) rows.emplace_back(failureTexts.Key(i), failureTexts.Value(i));
  fprintf(out, "\nFailure reports: %lld\n", failures);
  for (const auto& row : MostFirst(rows)) {
    TL_RECORD r = TL_Parse(row.first);
    std::string place = r.kind == TL_FAILURE ? TL_Place(r.path, r.line) : TL_Visible(row.first);
    std::string text = TL_Visible(r.words);
    if (row.first.size() >= (size_t)TL_Table<long long>::kKeyLength) text += " ...";
    fprintf(out, "  %s error: %s", place.c_str(), text.c_str());
    if (row.second > 1) fprintf(out, " (%lld times)", row.second);
    fprintf(out, "\n");
  }
  if (failureTexts.HasOthers()) fprintf(out, "  and %lld more of other texts\n", failureTexts.Others());
}
