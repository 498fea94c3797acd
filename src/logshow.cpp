// `tracelog show` and `follow` (logshow.h): records become lines in the
// log's order, a routed message waiting in a bounded queue for its result.
#include "logshow.h"

#include "msgcategory.h"

#include <limits.h>
#include <windows.h>

#include <vector>

namespace {

const char kBold[] = "\033[1m";
const char kRed[] = "\033[1;31m";
const char kYellow[] = "\033[33m";
const char kMagenta[] = "\033[35m";

// Bounds that keep memory constant whatever the log holds.
const size_t kQueued = 4096;
const size_t kPending = 1024;
const int kDeepest = 32;

// Two spaces a level, levelling off at 32: depths 32 and 40 both give 64 spaces.
std::string Indent(int depth) { return std::string(2 * (size_t)(depth < kDeepest ? depth : kDeepest), ' '); }

}  // namespace

TL_Show::TL_Show(FILE* out, const TL_FILTER& filter, bool colour, std::string log, WRITE write)
    : out_(out), write_(write), filter_(filter), colour_(colour), log_(std::move(log)) {
  // The filter's paths go through the same conversion that FileShown applies to a record's path,
  // so the two compare as plain text.
  for (std::string& file : filter_.files) file = TL_Slashes(file);
}

std::string TL_Show::Paint(const char* colour, std::string_view text) const {
  if (!colour_) return std::string(text);
  return colour + std::string(text) + "\033[0m";
}

std::string TL_Show::Head(const TL_RECORD& r, int depth) const {
  return TL_Place(r.path, r.line) + ' ' + Indent(depth);
}

// A filter matches a whole path or its tail from a slash on: "a.cpp" matches "src/a.cpp" but not
// "data.cpp", where the character before the tail is "t".
bool TL_Show::FileShown(const TL_RECORD& r) const {
  if (filter_.files.empty()) return true;
  std::string path = TL_Slashes(r.path);
  for (const std::string& file : filter_.files) {
    if (path == file) return true;
    if (path.size() > file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0 &&
        path[path.size() - file.size() - 1] == '/')
      return true;
  }
  return false;
}

// Records that are no messages pass only filters by file.
bool TL_Show::FiltersMessages() const {
  return !filter_.classes.empty() || !filter_.names.empty() || filter_.categories;
}

// `cls` is null where the record does not tell the class.
bool TL_Show::MessageShown(std::string_view name, const std::string_view* cls) const {
  // Names in one list are alternatives, but each list that is set must match. With a class filter,
  // a null `cls` fails.
  if (!filter_.classes.empty()) {
    bool match = false;
    for (const std::string& c : filter_.classes) match = match || (cls && *cls == c);
    if (!match) return false;
  }
  if (!filter_.names.empty()) {
    bool match = false;
    for (const std::string& n : filter_.names) match = match || name == n;
    if (!match) return false;
  }
  return !filter_.categories || (filter_.categories & TL_Category(name));
}

// The id is taken before Drain, which may pop the new line at once. With base_ at 10 and three
// lines queued after the push, it is 12, and it stays valid as lines before it leave.
long long TL_Show::Push(std::string text, bool done) {
  queue_.push_back({std::move(text), done});
  long long id = base_ + (long long)queue_.size() - 1;
  Drain(false);
  return id;
}

// Null for a line already put out, and for -1, since base_ starts at 0. The pointer must not be
// used after a Drain, which may pop its line.
TL_Show::Entry* TL_Show::At(long long id) {
  if (id < base_ || id >= base_ + (long long)queue_.size()) return nullptr;
  return &queue_[(size_t)(id - base_)];
}

// Stops at the first line not done, so finished lines behind it wait and the log's order holds.
// `all` or a queue beyond kQueued forces the front out as it stands.
void TL_Show::Drain(bool all) {
  while (!queue_.empty() && (queue_.front().done || all || queue_.size() > kQueued)) {
    Entry& front = queue_.front();
    if (!front.done) {
      // The Pending stays in the list when its line leaves; its result then finds no entry and
      // goes on a "<-" line. An open MsgMapNotFound matches none here and gets no mark.
      for (const Pending& p : pending_)
        if (p.entry == base_) front.text += " -> (pending)";
    }
    if (!front.text.empty()) {  // a line filtered out after it was queued
      front.text += '\n';
      if (write_)
        write_(out_, front.text);
      else
        fwrite(front.text.data(), 1, front.text.size(), out_);
    }
    queue_.pop_front();
    // Moves in step with pop_front, or every id held elsewhere would point at the wrong line.
    ++base_;
  }
}

// Leaves the removal of `p` to the caller. A line still queued is marked done but not drained
// here; it leaves with the next Drain.
void TL_Show::NoResult(const Pending& p) {
  if (!p.shown) return;
  std::string mark = Paint(kYellow, "no result");
  if (Entry* e = At(p.entry)) {
    e->text += " -> " + mark;
    e->done = true;
  } else {
    Push(p.place + ' ' + p.indent + "<- " + p.hwnd + ' ' + p.name + " -> " + mark, true);
  }
}

void TL_Show::Message(const TL_RECORD& r) {
  // A window's next message at the same depth: the last one never returned.
  for (size_t i = pending_.size(); i-- > 0;) {
    if (pending_[i].depth == r.depth && pending_[i].hwnd == r.hwnd) {
      NoResult(pending_[i]);
      pending_.erase(pending_.begin() + (long)i);
    }
  }
  // The oldest message is given up to make room; should its result still come, Result treats it as
  // one without a message.
  if (pending_.size() >= kPending) {
    NoResult(pending_.front());
    pending_.erase(pending_.begin());
  }
  Pending p;
  p.depth = r.depth;
  p.hwnd = std::string(r.hwnd);
  p.name = std::string(r.name);
  p.place = TL_Place(r.path, r.line);
  p.indent = Indent(r.depth);
  // A hidden message is tracked too, so that its result is matched and swallowed instead of
  // appearing as one without a message.
  p.shown = FileShown(r) && MessageShown(r.name, &r.cls);
  p.entry = -1;
  if (p.shown) {
    std::string text = p.place + ' ' + p.indent + p.hwnd + " \"" + TL_Visible(r.cls) + "\" " + Paint(kBold, r.name) +
                       ' ' + std::string(r.wparam) + ' ' + std::string(r.lparam);
    p.entry = Push(std::move(text), false);
  }
  pending_.push_back(std::move(p));
}

void TL_Show::Result(const TL_RECORD& r) {
  std::string tail = " -> " + std::string(r.answer) + ' ' + std::string(r.result);
  for (size_t i = pending_.size(); i-- > 0;) {
    Pending& p = pending_[i];
    // Message leaves at most one entry per depth and window, so a different name here means that
    // no waiting message owns this result.
    if (p.depth != r.depth || p.hwnd != r.hwnd || p.name != r.name) continue;
    if (p.shown) {
      if (Entry* e = At(p.entry)) {
        e->text += tail;
        e->done = true;
        Drain(false);
      } else {
        Push(Head(r, r.depth) + "<- " + p.hwnd + ' ' + p.name + tail, true);
      }
    }
    pending_.erase(pending_.begin() + (long)i);
    return;
  }
  // A result is checked without a class, so any class filter hides these lines.
  if (FileShown(r) && MessageShown(r.name, nullptr))
    Push(Head(r, r.depth) + "<- " + std::string(r.hwnd) + ' ' + std::string(r.name) + tail +
             Paint(kYellow, " (no message record)"),
         true);
}

void TL_Show::Record(std::string_view text, size_t cut, long long number) {
  ++records_;
  // The ")" that an inner record left owing has come as a record by itself: it is counted, but
  // gives no line.
  if (owedClose_ && text == ")") {
    owedClose_ = false;
    return;
  }
  // A record that lost bytes is not parsed; an empty one stands in for it.
  TL_RECORD r = cut ? TL_RECORD() : TL_Parse(text);
  switch (r.kind) {
    case TL_MESSAGE:
      Message(r);
      return;
    case TL_RESULT:
      Result(r);
      return;
    case TL_NESTED:
      if (!r.open) {
        if (FileShown(r) && !FiltersMessages())
          Push(Head(r, 0) + "MsgMapNotFound", true);
        return;
      }
      // An earlier MsgMapNotFound that got no inner record is released first, so that the Drain
      // inside Push can let it out ahead of the new one.
      if (Entry* e = At(nested_)) e->done = true;
      nested_ = Push(Head(r, 0) + "MsgMapNotFound", false);
      nestedPlace_ = std::string(r.place);
      owedClose_ = false;
      return;
    case TL_INNER: {
      bool shown = FileShown(r) && MessageShown(r.name, nullptr);
      Entry* e = At(nested_);
      // Joined only if the outer line is still queued and has the same place; otherwise the inner
      // record gets a line of its own.
      if (e && nestedPlace_ == r.place) {
        e->text += ' ' + Paint(kBold, r.name);
        e->done = true;
        // The outer line was queued before the message's name was known, so the filters can drop
        // it only now.
        if (!shown) e->text.clear();  // filtered out: an empty line is dropped below
        nested_ = -1;
        owedClose_ = !r.closes;
        Drain(false);
        return;
      }
      if (shown) Push(Head(r, 0) + "WindowMessage " + Paint(kBold, r.name) + (r.closes ? ")" : ""), true);
      return;
    }
    case TL_LIST: {
      std::string_view words = r.words;
      // The owed ")" may also end a list: "a b)" is shown as "a b".
      if (owedClose_ && !words.empty() && words.back() == ')') {
        words.remove_suffix(1);
        owedClose_ = false;
      }
      if (FileShown(r) && !FiltersMessages())
        Push(Head(r, 0) + TL_Visible(words), true);
      return;
    }
    case TL_FAILURE:
      // Errors, like unreadable records below, are shown whatever the filters say.
      Push(TL_Place(r.path, r.line) + ' ' + Paint(kRed, "error:") + ' ' + TL_Visible(r.words), true);
      return;
    case TL_BAD:
      break;
  }
  ++bad_;
  std::string line = log_ + ':' + std::to_string(number) + ": " + Paint(kMagenta, "unreadable:") + ' ' + TL_Visible(text);
  if (cut) line += " ... (" + std::to_string(cut) + " more bytes)";
  Push(std::move(line), true);
}

// pending_ is kept, so that results arriving later can still be matched to their messages.
void TL_Show::Idle() {
  Drain(true);
  fflush(out_);
}

void TL_Show::Finish() {
  // Must come before the Drain below, which would otherwise mark these messages "(pending)"
  // instead of "no result".
  for (const Pending& p : pending_) NoResult(p);
  pending_.clear();
  if (Entry* e = At(nested_)) {
    e->text += Paint(kYellow, " (cut off)");
    e->done = true;
    ++bad_;
  }
  nested_ = -1;
  Drain(true);
  fflush(out_);
}

void TL_Show::Note(const std::string& text) {
  // Empties the queue first, so the note follows everything read so far and is itself put out at
  // once.
  Drain(true);
  Push("tracelog: " + text, true);
  fflush(out_);
}

TL_ENTRY TL_Look(const std::string& path, unsigned long long* size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return TL_NOTHING;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return TL_FOLDER;
  // Widened before the shift, as the halves have 32 bits each: high 1 and low 5 make 4294967301.
  if (size) *size = (unsigned long long)data.nFileSizeHigh << 32 | data.nFileSizeLow;
  return TL_FILE;
}

unsigned long long TL_Read(const std::string& path, unsigned long long offset, TL_Splitter* splitter, bool* read) {
  unsigned long long fed = 0;
  *read = false;
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return 0;
  std::vector<char> buffer(1 << 20);
  // fseek takes a long, 32 bits in both Windows builds: beyond that, the
  // rest is read past.
  unsigned long long skip = offset;
  // An offset of 3000000000 seeks to 2147483647 and leaves 852516353 bytes to read past. If the
  // seek fails, `skip` keeps the whole offset and the loop reads past all of it.
  if (fseek(in, (long)(skip < LONG_MAX ? skip : LONG_MAX), SEEK_SET) == 0) skip -= skip < LONG_MAX ? skip : LONG_MAX;
  for (;;) {
    // The last skipping read asks for just what remains, so it ends exactly at `offset` and drops
    // no byte that should be fed.
    size_t want = skip && skip < buffer.size() ? (size_t)skip : buffer.size();
    size_t got = fread(buffer.data(), 1, want, in);
    if (got == 0) break;
    if (skip) {
      skip -= got;
      continue;
    }
    splitter->Feed(buffer.data(), got);
    // Skipped bytes are not counted, so the caller can add the result to its offset.
    fed += got;
  }
  *read = !ferror(in);
  fclose(in);
  return fed;
}

void TL_Follow(const std::string& path, TL_Show* show, const std::function<bool()>& step) {
  TL_Splitter splitter(show);
  unsigned long long offset = 0;
  bool gone = false;
  for (;;) {
    unsigned long long size = 0;
    bool there = TL_Look(path, &size) == TL_FILE;
    // `gone` keeps the note to one per absence. A folder at the path counts as absence too.
    if (!there && !gone) {
      show->Note(path + " is gone; waiting for it");
      gone = true;
    }
    if (there && (gone || size < offset)) {
      // Back, or begun anew: read from its start.
      show->Note(path + (gone ? " is back" : " was emptied") + "; reading it from the start");
      gone = false;
      // A new splitter, so that nothing held from the old content runs into the new.
      splitter = TL_Splitter(show);
      offset = 0;
    }
    if (there && size > offset) {
      // Open only while reading, so that the log can be deleted meanwhile.
      bool read;
      // Advances by the bytes fed, not to `size`: what was appended during the read is not shown
      // twice.
      offset += TL_Read(path, offset, &splitter, &read);
    }
    splitter.Flush();
    // Comes after Flush and before `step`, so that whatever Flush hands over is on screen while
    // the program sleeps.
    show->Idle();
    if (!step()) break;
  }
  splitter.Flush();
  show->Finish();
}
