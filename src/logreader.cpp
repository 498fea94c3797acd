// Reading the trace log back (logreader.h): records cut from the bytes, and
// taken apart into views of their own text, since a log may hold gigabytes.
#include "logreader.h"

#include <string.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The head of `s` up to the first blank, and `s` past it.
std::string_view Token(std::string_view* s) {
  size_t blank = s->find(' ');
  std::string_view token = s->substr(0, blank);
  *s = blank == std::string_view::npos ? std::string_view() : s->substr(blank + 1);
  return token;
}

// The tail of `s` after its last blank, and `s` before it.
std::string_view LastToken(std::string_view* s) {
  size_t blank = s->rfind(' ');
  if (blank == std::string_view::npos) {
    std::string_view all = *s;
    *s = std::string_view();
    return all;
  }
  std::string_view token = s->substr(blank + 1);
  *s = s->substr(0, blank);
  return token;
}

bool IsNumber(std::string_view s, bool sign) {
  if (sign && !s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// 0x and upper-case hex digits at a handle's full width: 8 or 16.
bool IsHex(std::string_view s) {
  if ((s.size() != 10 && s.size() != 18) || s[0] != '0' || s[1] != 'x') return false;
  for (char c : s.substr(2))
    if (!IsDigit(c) && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

// A message name as the name table writes it: a macro name or #x and hex.
bool IsName(std::string_view s) {
  bool fallback = s.size() > 2 && s[0] == '#' && s[1] == 'x';
  if (fallback) s.remove_prefix(2);
  if (s.empty() || s.size() > 40) return false;
  for (char c : s)
    if (!IsDigit(c) && !(c >= 'A' && c <= (fallback ? 'F' : 'Z')) && (fallback || c != '_')) return false;
  return true;
}

// A routed record's depth: decimal, at most nine digits so that it fits.
bool TakeDepth(std::string_view depth, TL_RECORD* r) {
  if (!IsNumber(depth, false) || depth.size() > 9) return false;
  r->depth = 0;
  for (char c : depth) r->depth = r->depth * 10 + (c - '0');
  return true;
}

bool ParseMessage(std::string_view s, TL_RECORD* r) {
  std::string_view depth = Token(&s);
  r->hwnd = Token(&s);
  r->lparam = LastToken(&s);
  r->wparam = LastToken(&s);
  r->name = LastToken(&s);
  // What is left is the class name in quotes, which may hold blanks.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  r->cls = s.substr(1, s.size() - 2);
  if (!IsHex(r->hwnd) || !IsName(r->name) || !IsHex(r->wparam) || !IsHex(r->lparam) ||
      r->wparam.size() != r->hwnd.size() || r->lparam.size() != r->hwnd.size())
    return false;
  return TakeDepth(depth, r);
}

bool ParseResult(std::string_view s, TL_RECORD* r) {
  std::string_view depth = Token(&s);
  r->hwnd = Token(&s);
  r->name = Token(&s);
  r->answer = Token(&s);
  r->result = Token(&s);
  if (!s.empty() || !IsHex(r->hwnd) || !IsName(r->name) || !IsHex(r->result) || r->result.size() != r->hwnd.size())
    return false;
  if (r->answer != "map" && r->answer != "default" && r->answer != "none") return false;
  return TakeDepth(depth, r);
}

// ("path" line words) and the opening of a nested record, ("path" line words
TL_RECORD ParseList(std::string_view text) {
  TL_RECORD r;
  // The path ends at the first quote that a blank and the line follow:
  // nothing in a path is escaped, quotes included.
  size_t quote = 1;
  std::string_view rest, line;
  for (;;) {
    quote = text.find('"', quote + 1);
    if (quote == std::string_view::npos) return r;
    rest = text.substr(quote + 1);
    if (rest.empty() || rest[0] != ' ') continue;
    rest.remove_prefix(1);
    line = Token(&rest);
    if (IsNumber(line, true)) break;
  }
  bool closed = !rest.empty() && rest.back() == ')';
  if (closed) rest.remove_suffix(1);
  if (rest.empty()) return r;
  r.path = text.substr(2, quote - 2);
  r.line = line;
  r.place = text.substr(2, line.data() + line.size() - text.data() - 2);
  r.words = rest;
  std::string_view args = rest;
  std::string_view kind = Token(&args);
  if (kind == "MsgMapNotFound" && args.empty()) {
    r.kind = TL_NESTED;
    r.open = !closed;
    return r;
  }
  if (!closed) return r;
  if (kind == "message") {
    r.kind = ParseMessage(args, &r) ? TL_MESSAGE : TL_BAD;
  } else if (kind == "result") {
    r.kind = ParseResult(args, &r) ? TL_RESULT : TL_BAD;
  } else if (kind == "WindowMessage") {
    r.closes = !args.empty() && args.back() == ')';
    if (r.closes) args.remove_suffix(1);
    r.name = args;
    r.kind = IsName(r.name) ? TL_INNER : TL_BAD;
  } else {
    r.kind = TL_LIST;
  }
  return r;
}

// path:line: text
TL_RECORD ParseFailure(std::string_view text) {
  TL_RECORD r;
  for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    size_t end = colon + 1;
    if (end < text.size() && text[end] == '-') ++end;
    size_t digits = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (colon == 0 || end == digits || end + 1 >= text.size() || text[end] != ':' || text[end + 1] != ' ') continue;
    r.kind = TL_FAILURE;
    r.path = text.substr(0, colon);
    r.line = text.substr(colon + 1, end - colon - 1);
    r.place = text.substr(0, end);
    r.words = text.substr(end + 2);
    return r;
  }
  return r;
}

}  // namespace

TL_RECORD TL_Parse(std::string_view text) {
  if (text.size() >= 2 && text[0] == '(' && text[1] == '"') return ParseList(text);
  if (!text.empty() && text[0] != '(') return ParseFailure(text);
  return TL_RECORD();
}

std::string TL_Slashes(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string TL_Place(std::string_view path, std::string_view line) {
  std::string place = TL_Slashes(path);
  place += ':';
  place += line;
  place += ':';
  return place;
}

void TL_Splitter::Feed(const char* data, size_t n) {
  const char* end = data + n;
  while (data < end) {
    const char* feed = (const char*)memchr(data, '\n', (size_t)(end - data));
    if (!feed) {
      Append(&partial_, std::string_view(data, (size_t)(end - data)), &partialCut_);
      return;
    }
    std::string_view line(data, (size_t)(feed - data));
    if (partial_.empty() && partialCut_ == 0) {
      Line(line, 0);
    } else {
      Append(&partial_, line, &partialCut_);
      Line(partial_, partialCut_);
      partial_.clear();
      partialCut_ = 0;
    }
    ++lines_;
    data = feed + 1;
  }
}

void TL_Splitter::Flush() {
  if (!partial_.empty() || partialCut_) {
    Line(partial_, partialCut_);
    partial_.clear();
    partialCut_ = 0;
  }
  if (joining_) {
    joining_ = false;
    Emit(joined_, joinedCut_);
  }
}

void TL_Splitter::Append(std::string* to, std::string_view text, size_t* cut) {
  size_t room = kLimit - to->size();
  if (text.size() > room) {
    *cut += text.size() - room;
    text = text.substr(0, room);
  }
  to->append(text.data(), text.size());
}

void TL_Splitter::Line(std::string_view text, size_t cut) {
  if (!cut && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  // A line that still ends in CR ends a line of a system text: the record
  // goes on in the next line.
  bool more = !cut && !text.empty() && text.back() == '\r';
  if (more) text.remove_suffix(1);
  if (!joining_ && !more) {
    first_ = lines_ + 1;
    Emit(text, cut);
    return;
  }
  if (!joining_) {
    joining_ = true;
    first_ = lines_ + 1;
    joined_.clear();
    joinedCut_ = 0;
  } else if (!text.empty() || cut) {
    Append(&joined_, " ", &joinedCut_);
  }
  Append(&joined_, text, &joinedCut_);
  joinedCut_ += cut;
  if (!more) {
    joining_ = false;
    Emit(joined_, joinedCut_);
  }
}

void TL_Splitter::Emit(std::string_view text, size_t cut) {
  if (text.empty() && !cut) return;  // the line ends around records
  sink_->Record(text, cut, first_);
}

std::string TL_Visible(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    } else {
      s += (char)c;
    }
  }
  return s;
}

