// Whole logs read fast: a large file is cut at line starts into stretches,
// one a thread, each counted apart and added up in order; a stretch whose
// start the one before leaves in the middle of something (a message waiting
// for its result) is read again after it, so counts are exact.
#pragma once

#include "filter.h"
#include "logshow.h"
#include "logsummary.h"

#include <memory>
#include <string>

// The summary of the log at `path`, or null when it cannot be read;
// `records` is how many records it holds.
std::unique_ptr<TL_Summary> TL_SummarizeAll(const std::string& path, const TL_FILTER& filter, long long* records);

// `show` of a whole log: false when it cannot be read. A large file is read
// by parts of the same filter and colour; `show` reads a small one, and
// `bad` is how many lines were unreadable.
bool TL_ShowAll(const std::string& path, TL_Show* show, TL_Output* out, const TL_FILTER& filter, bool colour,
                uint64_t slowerThan, long long* bad);

// `export` of a whole log; `untimed` when its records carry no times.
bool TL_ExportAll(const std::string& path, TL_Output* out, const TL_FILTER& filter, bool* untimed);

// How many threads read a file of `size` bytes: 1 for small ones, at most
// `most` (each holds its stretch and what it made of it in memory).
unsigned TL_Threads(unsigned long long size, unsigned most = 4);
// The size from which a file is read by several threads (tests make it small).
void TL_ParallelFrom(unsigned long long bytes);
