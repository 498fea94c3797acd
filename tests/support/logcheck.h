// What the support suites share beyond testkit: log bytes compared with the
// library's own source lines left open, the platform's texts for error codes,
// and the child's side of the death tests.
#pragma once

#include "testkit.h"

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace logcheck {

// Compares `actual` with `expected` byte for byte, except that each "@" in
// `expected` stands for a source line of the library's own: a decimal number,
// stored into `lines` in the order met; each "%" stands for an unsigned
// decimal number that is not kept (a time).
::testing::AssertionResult Matches(const std::string& actual, const std::string& expected,
                                   std::vector<int>* lines = nullptr);

// The same comparison as a matcher, for what a death test's child wrote.
::testing::Matcher<const std::string&> Bytes(const std::string& expected);

// The bytes as they read in a failure message: CR, LF and backslash escaped,
// other bytes outside printable ASCII as \xNN.
std::string Visible(const std::string& bytes);

// A handle or message value as the trace of routed messages writes it: 0x
// and upper-case hex digits, as many as the type has.
std::string Hex(uintptr_t value);

// The end of a routed message's records as this thread writes them: the
// "message" record's " PID TID TIME HOW)" and the "result" record's
// " ELAPSED PID TID)", with "%" for the times.
std::string Writer();  // " PID TID"
std::string MessageEnd(const char* how);
std::string ResultEnd();

// The platform's text for a system error code, as FormatMessageA gives it.
std::string SystemText(DWORD code);

// The bytes a text becomes in the log file: every "\n" is "\r\n" there, also
// the one of a system text's own "\r\n".
std::string InFile(const std::string& text);

// The ways a log is deleted: as tracelog off does (the C run-time's remove),
// and the platform's own (DeleteFileA; unlink, as rm does, on the host).
struct Deleter {
  const char* what;
  void (*remove)();
};
extern const Deleter kDeleters[2];

// A directory where the log file would be, and its removal.
void MakeLogDirectory();
void RemoveLogDirectory();
void MakeLogReadOnly(bool readOnly);

// Runs `check` with the log file read-only, as a process that the file's
// mode binds: root may write any file, so on the host root runs it in a
// child that has become nobody. Under Wine the read-only attribute is the
// file's mode bits, which root passes; no Windows call drops root there, so
// for root under Wine the check cannot be had.
enum class Verdict { Held, Failed, NotToBeHad };
Verdict WithTheLogReadOnly(const std::function<bool()>& check);

// Called first in a death test's statement, so that the child's standard
// error stream, which the parent reads, is a transcript of what a user saw:
// its standard output, unbuffered, and each message box as "\n[caption]
// text" at the moment it was shown (under Wine the transcript's user reads
// the box, then presses OK; the host layer writes the same itself).
void ReportChild();

// In a child: lowers the address-space limit to what is in use plus
// `headroom` bytes (the 32-bit Windows process has no room for 2 GB blocks
// anyway), and takes every block the heap can still give.
void StarveAddressSpace(size_t headroom);
void ExhaustHeap();

// Whether a request of 2 GB can be made to find no room. Not in a 64-bit
// Windows process: it has room for it, and Wine takes seconds for each
// terabyte of address space reserved, of which there are 128.
bool AddressSpaceCanRunOut();

// Where the address-space limit cannot work (AddressSanitizer reserves
// terabytes of shadow memory).
bool AddressSanitized();

}  // namespace logcheck
