// Reading the trace log back: the bytes cut into records, each record taken
// apart into its fields, and the pieces of a split record put together. Any
// log of the library is valid input; what is no record comes out as a bad
// record, as it is. Memory stays bounded whatever the bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

enum TL_KIND {
  TL_LIST,      // ("path" line words): trace, entry, exit, notes, windowclass, ...
  TL_MESSAGE,   // a routed message on its way in
  TL_RESULT,    // ... and on its way out
  TL_NOTFOUND,  // MsgMapNotFound, its inner WindowMessage joined to it (name empty when it had none)
  TL_INNER,     // WindowMessage on its own
  TL_FAILURE,   // path:line: text (system and AVI errors)
  TL_BAD
};

// Views into the text of one record; valid for the call that hands it over.
struct TL_RECORD {
  TL_KIND kind = TL_BAD;
  long long number = 0;    // its first line in the file (1 is the first line)
  std::string_view text;   // as read, at most TL_Splitter::kLimit bytes
  std::string_view tail;   // the record's last bytes, when `cut` hides them
  uint64_t cut = 0;        // bytes of the record past `text`
  std::string_view path;   // as written, with backslashes
  std::string_view line;   // signed decimal
  std::string_view words;  // TL_LIST: after the line; TL_FAILURE: the report's text
  // TL_MESSAGE, TL_RESULT (name and msg also TL_NOTFOUND, TL_INNER)
  int depth = 0;
  std::string_view hwnd, cls, name, wparam, lparam, answer, result;
  uint32_t msg = 0;
  bool open = false;    // TL_NOTFOUND: its inner record never came (cut off)
  bool closes = false;  // TL_INNER: it ends with the closing of a MsgMapNotFound
  // The fields that came with the process, thread and time (`timed`).
  bool timed = false;
  std::string_view how;  // sent, nested, loop
  uint32_t pid = 0, tid = 0;
  uint64_t time = 0, elapsed = 0;  // microseconds
};

// One record's text (no line end; the lines of a multi-line record joined by
// blanks) into its fields. `tail` and `cut` as in TL_RECORD. Never fails:
// what it cannot read is TL_BAD.
TL_RECORD TL_Parse(std::string_view text, std::string_view tail = std::string_view(), uint64_t cut = 0);

// The value of 0x and hex digits, as the trace writes handles and parameters.
uint64_t TL_Hex(std::string_view hex);

// "src\demo0001.cpp" and 42 as "src/demo0001.cpp:42:", escaped.
std::string TL_Place(std::string_view path, std::string_view line);
// A path with forward slashes.
std::string TL_Slashes(std::string_view path);

// Every byte outside printable ASCII as \xNN, so that no log can drive the
// terminal it is shown on; appended to `to`.
void TL_AppendVisible(std::string* to, std::string_view text);
std::string TL_Visible(std::string_view text);

// Cuts a stream of log bytes into records. A record starts at a line feed;
// the CR of each CR LF goes; a system error's text, whose own line ends
// stand in the file as CR CR LF, continues its record over the following
// lines. A record keeps its first kLimit bytes and its last kTail and counts
// the rest, the same however the reads fall.
class TL_Splitter {
 public:
  enum { kLimit = 64 * 1024, kTail = 64 };
  struct Sink {
    virtual ~Sink() = default;
    // `number` is the record's first line in the file (1 is the first line).
    virtual void Line(std::string_view text, std::string_view tail, uint64_t cut, long long number) = 0;
  };

  explicit TL_Splitter(Sink* sink) : sink_(sink) {}
  void Feed(const char* data, size_t n);
  // No more bytes: what is held is a record of its own (a record has no
  // line end of its own; the next record's line feed ends it).
  void Flush();
  // Bytes held that are not a record yet: a line without its line feed, or
  // a record over several lines.
  bool Holding() const { return partial_.Used() || joining_; }
  // The held line as it stands (empty when there is none or it is joined).
  std::string_view Held() const { return partial_.used ? std::string_view(partial_.head) : std::string_view(); }
  long long Lines() const { return lines_; }

 private:
  // A line gathered over several feeds or lines, its head capped.
  struct Piece {
    std::string head;
    char tail[kTail];
    size_t tailSize = 0;
    uint64_t cut = 0;
    bool used = false;
    bool Used() const { return used; }
    void Clear() {
      head.clear();
      tailSize = 0;
      cut = 0;
      used = false;
    }
    void Add(std::string_view text);
    std::string_view Tail() const;
    void DropLast();  // the last byte, a CR
  };

  void Whole(std::string_view text, uint64_t cut, std::string_view tail);
  void Join(std::string_view text, uint64_t cut, std::string_view tail, bool more);
  void Emit(std::string_view text, std::string_view tail, uint64_t cut);

  Sink* sink_;
  Piece partial_;  // the line so far, when it spans feeds
  Piece joined_;   // a record over several lines
  bool joining_ = false;
  long long lines_ = 0;  // line feeds seen
  long long first_ = 1;  // the first line of the record being emitted
};

// The records of a log, whole: the splitter's records parsed, a nested
// MsgMapNotFound joined to its inner record, and the ")" that closes it
// taken off whichever record it came after (another writer's may come
// between the pieces). Consumers get each record once.
class TL_Reader : TL_Splitter::Sink {
 public:
  struct Sink {
    virtual ~Sink() = default;
    virtual void Record(const TL_RECORD& r) = 0;
  };
  explicit TL_Reader(Sink* sink) : sink_(sink), splitter_(this) {}
  TL_Reader(const TL_Reader&) = delete;
  void Feed(const char* data, size_t n) { splitter_.Feed(data, n); }
  // The end of the log: held bytes are a record, an open nested record is cut off.
  void Flush();
  TL_Splitter& Splitter() { return splitter_; }
  // Nothing held, nothing owed: a fresh reader would go on the same way.
  bool Neutral() const { return !splitter_.Holding() && opens_ == 0 && owed_ == 0; }
  long long Records() const { return records_; }

 private:
  void Line(std::string_view text, std::string_view tail, uint64_t cut, long long number) override;
  void Deliver(TL_RECORD& r);
  void Close(size_t closes);

  enum { kOpens = 16, kOwed = 1024 };
  struct Open {
    std::string place;  // "path" line, as written
    long long number;
    std::string text;
  };
  Sink* sink_;
  TL_Splitter splitter_;
  Open opens_list_[kOpens];
  int opens_ = 0;     // MsgMapNotFound openings waiting for their inner record
  int owed_ = 0;      // ")" still to come for nested records already shown
  long long records_ = 0;
};
