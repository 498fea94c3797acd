// `tracelog show` and `follow`: each record of the log on one line, its place
// first; a routed message and its result on one line, indented by depth.
#pragma once

#include "logreader.h"

#include <stdio.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct TL_FILTER {
  std::vector<std::string> files;    // a source file, by its path or its tail
  std::vector<std::string> classes;  // window classes
  std::vector<std::string> names;    // message names
  int categories = 0;                // TL_CATEGORY bits
};

class TL_Show : public TL_Splitter::Sink {
 public:
  // `log` names the log in the places of lines that are no records.
  // `write` puts a line out (fwrite when null).
  typedef void (*WRITE)(FILE* out, std::string_view text);
  TL_Show(FILE* out, const TL_FILTER& filter, bool colour, std::string log, WRITE write = nullptr);
  void Record(std::string_view text, size_t cut, long long number) override;
  // Caught up with a growing log: what waits for a result goes out as it
  // stands, and its result follows on a line of its own.
  void Idle();
  // The end of the log: a message without a result is marked so.
  void Finish();
  // A line of the reader's own, between the records.
  void Note(const std::string& text);
  long long Records() const { return records_; }
  long long Bad() const { return bad_; }

 private:
  struct Entry {
    std::string text;
    bool done;
  };
  struct Pending {
    long long entry;  // its line in the queue (an id, see base_)
    int depth;
    std::string hwnd, name, place, indent;
    bool shown;
  };

  long long Push(std::string text, bool done);
  Entry* At(long long id);
  void Drain(bool all);
  void Message(const TL_RECORD& r);
  void Result(const TL_RECORD& r);
  void NoResult(const Pending& p);
  bool FileShown(const TL_RECORD& r) const;
  bool FiltersMessages() const;
  bool MessageShown(std::string_view name, const std::string_view* cls) const;
  std::string Paint(const char* colour, std::string_view text) const;
  std::string Head(const TL_RECORD& r, int depth) const;

  FILE* out_;
  WRITE write_;
  TL_FILTER filter_;
  bool colour_;
  std::string log_;
  std::deque<Entry> queue_;  // lines in the log's order, each out once done
  long long base_ = 0;       // the id of the queue's front
  std::vector<Pending> pending_;
  long long nested_ = -1;    // the line of an open MsgMapNotFound
  std::string nestedPlace_;
  bool owedClose_ = false;   // its ")" is still to come
  long long records_ = 0;
  long long bad_ = 0;
};

// What is at `path`: nothing, a folder, or a file (its size in `size`).
enum TL_ENTRY { TL_NOTHING, TL_FOLDER, TL_FILE };
TL_ENTRY TL_Look(const std::string& path, unsigned long long* size);

// Feeds the file at `path` from byte `offset` on to `splitter` and returns
// how many bytes it fed; `read` is false when the file could not be opened
// or read to its end.
unsigned long long TL_Read(const std::string& path, unsigned long long offset, TL_Splitter* splitter, bool* read);

// `follow`: show the log at `path` and what is added to it, until `step`
// returns false. `step` is called each time the reader has caught up (the
// program sleeps in it). A log that vanishes is waited for; one that comes
// back, or comes back shorter, is read from its start.
void TL_Follow(const std::string& path, TL_Show* show, const std::function<bool()>& step);
