// Which records a command takes: the filters of the command line. Several
// values of one filter mean any of them; different filters must all hold.
#pragma once

#include "logreader.h"

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

struct TL_FILTER {
  std::vector<std::string> files;    // a source file, by its path or its tail
  std::vector<std::string> classes;  // window classes, without regard to case
  std::vector<uint32_t> messages;    // message numbers
  int categories = 0;                // TL_CATEGORY bits
  std::vector<uint64_t> hwnds;
  std::vector<uint32_t> threads, processes;

  // Any filter that only a message can pass: records of the program's own
  // are then taken only inside a message that passes.
  bool ByMessage() const;
  bool FileTaken(std::string_view path) const;
  // A message number, where only its name and category are known.
  bool NameTaken(uint32_t msg) const;
  // A routed message; `cls` is null where the record does not tell it.
  bool MessageTaken(const TL_RECORD& r, const std::string_view* cls) const;
};

// "16ms", "500us", "1.5s", "2" (milliseconds) in microseconds; false when it is none.
bool TL_Duration(std::string_view text, uint64_t* us);
// "0x00030060", "30060", "0x30060": a window handle; false when it is none.
bool TL_Handle(std::string_view text, uint64_t* value);
// Decimal or 0x hex, 32 bits.
bool TL_Id(std::string_view text, uint32_t* value);
// Microseconds as "0.135 ms", "12 us", "2.500 s".
std::string TL_Time(uint64_t us);
void TL_AppendTime(std::string* to, uint64_t us);
// A number in decimal, without the run-time's formatting (it is on every line).
void TL_AppendNumber(std::string* to, int64_t n);
