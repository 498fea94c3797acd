// Whole logs read fast (parallel.h).
#include "parallel.h"

#include "logexport.h"
#include "logfile.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

unsigned long long parallelFrom = 64ull << 20;  // below this, one thread is as fast
const size_t kStretch = 128 * 1024, kLook = 16 * 1024, kPiece = 128 * 1024;

// Where a stretch that is cut at `at` starts, from the bytes from `at` on
// only, so that the stretches on both sides find the same place: the start
// of a line with a message from the loop (depth 0), where nothing waits,
// after a whole line (not a system text's CR CR LF); failing that within
// 4 MB, the first such line start. `size` when there is none. Read in small
// pieces: memory stays small however long the lines.
unsigned long long StretchStart(TL_File& file, std::vector<char>& buffer, unsigned long long at,
                                unsigned long long size) {
  const size_t piece = 16 * 1024, line = 256;
  if (buffer.size() < piece) buffer.resize(piece);
  unsigned long long fallback = size, pos = at;
  char before[2] = {0, 0};  // the two bytes before the piece
  while (pos < size && pos - at < (4u << 20)) {
    if (!file.Seek(pos)) break;
    size_t got = file.Read(buffer.data(), size - pos < piece ? (size_t)(size - pos) : piece);
    if (got == 0) break;
    for (const char* f = (const char*)memchr(buffer.data(), '\n', got); f;
         f = (const char*)memchr(f + 1, '\n', (size_t)(buffer.data() + got - f - 1))) {
      size_t i = (size_t)(f - buffer.data());
      unsigned long long feed = pos + i;
      if (feed < at + 2) continue;
      char b1 = i >= 1 ? buffer[i - 1] : before[1], b2 = i >= 2 ? buffer[i - 2] : i == 1 ? before[1] : before[0];
      if (b1 == '\r' && b2 == '\r') continue;
      if (fallback == size) fallback = feed + 1;
      char next[line];
      size_t have = got - i - 1 < line ? got - i - 1 : line;
      memcpy(next, f + 1, have);
      if (have < line && feed + 1 + have < size) {  // the line runs past the piece
        unsigned long long from = feed + 1 + have;
        if (file.Seek(from)) have += file.Read(next + have, line - have);
        file.Seek(pos + got);
      }
      std::string_view text(next, have);
      size_t end = text.find('\n');
      if (end != std::string_view::npos && end < 200 && text.substr(0, end).find(" message 0 ") != std::string_view::npos)
        return feed + 1;
    }
    before[0] = got >= 2 ? buffer[got - 2] : before[1];
    before[1] = buffer[got - 1];
    pos += got;
  }
  return fallback;
}

// Feeds bytes [from, to) of the file to `feed`.
template <class Feed>
bool FeedRange(TL_File& file, std::vector<char>& buffer, unsigned long long from, unsigned long long to, Feed feed) {
  if (buffer.size() < kPiece) buffer.resize(kPiece);
  if (!file.Seek(from)) return false;
  while (from < to && !TL_Stopped()) {
    size_t want = to - from < buffer.size() ? (size_t)(to - from) : buffer.size();
    size_t got = file.Read(buffer.data(), want);
    if (got == 0) return false;
    feed(buffer.data(), got);
    from += got;
  }
  return !TL_Stopped();
}

// One stretch read apart: a reader and what it feeds, writing to memory.
struct Part {
  virtual ~Part() = default;
  virtual void Feed(const char* data, size_t n) = 0;
  virtual bool Quiet() = 0;        // a fresh part could go on from here
  virtual bool StartedWell() = 0;  // its start needed nothing from before
  virtual TL_Output& Out() = 0;
  virtual TL_Reader& Reader() = 0;
  virtual void Finish() = 0;
  virtual long long Bad() { return 0; }
};

struct ShowPart : Part {
  TL_Output out{nullptr};
  TL_Show show;
  TL_Reader reader{&show};
  ShowPart(const TL_FILTER& f, bool colour, const std::string& log) : show(&out, f, colour, log) { show.MarkLines(); }
  void Feed(const char* d, size_t n) override { reader.Feed(d, n); }
  bool Quiet() override { return reader.Neutral() && show.Quiet(); }
  bool StartedWell() override { return true; }
  TL_Output& Out() override { return out; }
  TL_Reader& Reader() override { return reader; }
  void Finish() override {
    reader.Flush();
    show.Finish();
  }
  long long Bad() override { return show.Bad(); }
};

struct ExportPart : Part {
  TL_Output out{nullptr};
  TL_Export trace;
  TL_Reader reader{&trace};
  ExportPart(const TL_FILTER& f, bool head) : trace(&out, f, head) { trace.MarkLines(); }
  void Feed(const char* d, size_t n) override { reader.Feed(d, n); }
  bool Quiet() override { return reader.Neutral() && trace.Quiet(); }
  bool StartedWell() override { return !trace.Misplaced() && !trace.Untimed(); }
  TL_Output& Out() override { return out; }
  TL_Reader& Reader() override { return reader; }
  void Finish() override {
    reader.Flush();
    trace.Finish();
  }
};

// What a part wrote, to the real output, its marked line numbers made whole.
void Deliver(TL_Output& part, TL_Output* out, long long base) {
  part.Drain([&](const std::string& text) {
    size_t at = 0;
    // A mark never spans blocks: a line is formatted whole before a block is closed.
    for (size_t mark; (mark = text.find('\x01', at)) != std::string::npos;) {
      size_t end = text.find('\x02', mark);
      out->Put(std::string_view(text).substr(at, mark - at));
      std::string number;
      TL_AppendNumber(&number, base + atoll(text.c_str() + mark + 1));
      out->Put(number);
      at = end + 1;
    }
    out->Put(std::string_view(text).substr(at));
  });
}

// Stretches of a large log read by several threads, their output put out in
// the log's order; a stretch that cannot start afresh (the one before left
// something waiting) is read again by the part before it, going on from
// where that one stands.
template <class Make>
bool ReadInOrder(const std::string& path, unsigned long long size, unsigned threads, TL_Output* out, Make make,
                 long long* bad) {
  size_t n = (size_t)((size + kStretch - 1) / kStretch);
  size_t window = threads + 1;  // stretches read ahead, bounding memory
  std::vector<std::unique_ptr<Part>> parts(n);
  std::vector<unsigned long long> starts(n, 0), ends(n, 0);
  std::vector<char> done(n, 0), fine(n, 0);
  std::mutex lock;
  std::condition_variable room, ready;  // a stretch may be read; a stretch was read
  size_t next = 0, merged = 0;
  bool failed = false;
  auto work = [&] {
    TL_File file;
    std::vector<char> buffer(kLook);
    bool opened = file.Open(path);
    for (;;) {
      size_t k;
      {
        std::unique_lock<std::mutex> hold(lock);
        if (!opened) {
          failed = true;
          ready.notify_one();
        }
        room.wait(hold, [&] { return next >= n || failed || next < merged + window; });
        if (next >= n || failed) return;
        k = next++;
      }
      unsigned long long from = k == 0 ? 0 : StretchStart(file, buffer, k * kStretch, size);
      unsigned long long to = k + 1 == n ? size : StretchStart(file, buffer, (k + 1) * kStretch, size);
      if (to < from) to = from;
      std::unique_ptr<Part> part = make(k);
      bool ok = FeedRange(file, buffer, from, to, [&](const char* d, size_t got) { part->Feed(d, got); });
      std::lock_guard<std::mutex> hold(lock);
      starts[k] = from;
      ends[k] = to;
      parts[k] = std::move(part);
      fine[k] = ok;
      done[k] = 1;
      ready.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  std::unique_ptr<Part> current;
  long long base = 0;  // the lines before the current part
  TL_File file;
  std::vector<char> buffer(kStretch);
  bool read = file.Open(path);
  for (size_t k = 0; k < n && read; ++k) {
    std::unique_ptr<Part> part;
    unsigned long long from, to;
    {
      std::unique_lock<std::mutex> hold(lock);
      ready.wait(hold, [&] { return done[k] || failed; });
      if (failed) {
        read = false;
        break;
      }
      part = std::move(parts[k]);
      read = fine[k];
      from = starts[k];
      to = ends[k];
    }
    if (!read) break;
    if (!current || (current->Quiet() && part->StartedWell())) {
      if (current) {
        base += current->Reader().Splitter().Lines();
        *bad += current->Bad();
      }
      current = std::move(part);
    } else {
      part.reset();
      Part* c = current.get();
      read = FeedRange(file, buffer, from, to, [c](const char* d, size_t got) { c->Feed(d, got); });
    }
    {
      std::lock_guard<std::mutex> hold(lock);
      merged = k + 1;
    }
    room.notify_one();
    Deliver(current->Out(), out, base);
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    failed = failed || !read;
    next = n;
  }
  room.notify_all();
  for (std::thread& t : pool) t.join();
  if (read && current) {
    current->Finish();
    Deliver(current->Out(), out, base);
    *bad += current->Bad();
  }
  out->Flush();
  return read && !TL_Stopped();
}

// Whether the log's first routed record carries the times: stretches of a
// log without them cannot be laid out apart.
bool TimedLog(const std::string& path) {
  TL_File file;
  std::vector<char> buffer(kLook);
  if (!file.Open(path)) return false;
  std::string_view text(buffer.data(), file.Read(buffer.data(), buffer.size()));
  for (size_t at = text.find(" message "); at != std::string_view::npos; at = text.find(" message ", at + 1)) {
    size_t start = text.rfind('\n', at), end = text.find('\n', at);
    if (start == std::string_view::npos || end == std::string_view::npos) break;
    std::string_view line = text.substr(start + 1, end - start - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TL_RECORD r = TL_Parse(line);
    if (r.kind == TL_MESSAGE) return r.timed;
  }
  return false;
}

struct Stretch {
  unsigned long long from = 0, to = 0;
  std::unique_ptr<TL_Summary> summary;
  std::unique_ptr<TL_Reader> reader;
  bool read = false;
};

}  // namespace

unsigned TL_Threads(unsigned long long size, unsigned most) {
  if (size < parallelFrom) return 1;
  unsigned cores = std::thread::hardware_concurrency();
  if (parallelFrom < 1024 && cores < 4) cores = 4;  // tests: several threads on any machine
  return cores < 2 ? 1 : cores > most ? most : cores;
}

void TL_ParallelFrom(unsigned long long bytes) { parallelFrom = bytes; }

// The summary's stretches are few and large, one a thread: counts take
// little memory, and adding them up is the same in any order of reading.
std::unique_ptr<TL_Summary> TL_SummarizeAll(const std::string& path, const TL_FILTER& filter, long long* records) {
  TL_LOOK look = TL_Look(path);
  unsigned n = look.entry == TL_FILE ? TL_Threads(look.size, 12) : 1;
  if (n > 1) {
    std::vector<Stretch> stretches(n);
    {
      TL_File file;
      std::vector<char> buffer(kLook);
      if (!file.Open(path)) return nullptr;
      for (unsigned k = 1; k < n; ++k) {
        stretches[k].from = std::max(stretches[k - 1].from, StretchStart(file, buffer, look.size / n * k, look.size));
        stretches[k - 1].to = stretches[k].from;
      }
      stretches[n - 1].to = look.size;
    }
    std::vector<std::thread> workers;
    for (Stretch& s : stretches) {
      s.summary.reset(new TL_Summary(filter));
      s.summary->Small();
      s.reader.reset(new TL_Reader(s.summary.get()));
      workers.emplace_back([&path, &s] {
        TL_File file;
        std::vector<char> buffer;
        TL_Reader* reader = s.reader.get();
        s.read = file.Open(path) &&
                 FeedRange(file, buffer, s.from, s.to, [reader](const char* d, size_t got) { reader->Feed(d, got); });
      });
    }
    for (std::thread& w : workers) w.join();
    bool exact = true;
    for (const Stretch& s : stretches) exact = exact && s.read && !s.summary->Overflowed();
    if (exact) {
      // In order: a stretch after one that ended in the middle of something
      // is read again, going on from where that one was.
      std::unique_ptr<TL_Summary> total(new TL_Summary(filter));
      size_t current = 0;
      long long base = 0;
      *records = 0;
      TL_File file;
      std::vector<char> buffer;
      exact = file.Open(path);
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
        TL_Reader* reader = c.reader.get();
        exact = FeedRange(file, buffer, stretches[k].from, stretches[k].to,
                          [reader](const char* d, size_t got) { reader->Feed(d, got); });
        stretches[k].summary.reset();
        stretches[k].reader.reset();
      }
      Stretch& c = stretches[current];
      if (exact) {
        c.reader->Flush();
        total->Add(*c.summary, base);
        *records += c.reader->Records();
        if (!c.summary->Overflowed() && !total->Overflowed()) return total;
      }
    }
    if (TL_Stopped()) return nullptr;
  }
  std::unique_ptr<TL_Summary> summary(new TL_Summary(filter));
  TL_Reader reader(summary.get());
  if (!TL_ReadAll(path, &reader)) return nullptr;
  *records = reader.Records();
  return summary;
}

bool TL_ShowAll(const std::string& path, TL_Show* show, TL_Output* out, const TL_FILTER& filter, bool colour,
                uint64_t slowerThan, long long* bad) {
  TL_LOOK look = TL_Look(path);
  unsigned n = look.entry == TL_FILE && !slowerThan ? TL_Threads(look.size, 8) : 1;
  *bad = 0;
  if (n > 1) {
    return ReadInOrder(
        path, look.size, n, out,
        [&](size_t) { return std::unique_ptr<Part>(new ShowPart(filter, colour, path)); }, bad);
  }
  TL_Reader reader(show);
  bool read = TL_ReadAll(path, &reader);
  show->Finish();
  *bad = show->Bad();
  return read;
}

bool TL_ExportAll(const std::string& path, TL_Output* out, const TL_FILTER& filter, bool* untimed) {
  TL_LOOK look = TL_Look(path);
  unsigned n = look.entry == TL_FILE ? TL_Threads(look.size, 6) : 1;
  *untimed = false;
  if (n > 1 && TimedLog(path)) {
    long long bad = 0;
    return ReadInOrder(
        path, look.size, n, out,
        [&](size_t k) { return std::unique_ptr<Part>(new ExportPart(filter, k == 0)); }, &bad);
  }
  TL_Export trace(out, filter);
  TL_Reader reader(&trace);
  bool read = TL_ReadAll(path, &reader);
  trace.Finish();
  *untimed = trace.Untimed();
  return read;
}
