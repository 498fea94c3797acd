// `tracelog show` and `follow`: each record of the log on one line; a routed
// message and its result on one line, indented by depth, its parameters
// decoded; the program's own records indented with the handler that wrote them.
#pragma once

#include "filter.h"
#include "logreader.h"
#include "output.h"

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

class TL_Show : public TL_Reader::Sink {
 public:
  // `log` names the log in the places of lines that are no records.
  // `slowerThan`: only messages whose handler took longer (microseconds),
  // with what they led to; 0 for all.
  TL_Show(TL_Output* out, const TL_FILTER& filter, bool colour, const std::string& log, uint64_t slowerThan = 0);
  void Record(const TL_RECORD& r) override;
  // Caught up with a growing log: what waits for a result goes out as it
  // stands, and its result follows on a line of its own.
  void Idle();
  // The end of the log: a message without a result is marked so.
  void Finish();
  // A line of the reader's own, between the records.
  void Note(const std::string& text);
  long long Bad() const { return bad_; }
  // Nothing waits and the program's records stand at the left: a show of
  // what follows can start afresh here.
  bool Quiet() const { return pending_.empty() && head_ == entries_.size() && depth_ == 0 && !slowerThan_; }
  // Line numbers written as marks, \x01 number \x02, for a stretch read
  // apart whose first line is not known yet (see parallel.h).
  void MarkLines() { markLines_ = true; }
  // Results without the times that --slower-than needs.
  bool Untimed() const { return untimed_; }

  // Bounds that keep memory constant whatever the log holds.
  enum { kQueued = 4096, kQueuedBytes = 512 * 1024, kPending = 1024, kDeepest = 32, kShown = 2048 };

 private:
  struct Entry {
    size_t begin, end;          // the line in the arena
    size_t tailBegin, tailEnd;  // what its result added
    bool done, keep, always;
  };
  struct Pending {
    uint64_t hwnd;
    uint32_t msg, pid, tid;
    int depth, bits;
    bool timed, taken;
    long long entry;  // its line in the queue (an id, see base_), or -1
    long long first;  // the first line it led to
    std::string_view how;
  };

  size_t Begin();
  long long Commit(size_t begin, bool done, bool always = false);
  Entry* At(long long id);
  void Drain(bool all);
  void Message(const TL_RECORD& r);
  void Result(const TL_RECORD& r);
  void Returned(const TL_RECORD& r);
  void Answer(const TL_RECORD& r);
  void NoResult(const Pending& p);
  void Own(const TL_RECORD& r);
  void Bad(const TL_RECORD& r);
  void Paint(const char* colour, std::string_view text);
  void Indent(int depth);
  void Words(std::string_view words, uint64_t cut);
  void Settled();
  bool InsideTaken() const;

  TL_Output* out_;
  TL_FILTER filter_;
  bool colour_;
  std::string log_;
  uint64_t slowerThan_;
  std::string arena_;           // the queued lines' text
  std::vector<Entry> entries_;  // lines in the log's order, each out once done
  size_t head_ = 0;             // the first entry not yet out
  long long base_ = 0;          // the id of entries_[0]
  std::vector<Pending> pending_;
  int depth_ = 0;               // where the program's own records stand
  long long bad_ = 0;
  long long dropped_ = 0;       // lines not kept under --slower-than
  bool untimed_ = false;
  bool markLines_ = false;
};

// `follow`: show the log at `path` and what is added to it, until `step`
// returns false. `step` is called each time the reader has caught up (the
// program sleeps in it). A log that is not there, or vanishes, is waited
// for; one that comes back, is replaced or rewritten is read from its start.
// A record is shown once it is whole.
void TL_Follow(const std::string& path, TL_Show* show, const std::function<bool()>& step);

// The whole file at `path` through the reader, in large reads: false when
// it could not be opened or read to its end. Stops at Ctrl-C.
bool TL_ReadAll(const std::string& path, TL_Reader* reader);
