// `tracelog slow` (logslow.h): each message paired with its result on its
// thread, the handler's time added up by class and message; a thread's
// loop idle from one top-level message's return to the next one's start.
#include "logslow.h"

#include "msgtable.h"

#include <string.h>

#include <algorithm>

TL_Slow::TL_Slow(const TL_FILTER& filter, uint64_t gap) : filter_(filter), gap_(gap) {
  for (std::string& file : filter_.files) file = TL_Slashes(file);
}

// A message waits in pending_ until its result comes; the result adds its elapsed time to the row
// of its class and message. Results that find no message add nothing.
void TL_Slow::Record(const TL_RECORD& r) {
  if (r.kind != TL_MESSAGE && r.kind != TL_RESULT) return;
  if (!r.timed) {
    ++untimed;
    return;
  }
  ++timed;
  // The thread's key is the raw bytes of both ids, eight in all. The view points at this local
  // array.
  uint32_t ids[2] = {r.pid, r.tid};
  std::string_view thread((const char*)ids, sizeof ids);
  uint64_t hwnd = TL_Hex(r.hwnd);
  if (r.kind == TL_MESSAGE) {
    // A new message at this depth shows that those at the same depth or deeper on its thread never
    // returned; they go without being timed.
    for (size_t i = pending_.size(); i-- > 0;)
      if (pending_[i].pid == r.pid && pending_[i].tid == r.tid && pending_[i].depth >= r.depth)
        pending_.erase(pending_.begin() + (long)i);
    if (pending_.size() >= 1024) pending_.erase(pending_.begin());
    bool taken = filter_.MessageTaken(r, &r.cls);
    // The loop is idle only between top-level messages. One that started at 1000 and took 300
    // ended at 1300; if the next starts at 5300, the gap is 4000. Testing r.time > t->end first
    // keeps the unsigned subtraction from wrapping.
    if (r.depth == 0 && taken) {
      const Thread* t = threads_.Find(thread);
      if (t && r.time > t->end && r.time - t->end > gap_) {
        ++gapCount;
        gaps.push_back({r.pid, r.tid, t->end, r.time - t->end, t->number, r.number});
        std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.length > b.length; });
        // Only the longest kGaps are held, while gapCount goes on counting all of them.
        if (gaps.size() > kGaps) gaps.pop_back();
      }
    }
    // The key is the class, a zero byte and the raw bytes of the message number: "Edit" gives 4 +
    // 1 + 4 = 9 bytes. The class is copied, as the record's view ends with this call.
    Pending p{r.pid, r.tid, r.msg, r.depth, hwnd, r.time, taken, r.number, std::string(r.cls)};
    p.key += '\0';
    p.key.append((const char*)&r.msg, sizeof r.msg);
    pending_.push_back(std::move(p));
    return;
  }
  for (size_t i = pending_.size(); i-- > 0;) {
    Pending& p = pending_[i];
    if (p.pid != r.pid || p.tid != r.tid || p.depth != r.depth || p.hwnd != hwnd || p.msg != r.msg) continue;
    if (p.taken) {
      Times& t = handlers[p.key];
      ++t.count;
      t.total += r.elapsed;
      // The first result sets the place even when it took 0 microseconds.
      if (r.elapsed > t.longest || t.count == 1) {
        t.longest = r.elapsed;
        t.at = p.number;
      }
      if (r.depth == 0) threads_[thread] = Thread{p.time + r.elapsed, r.number};
    }
    pending_.erase(pending_.begin() + (long)i);
    return;
  }
}

void TL_Slow::Print(FILE* out, const std::string& log) const {
  std::string where = TL_Visible(log);
  if (!timed) {
    fprintf(out, "%s: times are missing: %s\n", where.c_str(),
            untimed ? "its records were written before they carried them" : "it holds no routed message");
    return;
  }
  std::vector<size_t> rows;
  for (size_t i = 0; i < handlers.Rows(); ++i) rows.push_back(i);
  std::sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    const Times &x = handlers.Value(a), &y = handlers.Value(b);
    return x.longest != y.longest ? x.longest > y.longest : x.total > y.total;
  });
  fprintf(out, "Handlers, longest first (%zu by class and message", rows.size());
  if (rows.size() > kRows) fprintf(out, ", the first %d shown", (int)kRows);
  fprintf(out, "):\n  %-24s %-24s %9s %12s %12s %12s  %s\n", "class", "message", "count", "total", "mean", "longest",
          "the longest at");
  for (size_t n = 0; n < rows.size() && n < kRows; ++n) {
    std::string_view key = handlers.Key(rows[n]);
    const Times& t = handlers.Value(rows[n]);
    uint32_t msg = 0;
    // The number is taken from the key's end by its fixed size, so the class may hold any bytes.
    // memcpy because it need not be aligned there.
    memcpy(&msg, key.data() + key.size() - sizeof msg, sizeof msg);
    char buffer[24];
    std::string cls = '"' + TL_Visible(key.substr(0, key.size() - sizeof msg - 1)) + '"';
    // The mean cannot divide by zero: Record counts a result as soon as it makes the row.
    fprintf(out, "  %-24s %-24s %9lld %12s %12s %12s  %s:%lld\n", cls.c_str(),
            std::string(TL_ShowName(msg, buffer)).c_str(), t.count, TL_Time(t.total).c_str(),
            TL_Time(t.total / (uint64_t)t.count).c_str(), TL_Time(t.longest).c_str(), where.c_str(), t.at);
  }
  fprintf(out, "\nGaps of the loop over %s: %lld", TL_Time(gap_).c_str(), gapCount);
  if (gapCount > (long long)gaps.size()) fprintf(out, " (the %zu longest shown)", gaps.size());
  fprintf(out, "\n");
  for (const Gap& g : gaps)
    fprintf(out, "  thread %u/%u: %s without a message, from %s:%lld to %s:%lld\n", g.pid, g.tid,
            TL_Time(g.length).c_str(), where.c_str(), g.after, where.c_str(), g.before);
}
