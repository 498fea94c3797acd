// Reading the trace log back (logreader.h): records cut from the bytes and
// taken apart into views of their own text, since a log may hold gigabytes;
// no allocation per record.
#include "logreader.h"

#include "msgtable.h"

#include <string.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The head of `s` up to the first blank, and `s` past it.
// Tokens are short: a plain loop beats a call to memchr.
inline std::string_view Token(std::string_view* s) {
  const char* p = s->data();
  size_t n = s->size(), i = 0;
  while (i < n && p[i] != ' ') ++i;
  std::string_view token(p, i);
  *s = i < n ? std::string_view(p + i + 1, n - i - 1) : std::string_view();
  return token;
}

// The tail of `s` after its last blank, and `s` before it.
inline std::string_view LastToken(std::string_view* s) {
  const char* p = s->data();
  size_t i = s->size();
  while (i > 0 && p[i - 1] != ' ') --i;
  std::string_view token(p + i, s->size() - i);
  *s = i > 0 ? std::string_view(p, i - 1) : std::string_view();
  return token;
}

bool IsNumber(std::string_view s, bool sign) {
  if (sign && !s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// Decimal digits that fit in `max`; only numbers of 19 digits and more can
// pass 64 bits, so only they are checked digit by digit.
bool Decimal(std::string_view s, uint64_t max, uint64_t* value) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  if (s.size() < 19) {
    for (char c : s) {
      unsigned d = (unsigned)(c - '0');
      if (d > 9) return false;
      v = v * 10 + d;
    }
    if (v > max) return false;
    *value = v;
    return true;
  }
  for (char c : s) {
    if (!IsDigit(c)) return false;
    uint64_t d = (uint64_t)(c - '0');
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  *value = v;
  return true;
}

// 0x and upper-case hex digits at a handle's full width: 8 or 16.
bool IsHex(std::string_view s) {
  if ((s.size() != 10 && s.size() != 18) || s[0] != '0' || s[1] != 'x') return false;
  for (size_t i = 2; i < s.size(); ++i) {
    char c = s[i];
    if (!((unsigned)(c - '0') <= 9 || (unsigned)(c - 'A') <= 5)) return false;
  }
  return true;
}

bool TakeName(std::string_view name, TL_RECORD* r) {
  r->name = name;
  r->msg = TL_LogMessage(name);
  return r->msg != TL_NO_MESSAGE;
}

// A routed record's depth: decimal, at most nine digits so that it fits.
bool TakeDepth(std::string_view depth, TL_RECORD* r) {
  uint64_t d;
  if (depth.size() > 9 || !Decimal(depth, 999999999, &d)) return false;
  r->depth = (int)d;
  return true;
}

bool TakeIds(std::string_view pid, std::string_view tid, TL_RECORD* r) {
  uint64_t p, t;
  if (!Decimal(pid, 0xFFFFFFFFu, &p) || !Decimal(tid, 0xFFFFFFFFu, &t)) return false;
  r->pid = (uint32_t)p;
  r->tid = (uint32_t)t;
  return true;
}

bool ParseMessage(std::string_view s, TL_RECORD* r) {
  std::string_view depth = Token(&s);
  r->hwnd = Token(&s);
  std::string_view last = LastToken(&s);
  if (last == "sent" || last == "nested" || last == "loop") {
    r->timed = true;
    r->how = last;
    std::string_view time = LastToken(&s), tid = LastToken(&s), pid = LastToken(&s);
    if (!Decimal(time, ~(uint64_t)0, &r->time) || !TakeIds(pid, tid, r)) return false;
    last = LastToken(&s);
  }
  r->lparam = last;
  r->wparam = LastToken(&s);
  std::string_view name = LastToken(&s);
  // What is left is the class name in quotes, which may hold blanks.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  r->cls = s.substr(1, s.size() - 2);
  if (!IsHex(r->hwnd) || !IsHex(r->wparam) || !IsHex(r->lparam) || r->wparam.size() != r->hwnd.size() ||
      r->lparam.size() != r->hwnd.size())
    return false;
  return TakeName(name, r) && TakeDepth(depth, r);
}

bool ParseResult(std::string_view s, TL_RECORD* r) {
  std::string_view depth = Token(&s);
  r->hwnd = Token(&s);
  std::string_view name = Token(&s);
  r->answer = Token(&s);
  r->result = Token(&s);
  if (!s.empty()) {
    std::string_view elapsed = Token(&s), pid = Token(&s), tid = Token(&s);
    if (!s.empty() || !Decimal(elapsed, ~(uint64_t)0, &r->elapsed) || !TakeIds(pid, tid, r)) return false;
    r->timed = true;
  }
  if (!IsHex(r->hwnd) || !IsHex(r->result) || r->result.size() != r->hwnd.size()) return false;
  if (r->answer != "map" && r->answer != "default" && r->answer != "none") return false;
  return TakeName(name, r) && TakeDepth(depth, r);
}

// ("path" line words) and the opening of a nested record, ("path" line words
void ParseList(TL_RECORD& r) {
  std::string_view text = r.text;
  // The path ends at the first quote that a blank and the line follow:
  // nothing in a path is escaped, quotes included.
  size_t quote = 1;
  std::string_view rest, line;
  for (;;) {
    const char* q = (const char*)memchr(text.data() + quote + 1, '"', text.size() - quote - 1);
    if (!q) return;
    quote = (size_t)(q - text.data());
    rest = text.substr(quote + 1);
    if (rest.empty() || rest[0] != ' ') continue;
    rest.remove_prefix(1);
    line = Token(&rest);
    if (IsNumber(line, true)) break;
  }
  bool closed = r.cut ? !r.tail.empty() && r.tail.back() == ')' : !rest.empty() && rest.back() == ')';
  if (closed && !r.cut) rest.remove_suffix(1);
  if (rest.empty() && !r.cut) return;
  r.path = text.substr(2, quote - 2);
  r.line = line;
  r.words = rest;
  std::string_view args = rest;
  std::string_view kind = Token(&args);
  if (!r.cut && kind == "MsgMapNotFound" && args.empty()) {
    r.kind = TL_NOTFOUND;
    r.open = !closed;
    return;
  }
  if (!closed) return;
  if (r.cut) {
    r.kind = TL_LIST;  // only the program's own words run so long
  } else if (kind == "message") {
    r.kind = ParseMessage(args, &r) ? TL_MESSAGE : TL_BAD;
  } else if (kind == "result") {
    r.kind = ParseResult(args, &r) ? TL_RESULT : TL_BAD;
  } else if (kind == "WindowMessage") {
    r.closes = !args.empty() && args.back() == ')';
    if (r.closes) args.remove_suffix(1);
    r.kind = TakeName(args, &r) ? TL_INNER : TL_BAD;
  } else {
    r.kind = TL_LIST;
  }
}

// path:line: text
void ParseFailure(TL_RECORD& r) {
  std::string_view text = r.text;
  for (const char* c = (const char*)memchr(text.data(), ':', text.size()); c;
       c = (const char*)memchr(c + 1, ':', (size_t)(text.data() + text.size() - c - 1))) {
    size_t colon = (size_t)(c - text.data());
    size_t end = colon + 1;
    if (end < text.size() && text[end] == '-') ++end;
    size_t digits = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (colon == 0 || end == digits || end - digits > 10 || end + 1 >= text.size() || text[end] != ':' ||
        text[end + 1] != ' ')
      continue;
    r.kind = TL_FAILURE;
    r.path = text.substr(0, colon);
    r.line = text.substr(colon + 1, end - colon - 1);
    r.words = text.substr(end + 2);
    return;
  }
}

}  // namespace

TL_RECORD TL_Parse(std::string_view text, std::string_view tail, uint64_t cut) {
  TL_RECORD r;
  r.text = text;
  r.tail = tail;
  r.cut = cut;
  if (text.size() >= 2 && text[0] == '(' && text[1] == '"')
    ParseList(r);
  else if (!text.empty() && text[0] != '(')
    ParseFailure(r);
  return r;
}

uint64_t TL_Hex(std::string_view hex) {
  uint64_t v = 0;
  for (size_t i = 2; i < hex.size(); ++i) {
    char c = hex[i];
    v = v * 16 + (uint64_t)(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return v;
}

std::string TL_Slashes(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string TL_Place(std::string_view path, std::string_view line) {
  std::string place;
  TL_AppendVisible(&place, TL_Slashes(path));
  place += ':';
  place += line;
  place += ':';
  return place;
}

void TL_AppendVisible(std::string* to, std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  const char* run = text.data();
  const char* end = text.data() + text.size();
  for (const char* p = run; p < end; ++p) {
    unsigned char c = (unsigned char)*p;
    if (c >= 0x20 && c < 0x7F) continue;
    to->append(run, (size_t)(p - run));
    char escaped[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
    to->append(escaped, 4);
    run = p + 1;
  }
  to->append(run, (size_t)(end - run));
}

std::string TL_Visible(std::string_view text) {
  std::string s;
  TL_AppendVisible(&s, text);
  return s;
}

// The splitter ----------------------------------------------------------

void TL_Splitter::Piece::Add(std::string_view text) {
  used = true;
  size_t room = kLimit - head.size();
  if (text.size() <= room && cut == 0) {
    head.append(text.data(), text.size());
    return;
  }
  if (cut == 0) {
    // The tail starts as the end of the head.
    head.append(text.data(), room);
    text.remove_prefix(room);
    tailSize = head.size() < (size_t)kTail ? head.size() : (size_t)kTail;
    memcpy(tail, head.data() + head.size() - tailSize, tailSize);
  }
  cut += text.size();
  if (text.size() >= kTail) {
    memcpy(tail, text.data() + text.size() - kTail, kTail);
    tailSize = kTail;
    return;
  }
  size_t keep = kTail - text.size() < tailSize ? kTail - text.size() : tailSize;
  memmove(tail, tail + tailSize - keep, keep);
  if (!text.empty()) memcpy(tail + keep, text.data(), text.size());
  tailSize = keep + text.size();
}

std::string_view TL_Splitter::Piece::Tail() const {
  if (cut == 0) {
    size_t n = head.size() < (size_t)kTail ? head.size() : (size_t)kTail;
    return std::string_view(head).substr(head.size() - n);
  }
  return std::string_view(tail, tailSize);
}

void TL_Splitter::Piece::DropLast() {
  if (cut) {
    --cut;
    --tailSize;
  } else {
    head.pop_back();
  }
}

void TL_Splitter::Feed(const char* data, size_t n) {
  const char* end = data + n;
  while (data < end) {
    const char* feed = (const char*)memchr(data, '\n', (size_t)(end - data));
    if (!feed) {
      partial_.Add(std::string_view(data, (size_t)(end - data)));
      return;
    }
    std::string_view line(data, (size_t)(feed - data));
    if (partial_.used) {
      partial_.Add(line);
      Whole(partial_.head, partial_.cut, partial_.Tail());
      partial_.Clear();
    } else if (line.size() > kLimit) {
      Whole(line.substr(0, kLimit), line.size() - kLimit, line.substr(line.size() - kTail));
    } else {
      Whole(line, 0, std::string_view());
    }
    ++lines_;
    data = feed + 1;
  }
}

void TL_Splitter::Flush() {
  if (partial_.used) {
    Whole(partial_.head, partial_.cut, partial_.Tail());
    partial_.Clear();
  }
  if (joining_) {
    joining_ = false;
    Emit(joined_.head, joined_.Tail(), joined_.cut);
    joined_.Clear();
  }
}

void TL_Splitter::Whole(std::string_view text, uint64_t cut, std::string_view tail) {
  // Up to two CRs at the end: the line end's, and a system text's own.
  bool more = false;
  for (int i = 0; i < 2; ++i) {
    char last = cut ? (tail.empty() ? 0 : tail.back()) : (text.empty() ? 0 : text.back());
    if (last != '\r') break;
    if (cut) {
      --cut;
      tail.remove_suffix(1);
    } else {
      text.remove_suffix(1);
    }
    more = i == 1;
  }
  if (!cut) tail = std::string_view();
  if (!joining_ && !more) {
    first_ = lines_ + 1;
    Emit(text, tail, cut);
    return;
  }
  Join(text, cut, tail, more);
}

void TL_Splitter::Join(std::string_view text, uint64_t cut, std::string_view tail, bool more) {
  if (!joining_) {
    joining_ = true;
    first_ = lines_ + 1;
    joined_.Clear();
    joined_.used = true;
  } else if (!text.empty() || cut) {
    joined_.Add(" ");
  }
  joined_.Add(text);
  if (cut) {
    if (cut > tail.size()) {
      joined_.Add(std::string_view(tail.data(), 0));
      joined_.cut += cut - tail.size();
    }
    joined_.Add(tail);
  }
  if (!more) {
    joining_ = false;
    Emit(joined_.head, joined_.Tail(), joined_.cut);
    joined_.Clear();
  }
}

void TL_Splitter::Emit(std::string_view text, std::string_view tail, uint64_t cut) {
  if (text.empty() && !cut) return;  // the line ends around records
  sink_->Line(text, tail, cut, first_);
}

// The reader ------------------------------------------------------------

namespace {

bool SamePlace(const TL_RECORD& a, std::string_view place) {
  // place is "path" line as written: compare the text from the path to the line.
  std::string_view mine = a.text.substr(0, (size_t)(a.line.data() + a.line.size() - a.text.data()));
  return mine == place;
}

}  // namespace

// Closes of others' records that came after this one's own ")": they pay
// the closes owed first, then close openings whose inner record never came.
void TL_Reader::Close(size_t closes) {
  size_t pay = closes < (size_t)owed_ ? closes : (size_t)owed_;
  owed_ -= (int)pay;
  for (closes -= pay; closes > 0 && opens_ > 0; --closes) {
    Open& o = opens_list_[--opens_];
    TL_RECORD closed = TL_Parse(o.text);
    closed.number = o.number;
    closed.open = false;
    Deliver(closed);
  }
}

void TL_Reader::Line(std::string_view text, std::string_view tail, uint64_t cut, long long number) {
  ++records_;
  size_t ends = 0;  // the ")" at the end of the line
  if (!cut)
    while (ends < text.size() && text[text.size() - 1 - ends] == ')') ++ends;
  size_t room = (size_t)owed_ + (size_t)opens_;  // closes that can be others'
  if (ends && ends == text.size() && ends <= room) {
    Close(ends);  // closes alone, on a line of their own
    return;
  }
  // Past the record's own ")", as many as can be others' closes: the most
  // that leaves a record that reads.
  size_t strip = ends > 1 ? (ends - 1 < room ? ends - 1 : room) : 0;
  TL_RECORD r = TL_Parse(text.substr(0, text.size() - strip), tail, cut);
  while (r.kind == TL_BAD && strip > 0) {
    --strip;
    r = TL_Parse(text.substr(0, text.size() - strip), tail, cut);
  }
  r.number = number;
  if (r.kind == TL_INNER) {
    for (int i = opens_; i-- > 0;) {
      if (!SamePlace(r, opens_list_[i].place)) continue;
      r.kind = TL_NOTFOUND;
      r.number = opens_list_[i].number;
      if (r.closes) {
        r.closes = false;  // its outer's close, the usual way
      } else if (strip > 0) {
        --strip;  // its outer's close, after another writer's record
      } else if (owed_ < kOwed) {
        ++owed_;
      }
      for (int j = i; j + 1 < opens_; ++j) std::swap(opens_list_[j], opens_list_[j + 1]);
      --opens_;
      break;
    }
  }
  Close(strip);
  if (r.kind == TL_NOTFOUND && r.open) {
    if (opens_ == kOpens) {
      // More openings than writers could leave: the oldest is cut off.
      TL_RECORD old = TL_Parse(opens_list_[0].text);
      old.number = opens_list_[0].number;
      for (int j = 0; j + 1 < opens_; ++j) std::swap(opens_list_[j], opens_list_[j + 1]);
      --opens_;
      Deliver(old);
    }
    Open& o = opens_list_[opens_++];
    o.place.assign(r.text.data(), (size_t)(r.line.data() + r.line.size() - r.text.data()));
    o.text.assign(r.text.data(), r.text.size());
    o.number = number;
    return;
  }
  Deliver(r);
}

void TL_Reader::Deliver(TL_RECORD& r) { sink_->Record(r); }

void TL_Reader::Flush() {
  splitter_.Flush();
  for (int i = 0; i < opens_; ++i) {
    TL_RECORD r = TL_Parse(opens_list_[i].text);
    r.number = opens_list_[i].number;
    Deliver(r);
  }
  opens_ = 0;
  owed_ = 0;
}
