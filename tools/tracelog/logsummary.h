// `tracelog summary`: what a log holds, counted. Message names with where
// they went (a map, the default procedure, none) and how they came; classes,
// windows, threads and source places; each class's messages that reached no
// map; every failure report. Tables of bounded size.
#pragma once

#include "filter.h"
#include "logreader.h"
#include "table.h"

#include <stdio.h>

#include <string>
#include <vector>

class TL_Summary : public TL_Reader::Sink {
 public:
  explicit TL_Summary(const TL_FILTER& filter = TL_FILTER());
  void Record(const TL_RECORD& r) override;
  // `records` is how many records the reader cut.
  void Print(FILE* out, const std::string& log, long long records) const;
  // Counts of the next stretch of the same log, read apart, added.
  void Add(const TL_Summary& next, long long lineBase);
  // No message waits for its result: counts of a stretch that starts here
  // can be kept apart.
  bool Neutral() const { return pending_.empty(); }
  // Tables of a stretch kept small; Overflowed says they were too small.
  void Small();
  bool Overflowed() const;

  struct Counts {
    long long messages = 0, map = 0, byDefault = 0, none = 0, sent = 0, nested = 0, loop = 0;
  };
  long long bad = 0, failures = 0, timed = 0, untimed = 0;
  long long firstBad = 0;  // the line of the first bad record
  TL_Table<Counts> names;        // by message number (4 bytes)
  TL_Table<Counts> classNames;   // by class, a 0 byte and the number
  TL_Table<long long> classes, windows, threads, places, failureTexts;

 private:
  struct Pending {
    uint32_t pid, tid, msg;
    int depth;
    uint64_t hwnd;
    bool timed, taken;
    size_t clsSize;
    char cls[256];
  };
  void Message(const TL_RECORD& r);
  void Result(const TL_RECORD& r);
  void Count(Counts& c, const TL_RECORD& r);

  TL_FILTER filter_;
  std::vector<Pending> pending_;
  std::string key_;  // a composite key, built without allocating
};
