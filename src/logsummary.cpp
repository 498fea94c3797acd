// `tracelog summary` (logsummary.h): counts kept in tables of bounded size,
// printed most frequent first.
#include "logsummary.h"

#include <algorithm>
#include <map>

// Each key in rows_ is a view of a string in keys_; a deque keeps its elements in place when it
// grows at the end, so the views stay valid. Nothing is ever taken out of keys_.
template <class V>
V& TL_Summary::Table<V>::operator[](std::string_view key) {
  auto found = rows_.find(key);
  if (found != rows_.end()) return found->second;
  // With 10000 rows a new key becomes "(others)", looked up again because that row may be there by
  // now. The row itself comes on top, so a table ends at 10001 rows at most; keys already known
  // keep their own.
  if (rows_.size() >= kKeys) key = "(others)";
  found = rows_.find(key);
  if (found != rows_.end()) return found->second;
  // The copy is made before the row, so the row's view points at the copy and not at the caller's
  // text. A new row starts with its counts at zero.
  keys_.emplace_back(key);
  return rows_[keys_.back()];
}

void TL_Summary::Record(std::string_view text, size_t cut, long long number) {
  ++records;
  TL_RECORD r = cut ? TL_RECORD() : TL_Parse(text);
  if (r.kind == TL_BAD) {
    // The closing of a nested record that another record's line end came before.
    if (text == ")") return;
    // The old value of bad is tested, so firstBad is set once, by the first bad record.
    if (!bad++) firstBad = number;
    return;
  }
  ++places[r.place];
  switch (r.kind) {
    case TL_MESSAGE:
      ++names[r.name].messages;
      ++classes[r.cls];
      break;
    case TL_RESULT: {
      // Only the first letter of the answer decides: m for a map, d for the default procedure,
      // anything else counts as none.
      Counts& c = names[r.name];
      (r.answer[0] == 'm' ? c.map : r.answer[0] == 'd' ? c.byDefault : c.none)++;
      break;
    }
    case TL_FAILURE:
      ++failures;
      // The whole text is the key, so only identical reports share a row; Print parses it again.
      ++failureTexts[text];
      break;
    default:
      break;
  }
}

namespace {

template <class Row>
std::vector<Row> MostFirst(std::vector<Row> rows) {
  // Equal counts go by name, since the hash table's order is arbitrary: b 3, a 3, c 5 comes out as
  // c, a, b.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  return rows;
}

std::string Quoted(std::string_view s) { return '"' + TL_Visible(s) + '"'; }

// A place as the log has it ("src\gwp.cpp" 120 or src\gwp.cpp:120) as
// src/gwp.cpp:120.
std::string PlaceOf(std::string_view key) {
  size_t quote = key.find('"');
  if (quote == std::string_view::npos) return TL_Slashes(key);
  // For src\gwp.cpp" 120 the path ends before the quote, and +2 steps over the quote and the blank
  // to 120.
  return TL_Slashes(key.substr(0, quote)) + ':' + std::string(key.substr(quote + 2));
}

}  // namespace

void TL_Summary::Print(FILE* out, const std::string& log) const {
  fprintf(out, "%s: %lld records, %lld failure reports, %lld unreadable", log.c_str(), records, failures, bad);
  if (bad) fprintf(out, " (the first at line %lld)", firstBad);
  fprintf(out, "\n");

  std::vector<std::pair<std::string, long long>> byCount;
  for (const auto& row : names.Rows()) byCount.emplace_back(std::string(row.first), row.second.messages);
  byCount = MostFirst(byCount);
  fprintf(out, "\nMessages: %zu names\n", byCount.size());
  fprintf(out, "  %-24s %9s %9s %9s %9s %9s\n", "name", "count", "map", "default", "none", "no result");
  for (const auto& row : byCount) {
    const Counts& c = names.Rows().at(row.first);
    long long answered = c.map + c.byDefault + c.none;
    // A log can hold more results than messages for a name: 5 messages with 3 results leave 2, but
    // 3 with 5 show 0, not -2.
    fprintf(out, "  %-24s %9lld %9lld %9lld %9lld %9lld\n", row.first.c_str(), c.messages, c.map, c.byDefault,
            c.none, c.messages > answered ? c.messages - answered : 0);
  }

  std::vector<std::pair<std::string, long long>> rows;
  for (const auto& row : classes.Rows()) rows.emplace_back(Quoted(row.first), row.second);
  fprintf(out, "\nClasses: %zu\n", rows.size());
  for (const auto& row : MostFirst(rows)) fprintf(out, "  %-40s %9lld\n", row.first.c_str(), row.second);

  // The two forms of a place, in list records and in failure lines, as one.
  std::map<std::string, long long> merged;
  for (const auto& row : places.Rows()) merged[TL_Visible(PlaceOf(row.first))] += row.second;
  rows.assign(merged.begin(), merged.end());
  fprintf(out, "\nPlaces: %zu\n", rows.size());
  for (const auto& row : MostFirst(rows)) fprintf(out, "  %-40s %9lld\n", (row.first + ':').c_str(), row.second);

  rows.clear();
  // byCount is sorted already and the filter keeps its order, so these rows need no sort.
  for (const auto& row : byCount)
    if (names.Rows().at(row.first).map == 0) rows.push_back(row);
  fprintf(out, "\nNot handled by any map, most frequent first: %zu\n", rows.size());
  for (const auto& row : rows) fprintf(out, "  %-24s %9lld\n", row.first.c_str(), row.second);

  rows.clear();
  for (const auto& row : failureTexts.Rows()) rows.emplace_back(std::string(row.first), row.second);
  fprintf(out, "\nFailure reports: %lld\n", failures);
  for (const auto& row : MostFirst(rows)) {
    TL_RECORD r = TL_Parse(row.first);
    // A row that does not parse as a failure report shows its whole text in the place's stead.
    std::string place = TL_Visible(r.kind == TL_FAILURE ? TL_Place(r.path, r.line) : row.first);
    fprintf(out, "  %s error: %s", place.c_str(), TL_Visible(r.words).c_str());
    if (row.second > 1) fprintf(out, " (%lld times)", row.second);
    fprintf(out, "\n");
  }
}
