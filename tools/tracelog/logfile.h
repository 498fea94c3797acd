// The log as a file: what is at a path, reading it in pieces with 64-bit
// offsets in every build, its identity (so that a log replaced between two
// looks is told from one that grew), and the Ctrl-C that ends every command.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

// What is at `path`: nothing, a folder, a file, or something that is read
// as a stream (a FIFO, a device): no size, no seeking.
enum TL_ENTRY { TL_NOTHING, TL_FOLDER, TL_FILE, TL_STREAM };

struct TL_LOOK {
  TL_ENTRY entry = TL_NOTHING;
  uint64_t size = 0;
  uint64_t device = 0, index = 0;  // the file's identity while it exists
};
TL_LOOK TL_Look(const std::string& path);

class TL_File {
 public:
  TL_File() = default;
  TL_File(const TL_File&) = delete;
  TL_File& operator=(const TL_File&) = delete;
  ~TL_File() { Close(); }
  bool Open(const std::string& path);
  bool Seek(uint64_t offset);
  // Up to `n` bytes; 0 at the end, at an error, or once Ctrl-C came.
  size_t Read(char* buffer, size_t n);
  bool Failed() const { return failed_; }
  // The identity of the open file, as TL_Look gives it.
  void Identity(uint64_t* device, uint64_t* index) const;
  void Close();

 private:
  FILE* in_ = nullptr;
  bool failed_ = false;
};

// Ctrl-C: the handler calls TL_Stop, and every read and wait looks at TL_Stopped.
void TL_Stop();
bool TL_Stopped();
void TL_Unstop();  // for tests, which stop more than once
// Catch Ctrl-C so that a blocked read ends at once too.
void TL_CatchInterrupt();
