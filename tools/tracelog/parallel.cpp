// Whole logs read fast (parallel.h).
#include "parallel.h"

#include "logfile.h"

#include <string.h>

#include <thread>
#include <vector>

namespace {

const size_t kRead = 1 << 20;
const unsigned long long kParallel = 64ull << 20;  // below this, one thread is as fast

// Where the stretch that begins near `at` starts: after a line end whose
// line is whole (not a system text's CR CR LF), best after a top-level
// result, where nothing waits.
unsigned long long Boundary(const std::string& path, unsigned long long at) {
  TL_File file;
  std::vector<char> buffer(kRead);
  if (!file.Open(path) || !file.Seek(at)) return at;
  size_t got = file.Read(buffer.data(), buffer.size());
  std::string_view text(buffer.data(), got);
  size_t fallback = std::string_view::npos;
  for (size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', feed + 1)) {
    if (feed >= 2 && text[feed - 1] == '\r' && text[feed - 2] == '\r') continue;
    size_t start = text.rfind('\n', feed ? feed - 1 : 0);
    if (start == std::string_view::npos || start >= feed) continue;  // the line began before the read
    if (fallback == std::string_view::npos) fallback = feed + 1;
    std::string_view line = text.substr(start + 1, feed - start - 1);
    if (line.find(" result 0 ") != std::string_view::npos) return at + feed + 1;
  }
  return fallback == std::string_view::npos ? at : at + fallback;
}

// Feeds bytes [from, to) of the file to `reader`.
bool Feed(const std::string& path, unsigned long long from, unsigned long long to, TL_Reader* reader) {
  TL_File file;
  if (!file.Open(path) || !file.Seek(from)) return false;
  std::vector<char> buffer(kRead);
  while (from < to && !TL_Stopped()) {
    size_t want = to - from < kRead ? (size_t)(to - from) : kRead;
    size_t got = file.Read(buffer.data(), want);
    if (got == 0) return false;
    reader->Feed(buffer.data(), got);
    from += got;
  }
  return !TL_Stopped();
}

struct Stretch {
  unsigned long long from = 0, to = 0;
  std::unique_ptr<TL_Summary> summary;
  std::unique_ptr<TL_Reader> reader;
  bool read = false;
};

}  // namespace

unsigned TL_Threads(unsigned long long size) {
  if (size < kParallel) return 1;
  unsigned cores = std::thread::hardware_concurrency();
  return cores < 2 ? 1 : cores > 4 ? 4 : cores;
}

std::unique_ptr<TL_Summary> TL_SummarizeAll(const std::string& path, const TL_FILTER& filter, long long* records) {
  TL_LOOK look = TL_Look(path);
  unsigned n = look.entry == TL_FILE ? TL_Threads(look.size) : 1;
  if (n > 1) {
    std::vector<Stretch> stretches(n);
    for (unsigned k = 0; k < n; ++k) {
      stretches[k].from = k == 0 ? 0 : Boundary(path, look.size / n * k);
      if (k) stretches[k - 1].to = stretches[k].from;
    }
    stretches[n - 1].to = look.size;
    std::vector<std::thread> workers;
    for (Stretch& s : stretches) {
      s.summary.reset(new TL_Summary(filter));
      s.summary->Small();
      s.reader.reset(new TL_Reader(s.summary.get()));
      workers.emplace_back([&path, &s] { s.read = Feed(path, s.from, s.to, s.reader.get()); });
    }
    for (std::thread& w : workers) w.join();
    bool exact = true;
    for (const Stretch& s : stretches) exact = exact && s.read && !s.summary->Overflowed();
    if (exact) {
      // In order: a stretch after one that ended in the middle of something
      // is read again, going on from where that one was.
      std::unique_ptr<TL_Summary> total(new TL_Summary(filter));
      size_t current = 0;
      long long base = 0, lines = 0;
      *records = 0;
      for (size_t k = 1; k < n && exact; ++k) {
        Stretch& c = stretches[current];
        if (c.reader->Neutral() && c.summary->Neutral()) {
          total->Add(*c.summary, base);
          base += c.reader->Splitter().Lines();
          *records += c.reader->Records();
          c.summary.reset();
          c.reader.reset();
          current = k;
          continue;
        }
        exact = Feed(path, stretches[k].from, stretches[k].to, c.reader.get());
        stretches[k].summary.reset();
        stretches[k].reader.reset();
      }
      Stretch& c = stretches[current];
      c.reader->Flush();
      total->Add(*c.summary, base);
      *records += c.reader->Records();
      (void)lines;
      if (exact && !c.summary->Overflowed() && !total->Overflowed()) return total;
    }
    if (TL_Stopped()) return nullptr;
  }
  std::unique_ptr<TL_Summary> summary(new TL_Summary(filter));
  TL_Reader reader(summary.get());
  if (!TL_ReadAll(path, &reader)) return nullptr;
  *records = reader.Records();
  return summary;
}

bool TL_ShowAll(const std::string& path, TL_Show* show, TL_Output*) {
  TL_Reader reader(show);
  return TL_ReadAll(path, &reader);
}
