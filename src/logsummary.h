// `tracelog summary`: what a log holds, counted. Message names with where
// they went (a map, the default procedure, none); classes; source places;
// the messages no map handles, most frequent first; every failure report.
#pragma once

#include "logreader.h"

#include <stdio.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TL_Summary : public TL_Splitter::Sink {
 public:
  void Record(std::string_view text, size_t cut, long long number) override;
  void Print(FILE* out, const std::string& log) const;

  struct Counts {
    long long messages = 0, map = 0, byDefault = 0, none = 0;
  };
  // Tables with more keys than this put the rest under one row, "(others)",
  // so that memory stays bounded whatever the log holds.
  enum { kKeys = 10000 };

  long long records = 0, bad = 0, failures = 0;
  long long firstBad = 0;  // the line of the first bad record

  template <class V>
  class Table {
   public:
    V& operator[](std::string_view key);
    const std::unordered_map<std::string_view, V>& Rows() const { return rows_; }

   private:
    std::deque<std::string> keys_;  // the rows' keys, which do not move
    std::unordered_map<std::string_view, V> rows_;
  };
  Table<Counts> names;
  Table<long long> classes, places, failureTexts;
};
