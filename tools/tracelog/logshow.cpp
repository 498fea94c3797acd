// `tracelog show` and `follow` (logshow.h): records become lines in the
// log's order, a routed message waiting in a bounded queue for its result.
#include "logshow.h"

#include "decode.h"
#include "logfile.h"
#include "msgtable.h"

#include <string.h>

#include <memory>

namespace {

// Terminal escape sequences. kPlain resets every attribute, so it ends any of the other four.
const char kBold[] = "\033[1m";
const char kRed[] = "\033[1;31m";
const char kYellow[] = "\033[33m";
const char kMagenta[] = "\033[35m";
const char kPlain[] = "\033[0m";

void AppendNumber(std::string* to, long long n) { TL_AppendNumber(to, n); }

}  // namespace

// The log's name is escaped once here, so Bad can append log_ to the arena as it stands.
TL_Show::TL_Show(TL_Output* out, const TL_FILTER& filter, bool colour, const std::string& log, uint64_t slowerThan)
    : out_(out), filter_(filter), colour_(colour), log_(TL_Visible(log)), slowerThan_(slowerThan) {
  // File filters get forward slashes, so src\demo.cpp and src/demo.cpp come out as the same
  // filter.
  for (std::string& file : filter_.files) file = TL_Slashes(file);
  arena_.reserve(1 << 16);
}

// Colour marks are the reader's own, around text it chose or escaped.
void TL_Show::Paint(const char* colour, std::string_view text) {
  if (colour_) arena_ += colour;
  arena_.append(text.data(), text.size());
  if (colour_) arena_ += kPlain;
}

// Two blanks a level up to kDeepest: depth 3 gives 6 blanks, depth 40 gives 64 like depth 32.
void TL_Show::Indent(int depth) {
  arena_.append(2 * (size_t)(depth < kDeepest ? depth : kDeepest), ' ');
}

// Marks where a line starts in the arena. Nothing may drain between Begin and its Commit: a drain
// that empties the queue clears the arena, and the offset would point nowhere.
size_t TL_Show::Begin() { return arena_.size(); }

// Queues the text written since `begin` as one line with an empty tail. The id is taken before
// Drain, which may put the line out at once and move base_; the caller then holds an id for which
// At gives null.
long long TL_Show::Commit(size_t begin, bool done, bool always) {
  entries_.push_back({begin, arena_.size(), arena_.size(), arena_.size(), done, false, always});
  long long id = base_ + (long long)entries_.size() - 1;
  Drain(false);
  return id;
}

// An id stays good while the queue moves, an Entry pointer does not: the next Commit or Drain may
// move or clear entries_. Ids already out, and the -1 of a message without a line, lie below base_
// + head_ and give null.
TL_Show::Entry* TL_Show::At(long long id) {
  if (id < base_ + (long long)head_ || id >= base_ + (long long)entries_.size()) return nullptr;
  return &entries_[(size_t)(id - base_)];
}

// Puts lines out from the head and stops at the first undecided one, so the log's order holds.
// `all`, or a full queue, forces undecided lines out as well.
void TL_Show::Drain(bool all) {
  std::string& out = out_->Buffer();
  while (head_ < entries_.size()) {
    Entry& e = entries_[head_];
    // The arena is cleared only once the queue is empty, so its size also counts lines already
    // out. Past kQueuedBytes this stays true through the whole loop, which empties the queue and
    // frees the text.
    bool full = entries_.size() - head_ > kQueued || arena_.size() > kQueuedBytes;
    if (!e.done && !all && !full) break;
    // Under --slower-than an undecided line may turn out not to belong in the output, so a forced
    // drain leaves it out. It is counted only when lack of room forced it.
    if (!e.done && slowerThan_ && !e.keep && !e.always) {
      if (!all) ++dropped_;  // undecided and more than can be held
    } else if (e.end > e.begin) {
      // The line and its tail may lie far apart in the arena, as other lines were written while
      // the result was awaited. Settled empties the range of a line it rejects, and such a line
      // prints nothing, not even a line end.
      out.append(arena_, e.begin, e.end - e.begin);
      out.append(arena_, e.tailBegin, e.tailEnd - e.tailBegin);
      if (!e.done) {
        // A message forced out before its result is marked, and its Pending loses the link to the
        // line. NoResult or Result then finds no entry and writes a "<-" line instead.
        for (Pending& p : pending_)
          if (p.entry == base_ + (long long)head_) {
            out += " -> (pending)";
            p.entry = -1;
          }
      }
      out += '\n';
      out_->Added();
    }
    ++head_;
  }
  if (head_ == entries_.size()) {
    // Everything is out: the queue starts again at the front of its memory.
    base_ += (long long)entries_.size();
    entries_.clear();
    head_ = 0;
    arena_.clear();
  }
}

// Whether a record of the program's own may be shown where it stands. With no message waiting it
// passes only without a filter by message and without --slower-than. Otherwise the newest waiting
// message decides; under --slower-than without a message filter every such record is queued, and
// Settled sorts them out.
bool TL_Show::InsideTaken() const {
  if (pending_.empty()) return !filter_.ByMessage() && !slowerThan_;
  return pending_.back().taken || (!filter_.ByMessage() && slowerThan_);
}

// Shows at most kShown bytes and counts the others, those the splitter cut included: 3000 bytes
// with a cut of 100 show 2048 and "1052 more bytes". The count is of bytes as read, before
// escaping.
void TL_Show::Words(std::string_view words, uint64_t cut) {
  uint64_t more = cut;
  if (words.size() > kShown) {
    more += words.size() - kShown;
    words = words.substr(0, kShown);
  }
  TL_AppendVisible(&arena_, words);
  if (more) {
    arena_ += " ... (";
    AppendNumber(&arena_, (long long)more);
    arena_ += " more bytes)";
  }
}

// A message whose line is still queued gets the mark as its tail; one whose line is out gets a
// line of its own. A message the filter refused leaves no trace.
void TL_Show::NoResult(const Pending& p) {
  if (!p.taken) return;
  if (Entry* e = At(p.entry)) {
    e->tailBegin = arena_.size();
    arena_ += " -> ";
    Paint(kYellow, "no result");
    e->tailEnd = arena_.size();
    e->done = true;
    return;
  }
  size_t begin = Begin();
  char buffer[24];
  Indent(p.depth);
  arena_ += "<- ";
  char hwnd[24];
  // The handle is written again from its value, as the record's text is gone by now. 32 bits give
  // 8 digits, 64 give 16.
  snprintf(hwnd, sizeof hwnd, "0x%0*llX", p.bits / 4, (unsigned long long)p.hwnd);
  arena_ += hwnd;
  arena_ += ' ';
  arena_ += TL_ShowName(p.msg, buffer);
  arena_ += " -> ";
  Paint(kYellow, "no result");
  Commit(begin, true);
}

void TL_Show::Message(const TL_RECORD& r) {
  uint64_t hwnd = TL_Hex(r.hwnd);
  // A thread's next message at the same depth: the ones at that depth and
  // deeper never returned. Without thread ids, only the same window tells.
  for (size_t i = pending_.size(); i-- > 0;) {
    const Pending& p = pending_[i];
    bool same = r.timed && p.timed ? p.pid == r.pid && p.tid == r.tid && p.depth >= r.depth
                                   : p.depth == r.depth && p.hwnd == hwnd;
    if (same) {
      NoResult(p);
      pending_.erase(pending_.begin() + (long)i);
    }
  }
  // At the bound the oldest waiting message is given up as if it had never returned; a result that
  // still comes for it is then one without a message record.
  if (pending_.size() >= kPending) {
    NoResult(pending_.front());
    pending_.erase(pending_.begin());
  }
  Pending p;
  p.hwnd = hwnd;
  p.msg = r.msg;
  p.pid = r.pid;
  p.tid = r.tid;
  p.depth = r.depth;
  // "0x" and 8 digits make 10 characters, a 32-bit handle; any other length counts as 64.
  p.bits = r.hwnd.size() == 10 ? 32 : 64;
  p.timed = r.timed;
  // Literals, not r.how itself: the record's views end with this call, while the Pending outlives
  // it.
  p.how = r.how == "sent" ? "sent" : r.how == "nested" ? "nested" : "loop";
  p.taken = filter_.MessageTaken(r, &r.cls);
  p.entry = -1;
  // The id the next line will get: this message's own when it is taken, otherwise that of the
  // first line queued after it.
  p.first = base_ + (long long)entries_.size();
  if (p.taken) {
    size_t begin = Begin();
    char buffer[24];
    Indent(r.depth);
    arena_.append(r.hwnd.data(), r.hwnd.size());
    arena_ += " \"";
    TL_AppendVisible(&arena_, r.cls);
    arena_ += "\" ";
    Paint(kBold, TL_ShowName(r.msg, buffer));
    arena_ += ' ';
    arena_.append(r.wparam.data(), r.wparam.size());
    arena_ += ' ';
    arena_.append(r.lparam.data(), r.lparam.size());
    TL_DecodeParameters(&arena_, r.msg, TL_Hex(r.wparam), TL_Hex(r.lparam), p.bits);
    p.entry = Commit(begin, false);
  }
  // Refused messages wait too. Their results must find them, and InsideTaken needs them to judge
  // the records written inside.
  pending_.push_back(p);
  // What the handler writes from here on stands one level deeper, until Result sets the depth
  // back.
  depth_ = r.depth + 1;
}

// A result on a line of its own: "<- HWND NAME".
void TL_Show::Returned(const TL_RECORD& r) {
  char buffer[24];
  Indent(r.depth);
  arena_ += "<- ";
  arena_.append(r.hwnd.data(), r.hwnd.size());
  arena_ += ' ';
  arena_ += TL_ShowName(r.msg, buffer);
}

void TL_Show::Answer(const TL_RECORD& r) {
  arena_ += " -> ";
  arena_.append(r.answer.data(), r.answer.size());
  arena_ += ' ';
  arena_.append(r.result.data(), r.result.size());
}

// Pairs the result with the newest waiting message of the same depth, window and message, and of
// the same thread when both are timed. The answer becomes the tail of the message's line if that
// is still queued, or else a "<-" line.
void TL_Show::Result(const TL_RECORD& r) {
  depth_ = r.depth;
  uint64_t hwnd = TL_Hex(r.hwnd);
  int bits = r.hwnd.size() == 10 ? 32 : 64;
  if (!r.timed) untimed_ = true;
  for (size_t i = pending_.size(); i-- > 0;) {
    // A copy, because the element is erased before its fields are used.
    Pending p = pending_[i];
    if (p.depth != r.depth || p.hwnd != hwnd || p.msg != r.msg || p.timed != r.timed ||
        (r.timed && (p.pid != r.pid || p.tid != r.tid)))
      continue;
    pending_.erase(pending_.begin() + (long)i);
    if (!p.taken) return Settled();
    Entry* e = At(p.entry);
    size_t begin = Begin();
    if (!e) Returned(r);
    // With the message's line still queued only the answer is written, and the tail starts here.
    // Otherwise the "<-" text precedes it, and Commit takes both from `begin`.
    size_t tail = arena_.size();
    Answer(r);
    TL_DecodeResult(&arena_, r.msg, TL_Hex(r.result), bits);
    if (r.timed) {
      arena_ += " (";
      TL_AppendTime(&arena_, r.elapsed);
      arena_ += ") ";
      arena_.append(p.how.data(), p.how.size());
      arena_ += ' ';
      AppendNumber(&arena_, r.pid);
      arena_ += '/';
      AppendNumber(&arena_, r.tid);
    }
    // Strictly longer: with a limit of 5000 microseconds, 5000 is not slow and 5001 is.
    bool slow = r.timed && r.elapsed > slowerThan_;
    if (slowerThan_ && slow) {
      // Everything queued since the message began is kept, nested messages that were fast
      // themselves included. At skips ids already out.
      for (long long id = p.first; id < base_ + (long long)entries_.size(); ++id)
        if (Entry* k = At(id)) k->keep = true;
    }
    if (e) {
      e->tailBegin = tail;
      e->tailEnd = arena_.size();
      e->done = true;
      if (slowerThan_ && slow) e->keep = true;
    } else {
      long long id = Commit(begin, true);
      if (Entry* k = At(id)) k->keep = slow;
    }
    return Settled();
  }
  // No waiting message matched. The result is shown by itself, but not under --slower-than, where
  // there is no message to judge.
  if (filter_.MessageTaken(r, nullptr) && !slowerThan_) {
    size_t begin = Begin();
    Returned(r);
    Answer(r);
    Paint(kYellow, " (no message record)");
    Commit(begin, true);
  }
}

// Under --slower-than a line is decided once the outermost message it lies
// in has returned: kept when something around it was slow.
void TL_Show::Settled() {
  // pending_ holds the messages of all threads, so the decision falls only when none of them
  // waits.
  if (slowerThan_ && pending_.empty()) {
    bool any = false;
    for (size_t i = head_; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      // An empty range makes Drain pass over the line. Errors and bad records carry `always` and
      // stay.
      if (!e.keep && !e.always) e.end = e.begin, e.tailEnd = e.tailBegin;
      any = any || e.keep;
      e.done = true;
    }
    if (any && dropped_) {
      Note(std::to_string(dropped_) + " lines inside it were not kept: more than tracelog holds");
      dropped_ = 0;
    }
  }
  Drain(false);
}

// Queues one of the program's own records at the depth of the handler that wrote it, if both its
// file and its surroundings pass the filters.
void TL_Show::Own(const TL_RECORD& r) {
  // A record about a message (MsgMapNotFound) passes the filters by message too.
  bool aboutMessage = (r.kind == TL_NOTFOUND && !r.name.empty()) || r.kind == TL_INNER;
  if (!filter_.FileTaken(r.path) || !(InsideTaken() || (aboutMessage && !slowerThan_ && filter_.NameTaken(r.msg))))
    return;
  size_t begin = Begin();
  Indent(depth_);
  arena_ += TL_Place(r.path, r.line);
  arena_ += ' ';
  if (r.kind == TL_NOTFOUND) {
    char buffer[24];
    arena_ += "MsgMapNotFound";
    if (r.open) {
      Paint(kYellow, " (cut off)");
    } else if (!r.name.empty()) {
      arena_ += ' ';
      Paint(kBold, TL_ShowName(r.msg, buffer));
    }
  } else if (r.kind == TL_INNER) {
    char buffer[24];
    arena_ += "WindowMessage ";
    Paint(kBold, TL_ShowName(r.msg, buffer));
    if (r.closes) arena_ += ')';
  } else {
    Words(r.words, r.cut);
  }
  // Without --slower-than the line is complete at once; with it, the line stays undecided until
  // Settled.
  Commit(begin, !slowerThan_);
}

void TL_Show::Bad(const TL_RECORD& r) {
  ++bad_;
  size_t begin = Begin();
  arena_ += log_;
  arena_ += ':';
  if (markLines_) arena_ += '\x01';
  AppendNumber(&arena_, r.number);
  if (markLines_) arena_ += '\x02';
  arena_ += ": ";
  Paint(kMagenta, "unreadable:");
  arena_ += ' ';
  Words(r.text, r.cut);
  // `always` carries the line past Settled and past a forced drain, whatever the messages around
  // it took.
  Commit(begin, !slowerThan_, true);
}

void TL_Show::Record(const TL_RECORD& r) {
  switch (r.kind) {
    case TL_MESSAGE:
      return Message(r);
    case TL_RESULT:
      return Result(r);
    case TL_NOTFOUND:
      // A nested record that was cut off counts as bad, though it is shown as a MsgMapNotFound.
      if (r.open) ++bad_;
      return Own(r);
    case TL_LIST:
    case TL_INNER:
      return Own(r);
    case TL_FAILURE: {
      size_t begin = Begin();
      Indent(depth_);
      arena_ += TL_Place(r.path, r.line);
      arena_ += ' ';
      Paint(kRed, "error:");
      arena_ += ' ';
      Words(r.words, r.cut);
      Commit(begin, !slowerThan_, true);
      return;
    }
    case TL_BAD:
      return Bad(r);
  }
}

// Under --slower-than nothing is forced out, since Drain would discard the lines still undecided.
void TL_Show::Idle() {
  if (!slowerThan_) Drain(true);
  out_->Flush();
}

void TL_Show::Finish() {
  // The waiting list must be empty before Settled, which otherwise decides nothing.
  for (const Pending& p : pending_) NoResult(p);
  pending_.clear();
  Settled();
  Drain(true);
  out_->Flush();
}

// Everything queued goes out first, so the note stands after the records read before it, and it is
// flushed at once.
void TL_Show::Note(const std::string& text) {
  Drain(true);
  size_t begin = Begin();
  arena_ += "tracelog: ";
  TL_AppendVisible(&arena_, text);
  Commit(begin, true, true);
  Drain(true);
  out_->Flush();
}

// Reading ----------------------------------------------------------------

namespace {

const size_t kRead = 1 << 20;

}  // namespace

bool TL_ReadAll(const std::string& path, TL_Reader* reader) {
  TL_File file;
  if (!file.Open(path)) return false;
  std::unique_ptr<char[]> buffer(new char[kRead]);
  for (size_t got; (got = file.Read(buffer.get(), kRead)) > 0;) reader->Feed(buffer.get(), got);
  // Flushed even after a failed read, so the records read up to there still reach the sink.
  reader->Flush();
  return !file.Failed();
}

void TL_Follow(const std::string& path, TL_Show* show, const std::function<bool()>& step) {
  std::unique_ptr<TL_Reader> reader(new TL_Reader(show));
  std::unique_ptr<char[]> buffer(new char[kRead]);
  uint64_t offset = 0, device = 0, index = 0;
  std::string recent;  // the last bytes read, to tell a log rewritten in place
  bool gone = false, first = true, seen = false;
  int quiet = 0;
  // Bytes the old reader holds are shown before the note. The new reader counts lines from 1 again
  // and owes no closing parenthesis to the old content.
  auto restart = [&](const std::string& why) {
    reader->Flush();
    show->Note(path + why + "; reading it from the start");
    reader.reset(new TL_Reader(show));
    offset = 0;
    recent.clear();
  };
  for (;;) {
    // Each round looks at the path and opens it afresh, so a file put in place of the old one is
    // noticed.
    TL_LOOK look = TL_Look(path);
    bool there = look.entry == TL_FILE || look.entry == TL_STREAM;
    // `gone` makes this a single note, however many rounds the log stays away.
    if (!there && !gone) {
      reader->Flush();
      show->Note(path + (first ? " is not there yet; waiting for it" : " is gone; waiting for it"));
      gone = true;
    }
    bool grew = false;
    if (there) {
      TL_File file;
      bool opened = file.Open(path);
      uint64_t d = 0, i = 0;
      if (opened) file.Identity(&d, &i);
      // The tests run from the plainest sign to the subtlest, and one at most applies in a round.
      // A log seen for the first time needs no restart, as nothing of it has been read.
      if (gone && seen) {
        restart(" is back");
      } else if (gone) {
        show->Note(path + " is there now");
      } else if (!first && (d != device || i != index)) {
        restart(" was replaced");
      } else if (!gone && look.entry == TL_FILE && look.size < offset) {
        // Fewer bytes than were already read means the content was cut. A stream is left out, as
        // its size tells nothing here.
        restart(" was cut short");
      } else if (opened && !recent.empty() && look.entry == TL_FILE) {
        // Same file and no shorter, yet perhaps rewritten: the bytes just before the offset are
        // read again and compared. At offset 1000 with 64 kept, these are bytes 936 to 999.
        std::string before(recent.size(), '\0');
        if (file.Seek(offset - recent.size()) && file.Read(&before[0], before.size()) == before.size() &&
            before != recent)
          restart(" was written anew");
      }
      gone = false;
      seen = true;
      device = d;
      index = i;
      // A restart above has set the offset to 0, so the new content is read in this same round.
      if (opened && (look.entry == TL_STREAM || look.size > offset) && (look.entry == TL_STREAM || file.Seek(offset))) {
        for (size_t got; (got = file.Read(buffer.get(), kRead)) > 0;) {
          reader->Feed(buffer.get(), got);
          offset += got;
          grew = true;
          // Keeps the last 64 bytes over all reads: after reads of 100 and 10 bytes, 54 of the
          // first and the 10 of the second.
          size_t keep = got < 64 ? got : 64;
          recent.append(buffer.get() + got - keep, keep);
          if (recent.size() > 64) recent.erase(0, recent.size() - 64);
          if (look.entry == TL_STREAM) break;  // a stream gives what it has, then waits
        }
      }
    }
    first = false;
    // A line without its line feed is shown once it reads as a whole record,
    // or once it has stood still for two looks: another writer may be
    // halfway through it.
    TL_Splitter& splitter = reader->Splitter();
    if (splitter.Holding()) {
      // Growth sets the count back. A partial line read in one round reaches 2 in the second round
      // after it without new bytes, and is then flushed.
      quiet = grew ? 0 : quiet + 1;
      std::string_view held = splitter.Held();
      TL_RECORD r = TL_Parse(held);
      // A closing parenthesis alone proves little: the text of a failure is free and may go on
      // after one, and an open MsgMapNotFound still waits for its inner record.
      bool whole = !held.empty() && held.back() == ')' && r.kind != TL_BAD && r.kind != TL_FAILURE &&
                   !(r.kind == TL_NOTFOUND && r.open);
      if (whole || quiet >= 2) splitter.Flush();
    }
    // Output is brought up to date before `step`, in which the program sleeps.
    show->Idle();
    if (TL_Stopped() || !step()) break;
  }
  reader->Flush();
  show->Finish();
}
