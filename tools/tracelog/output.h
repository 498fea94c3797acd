// Where a command's lines go: gathered in a buffer of bounded size and put
// out in large writes, through the console's colour writer where there is one.
#pragma once

#include <stdio.h>

#include <string>
#include <string_view>
#include <vector>

class TL_Output {
 public:
  typedef void (*WRITE)(FILE* out, std::string_view text);
  enum { kBuffer = 256 * 1024, kBlock = 64 * 1024 };
  // With no file, everything stays in the buffer (a stretch read apart).
  explicit TL_Output(FILE* out, WRITE write = nullptr) : out_(out), write_(write) {
    if (out_) buffer_.reserve(kBuffer);
  }
  TL_Output(const TL_Output&) = delete;
  ~TL_Output() { Flush(); }
  void Put(std::string_view text) {
    if (out_ && text.size() >= kBlock) {  // large: straight out, not copied
      Write();
      WriteOut(text);
      return;
    }
    buffer_.append(text.data(), text.size());
    Added();
  }
  // Room to format into; Put what was added with Added().
  std::string& Buffer() { return buffer_; }
  void Added() {
    if (!out_ && buffer_.size() >= kBlock) {
      // In memory, blocks of their own size: no string grown to twice its text.
      blocks_.push_back(std::move(buffer_));
      buffer_ = std::string();
      buffer_.reserve(kBlock + 1024);
    } else if (buffer_.size() >= kBuffer) {
      Write();
    }
  }
  // In memory: what was written, block by block, then nothing.
  template <class Take>
  void Drain(Take take) {
    for (std::string& block : blocks_) take(block);
    blocks_.clear();
    take(buffer_);
    buffer_.clear();
  }
  void Flush() {
    Write();
    if (out_) fflush(out_);
  }
  FILE* File() const { return out_; }

 private:
  void Write() {
    if (buffer_.empty() || !out_) return;
    WriteOut(buffer_);
    buffer_.clear();
  }
  void WriteOut(std::string_view text) {
    if (write_)
      write_(out_, text);
    else
      fwrite(text.data(), 1, text.size(), out_);
  }
  FILE* out_;
  WRITE write_;
  std::string buffer_;
  std::vector<std::string> blocks_;
};
