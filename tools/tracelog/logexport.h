// `tracelog export`: the log in the Trace Event Format, the JSON that
// Perfetto's UI, chrome://tracing and speedscope open: a track per process
// and thread, a slice per message ("X", with its time and duration) nested as
// the handlers nested, the program's own records as instant events.
#pragma once

#include "filter.h"
#include "logreader.h"
#include "output.h"

#include <stdint.h>

#include <string>
#include <vector>

class TL_Export : public TL_Reader::Sink {
 public:
  // `head`: the JSON's opening; a stretch read apart after the first has none.
  TL_Export(TL_Output* out, const TL_FILTER& filter, bool head = true);
  void Record(const TL_RECORD& r) override;
  // Closes what never returned and the JSON.
  void Finish();
  // Records without times: they are laid out one microsecond apart.
  bool Untimed() const { return untimed_; }
  // No slice open: what follows can be exported afresh.
  bool Quiet() const { return open_.empty(); }
  // It began with records it could not place on a thread (a stretch read
  // apart must start at a message).
  bool Misplaced() const { return misplaced_; }
  // Line numbers as marks, as TL_Show::MarkLines.
  void MarkLines() { markLines_ = true; }

 private:
  // A message waiting for its result, with what its slice will show.
  struct Open {
    uint32_t pid, tid, msg;
    int depth;
    uint64_t hwnd, time;
    bool taken;
    long long number;
    unsigned char clsSize;
    char cls[255], hwndText[19], wparam[19], lparam[19], how[7];
  };
  void Begin(const char* phase, uint32_t pid, uint32_t tid, uint64_t ts);
  void End(const Open& o, uint64_t ts, const TL_RECORD* result);
  void Thread(uint32_t pid, uint32_t tid);
  void String(std::string_view s);
  void Line(long long number);

  TL_Output* out_;
  TL_FILTER filter_;
  std::vector<Open> open_;
  std::vector<uint64_t> threadsNamed_;  // pid << 32 | tid
  uint32_t pid_ = 1, tid_ = 1;           // the thread last seen, for instants
  uint64_t now_ = 0, sequence_ = 0;
  bool untimed_ = false, first_ = true, placed_ = false, misplaced_ = false, markLines_ = false;
};
