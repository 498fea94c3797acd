// What a concurrent log writer writes, shared by the writer and the test
// that reads the log back. Record number `seq` of writer `id` carries the
// code id * kStride + seq, so that every record tells whose it is and where
// it stands in that writer's order.
#pragma once

#include <windows.h>

#include <string>

namespace logwriter {

const int kStride = 1000;  // above any writer's number of records

// Threads of a writer process, each with a window of its own.
const int kThreads = 2;

// One record of each kind in turn: one-write records, a map's growth (the
// "xrealloc" record, then the "map->count" one), the nested record, whose
// opening, inner record and ")" are three writes, and a traced routing of a
// message whose handler routes another (four records; the code is in each
// "message" record's WPARAM and each "result" record's result).
enum Kind { kNote, kGrowMap, kEntry, kNested, kExit, kMessage, kRouted, kKinds };

// Writers start at different kinds, so that at any moment the mix is mixed.
inline Kind KindOf(int id, int seq) { return (Kind)((id + seq) % kKinds); }

struct Message {
  UINT msg;
  const char* name;
};

// Named messages and ones written in the fallback form.
const Message kMessages[] = {{0x0113, "WM_TIMER"}, {0x020A, "#x020A"}, {0x0000, "WM_NULL"}, {0x10000, "#x10000"}};

// The label of a note, entry or exit record with code `code`: "writer", or,
// for a record of `length` characters in all (its leading "\n" counted),
// "writer" followed by as many "-" as make it that long.
inline std::string LabelOf(Kind kind, int code, int length) {
  std::string label = "writer";
  if (length == 0) return label;
  const int rest = (int)sizeof "\n(\"tests\\support\\logwriter.cpp\" " - 1 + (int)std::to_string(code).size() + 1 +
                   (int)label.size() + (kind == kEntry ? 6 : kind == kExit ? 5 : 0) + 1;
  return label + std::string(length > rest ? (size_t)(length - rest) : 0, '-');
}

inline const Message& MessageOf(int seq) { return kMessages[seq % (sizeof kMessages / sizeof kMessages[0])]; }

}  // namespace logwriter
