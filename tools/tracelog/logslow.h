// `tracelog slow`: the handlers that took longest, by class and message
// (count, total, mean, longest and where in the log the longest is), and the
// gaps where a thread's loop ran no message for longer than a threshold.
#pragma once

#include "filter.h"
#include "logreader.h"
#include "table.h"

#include <stdio.h>

#include <string>
#include <vector>

class TL_Slow : public TL_Reader::Sink {
 public:
  TL_Slow(const TL_FILTER& filter, uint64_t gap);
  void Record(const TL_RECORD& r) override;
  void Print(FILE* out, const std::string& log) const;

  enum { kRows = 20, kGaps = 20 };
  struct Times {
    long long count = 0;
    uint64_t total = 0, longest = 0;
    long long at = 0;  // the line of the longest
  };
  struct Gap {
    uint32_t pid, tid;
    uint64_t from, length;
    long long after, before;  // the lines around it
  };
  TL_Table<Times> handlers;  // by class, a 0 byte and the message number
  std::vector<Gap> gaps;     // the longest, longest first
  long long gapCount = 0, untimed = 0, timed = 0;

 private:
  struct Pending {
    uint32_t pid, tid, msg;
    int depth;
    uint64_t hwnd, time;
    bool taken;
    long long number;
    std::string key;
  };
  struct Thread {
    uint64_t end;       // when its last message from the loop returned
    long long number;   // that result's line
  };
  TL_FILTER filter_;
  uint64_t gap_;
  std::vector<Pending> pending_;
  TL_Table<Thread> threads_;
};
