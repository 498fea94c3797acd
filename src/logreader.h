// Reading the trace log back: the bytes cut into records, and each record
// taken apart into its fields. Any log of the library is valid input; what
// is no record (torn, truncated, binary) comes out as a bad record, as it is.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

enum TL_KIND {
  TL_LIST,       // ("path" line words): trace, entry, exit, notes, windowclass, ...
  TL_MESSAGE,    // a routed message on its way in
  TL_RESULT,     // ... and on its way out
  TL_NESTED,     // MsgMapNotFound: its opening, or the whole record
  TL_INNER,      // WindowMessage: on its own, or inside MsgMapNotFound
  TL_FAILURE,    // path:line: text (system and AVI errors)
  TL_BAD
};

// Views into the text given to TL_Parse.
struct TL_RECORD {
  TL_KIND kind = TL_BAD;
  std::string_view path;   // as written, with backslashes
  std::string_view line;   // signed decimal
  std::string_view words;  // TL_LIST: after the line; TL_FAILURE: the report's text
  std::string_view place;  // the source of path through line, as one key
  // TL_MESSAGE, TL_RESULT (name also TL_NESTED, TL_INNER)
  int depth = 0;
  std::string_view hwnd, cls, name, wparam, lparam, answer, result;
  bool open = false;    // TL_NESTED: the opening only, its inner record follows
  bool closes = false;  // TL_INNER: ends with the closing of MsgMapNotFound
};

// One record's text (no line end; the lines of a multi-line record joined by
// blanks) into its fields. Never fails: what it cannot read is TL_BAD.
TL_RECORD TL_Parse(std::string_view text);

// "src\demo0001.cpp" and 42 as "src/demo0001.cpp:42:".
std::string TL_Place(std::string_view path, std::string_view line);
// A path with forward slashes.
std::string TL_Slashes(std::string_view path);

// Control bytes as \xNN, so that a torn or binary line cannot drive the
// terminal it is shown on.
std::string TL_Visible(std::string_view text);

// Cuts a stream of log bytes into records. A record starts at a line feed;
// the CR of each CR LF goes; a system error's text, whose own line ends stand
// in the file as CR CR LF, continues its record over the following lines.
// Lines longer than the limit keep their head and count the rest, so memory
// stays bounded whatever the input.
class TL_Splitter {
 public:
  enum { kLimit = 64 * 1024 };
  struct Sink {
    virtual ~Sink() = default;
    // `number` is the record's first line in the file (1 is the first line).
    virtual void Record(std::string_view text, size_t cut, long long number) = 0;
  };

  explicit TL_Splitter(Sink* sink) : sink_(sink) {}
  void Feed(const char* data, size_t n);
  // No more bytes for now: the line in progress is a record of its own
  // (a record has no line end of its own; the next record's line feed ends it).
  void Flush();

 private:
  void Line(std::string_view text, size_t cut);
  void Append(std::string* to, std::string_view text, size_t* cut);
  void Emit(std::string_view text, size_t cut);

  Sink* sink_;
  std::string partial_;  // the line so far, when it spans feeds
  size_t partialCut_ = 0;
  std::string joined_;   // a record over several lines
  size_t joinedCut_ = 0;
  bool joining_ = false;
  long long lines_ = 0;  // line feeds seen
  long long first_ = 1;  // the first line of the record being joined
};
