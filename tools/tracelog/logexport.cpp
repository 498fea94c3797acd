// `tracelog export` (logexport.h): a message's slice goes out when its
// result comes, with the time and duration the records carry; a message that
// never returned ends when its thread's next message at its depth comes, or
// at the end. Viewers sort the events themselves.
#include "logexport.h"

#include "msgtable.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

// Turns the stream of records into trace events, holding each message in open_ until something
// ends it. Record matches results to open messages by process, thread, depth, window and message
// number; End then writes the slice, and records without a slice become instants at now_ on the
// thread last seen. Events are appended piecemeal to the output's buffer, so one must be complete
// before the next begins. Finish must come last, as it ends what is still open.
const size_t kOpen = 1024, kThreads = 4096;

}  // namespace

TL_Export::TL_Export(TL_Output* out, const TL_FILTER& filter, bool head) : out_(out), filter_(filter) {
  // FileTaken converts only the record's path, so the filter's own entries are converted once
  // here.
  for (std::string& file : filter_.files) file = TL_Slashes(file);
  if (head)
    out_->Put("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[");
  else
    first_ = false;
}

// JSON text: every byte outside printable ASCII as \u00NN (the log's bytes
// are no UTF-8 that could be trusted), so the file is valid whatever the log.
void TL_Export::String(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string& b = out_->Buffer();
  b += '"';
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      b += (char)c;
    } else {
      char e[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      b.append(e, 6);
    }
  }
  b += '"';
}

void TL_Export::Begin(const char* phase, uint32_t pid, uint32_t tid, uint64_t ts) {
  char head[120];
  // The comma goes before an event, not after it, so the last one leaves none behind. Without the
  // opening, first_ starts false and even the first event gets a comma, joining it to the stretch
  // before.
  int n = snprintf(head, sizeof head, "%s\n{\"ph\":\"%s\",\"pid\":%u,\"tid\":%u,\"ts\":%llu", first_ ? "" : ",",
                   phase, pid, tid, (unsigned long long)ts);
  out_->Buffer().append(head, (size_t)n);
  first_ = false;
}

void TL_Export::Thread(uint32_t pid, uint32_t tid) {
  uint64_t key = (uint64_t)pid << 32 | tid;
  if (std::find(threadsNamed_.begin(), threadsNamed_.end(), key) != threadsNamed_.end()) return;
  // Past the limit a thread goes unnamed, but its events are still written; the cap bounds the
  // linear search above.
  if (threadsNamed_.size() >= kThreads) return;
  threadsNamed_.push_back(key);
  char text[200];
  int n = snprintf(text, sizeof text,
                   "%s\n{\"ph\":\"M\",\"pid\":%u,\"tid\":%u,\"name\":\"thread_name\",\"args\":{\"name\":\"thread %u\"}},"
                   "\n{\"ph\":\"M\",\"pid\":%u,\"name\":\"process_name\",\"args\":{\"name\":\"process %u\"}}",
                   first_ ? "" : ",", pid, tid, tid, pid, pid);
  out_->Buffer().append(text, (size_t)n);
  first_ = false;
}

namespace {

void Copy(char* to, size_t room, std::string_view from) {
  size_t n = from.size() < room - 1 ? from.size() : room - 1;
  if (n) memcpy(to, from.data(), n);
  to[n] = 0;
}

}  // namespace

void TL_Export::End(const Open& o, uint64_t ts, const TL_RECORD* result) {
  if (!o.taken) return;
  // Must precede Begin: it may write whole events of its own, which would otherwise land inside
  // this one.
  Thread(o.pid, o.tid);
  Begin("X", o.pid, o.tid, o.time);
  std::string& b = out_->Buffer();
  char buffer[24];
  b += ",\"dur\":";
  // An end before the start gives 0; the unsigned difference would wrap to a huge duration.
  TL_AppendNumber(&b, (int64_t)(ts > o.time ? ts - o.time : 0));
  b += ",\"cat\":\"message\",\"name\":";
  String(TL_ShowName(o.msg, buffer));
  b += ",\"args\":{\"class\":";
  String(std::string_view(o.cls, o.clsSize));
  b += ",\"hwnd\":";
  String(o.hwndText);
  b += ",\"wParam\":";
  String(o.wparam);
  b += ",\"lParam\":";
  String(o.lparam);
  if (o.how[0]) {
    b += ",\"how\":";
    String(o.how);
  }
  if (result) {
    b += ",\"answer\":";
    String(result->answer);
    b += ",\"result\":";
    String(result->result);
  } else {
    b += ",\"result\":\"none: it never returned\"";
  }
  Line(o.number);
  out_->Added();
}

void TL_Export::Record(const TL_RECORD& r) {
  if (r.kind == TL_MESSAGE || r.kind == TL_RESULT) {
    placed_ = true;
    if (!r.timed) {
      untimed_ = true;
      // Untimed messages and results each advance the clock by one, which keeps their order and
      // nesting visible.
      now_ = ++sequence_;
    } else {
      pid_ = r.pid;
      tid_ = r.tid;
    }
  }
  uint32_t pid = r.timed ? r.pid : pid_, tid = r.timed ? r.tid : tid_;
  uint64_t hwnd = r.kind == TL_MESSAGE || r.kind == TL_RESULT ? TL_Hex(r.hwnd) : 0;
  if (r.kind == TL_MESSAGE) {
    uint64_t ts = r.timed ? r.time : now_;
    now_ = ts;
    // With depths 0, 1 and 2 open on a thread, a new message at depth 1 ends 2, then 1, and stays
    // inside 0. Going backwards writes inner slices first and keeps the indexes still to visit
    // valid across the erase.
    for (size_t i = open_.size(); i-- > 0;) {
      const Open& o = open_[i];
      if (o.pid == pid && o.tid == tid && o.depth >= r.depth) {
        End(o, ts, nullptr);
        open_.erase(open_.begin() + (long)i);
      }
    }
    // Bounds memory in a log full of lost results: the oldest message is written as never
    // returned, and a result that comes for it later finds no match.
    if (open_.size() >= kOpen) {
      End(open_.front(), ts, nullptr);
      open_.erase(open_.begin());
    }
    open_.emplace_back();
    Open& o = open_.back();
    o.pid = pid;
    o.tid = tid;
    o.msg = r.msg;
    o.depth = r.depth;
    o.hwnd = hwnd;
    o.time = ts;
    // Messages the filter refuses are kept too, so that results and depths still match up; End
    // drops them.
    o.taken = filter_.MessageTaken(r, &r.cls);
    o.number = r.number;
    // The record's texts are views that do not outlast this call, hence the copies. The class is
    // cut at 255 bytes, the most clsSize can hold, and has no terminating zero.
    o.clsSize = (unsigned char)(r.cls.size() < sizeof o.cls ? r.cls.size() : sizeof o.cls);
    if (o.clsSize) memcpy(o.cls, r.cls.data(), o.clsSize);
    Copy(o.hwndText, sizeof o.hwndText, r.hwnd);
    Copy(o.wparam, sizeof o.wparam, r.wparam);
    Copy(o.lparam, sizeof o.lparam, r.lparam);
    Copy(o.how, sizeof o.how, r.timed ? r.how : std::string_view());
    return;
  }
  if (r.kind == TL_RESULT) {
    // Newest first, so a repeated message pairs with its latest opening. A result that matches
    // nothing is ignored.
    for (size_t i = open_.size(); i-- > 0;) {
      Open& o = open_[i];
      if (o.pid != pid || o.tid != tid || o.depth != r.depth || o.hwnd != hwnd || o.msg != r.msg) continue;
      // Inner messages still open never returned.
      for (size_t j = open_.size(); j-- > i + 1;)
        if (open_[j].pid == pid && open_[j].tid == tid) {
          End(open_[j], now_, nullptr);
          open_.erase(open_.begin() + (long)j);
        }
      // A message begun at 5000 with 1200 elapsed ends at 6200. now_ only moves forward here, so
      // later instants do not fall before this end.
      uint64_t end = r.timed ? open_[i].time + r.elapsed : now_;
      if (end > now_) now_ = end;
      End(open_[i], end, &r);
      open_.erase(open_.begin() + (long)i);
      return;
    }
    return;
  }
  // The program's own records, and failures, as instants on the thread last seen.
  if (r.kind == TL_BAD) return;
  // Noted before the filters, so a stretch with a bad start is reported even if the record itself
  // is left out.
  if (!placed_) misplaced_ = true;
  // Failures pass whatever the filters say; the program's own records are dropped once any message
  // filter is set.
  if (r.kind != TL_FAILURE && (!filter_.FileTaken(r.path) || filter_.ByMessage())) return;
  Thread(pid, tid);
  Begin("i", pid, tid, now_);
  std::string& b = out_->Buffer();
  b += ",\"s\":\"t\",\"cat\":";
  b += r.kind == TL_FAILURE ? "\"failure\"" : "\"record\"";
  b += ",\"name\":";
  std::string_view words = r.kind == TL_NOTFOUND ? std::string_view("MsgMapNotFound") : r.words;
  String(words.substr(0, 200));
  b += ",\"args\":{\"place\":";
  String(TL_Place(r.path, r.line));
  Line(r.number);
  out_->Added();
}

void TL_Export::Line(long long number) {
  std::string& b = out_->Buffer();
  b += ",\"line\":";
  // String escapes control bytes, so these two marks can only stand around a line number.
  if (markLines_) b += '\x01';
  TL_AppendNumber(&b, number);
  if (markLines_) b += '\x02';
  // Closes both args and the event, so the line number must be the last thing written.
  b += "}}";
}

void TL_Export::Finish() {
  for (size_t i = open_.size(); i-- > 0;) End(open_[i], now_, nullptr);
  open_.clear();
  out_->Put("\n]}\n");
  out_->Flush();
}
