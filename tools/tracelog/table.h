// A table of counts by text key, of bounded size whatever the keys: keys
// past the bound, in number or in bytes, count under one row, "(others)",
// and a key is cut at kKeyLength bytes.
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>
#include <string_view>
#include <vector>

template <class V>
class TL_Table {
 public:
  enum { kKeys = 4096, kKeyBytes = 256 * 1024, kKeyLength = 512 };
  struct Row {
    size_t offset, length;
    uint32_t hash;
    V value;
  };

  TL_Table() : slots_(64, -1) {}
  // A smaller bound, for tables counted apart and added up later.
  void Limit(size_t keys, size_t bytes) {
    keys_limit_ = keys;
    bytes_limit_ = bytes;
  }

  V& operator[](std::string_view key) {
    if (key.size() > kKeyLength) key = key.substr(0, kKeyLength);
    // Records repeat a few keys in turn: a small cache by the key's ends
    // finds them without hashing the whole key.
    uint64_t sig = Signature(key);
    Hit& hit = cache_[(sig ^ (sig >> 29)) & (kCache - 1)];
    if (hit.row >= 0 && hit.sig == sig && Key((size_t)hit.row) == key) return rows_[(size_t)hit.row].value;
    int32_t row = RowOf(key);
    if (row < 0) {
      hasOthers_ = true;
      return others_;
    }
    hit.sig = sig;
    hit.row = row;
    return rows_[(size_t)row].value;
  }

 private:
  // The row of `key`, added if need be; -1 when the table is full.
  int32_t RowOf(std::string_view key) {
    uint32_t h = Hash(key);
    size_t mask = slots_.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      int32_t i = slots_[s];
      if (i < 0) break;
      if (rows_[(size_t)i].hash == h && Key((size_t)i) == key) return i;
    }
    if (rows_.size() >= keys_limit_ || keys_.size() + key.size() > bytes_limit_) return -1;
    if ((rows_.size() + 1) * 2 > slots_.size()) Grow();
    size_t s = h & (slots_.size() - 1);
    while (slots_[s] >= 0) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = (int32_t)rows_.size();
    rows_.push_back({keys_.size(), key.size(), h, V()});
    keys_.append(key.data(), key.size());
    return (int32_t)rows_.size() - 1;
  }

  static uint64_t Signature(std::string_view s) {
    uint64_t head = 0, tail = 0;
    size_t n = s.size() < 8 ? s.size() : 8;
    if (n) {
      memcpy(&head, s.data(), n);
      memcpy(&tail, s.data() + s.size() - n, n);
    }
    return (head * 0x9E3779B97F4A7C15ull) ^ (tail + s.size() * 0xC2B2AE3D27D4EB4Full);
  }

 public:

  const V* Find(std::string_view key) const {
    if (key.size() > kKeyLength) key = key.substr(0, kKeyLength);
    uint32_t h = Hash(key);
    size_t mask = slots_.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      int32_t i = slots_[s];
      if (i < 0) return nullptr;
      if (rows_[(size_t)i].hash == h && Key((size_t)i) == key) return &rows_[(size_t)i].value;
    }
  }

  size_t Size() const { return rows_.size() + (hasOthers_ ? 1 : 0); }
  std::string_view Key(size_t i) const { return std::string_view(keys_).substr(rows_[i].offset, rows_[i].length); }
  const V& Value(size_t i) const { return rows_[i].value; }
  size_t Rows() const { return rows_.size(); }
  bool HasOthers() const { return hasOthers_; }
  const V& Others() const { return others_; }

  // Every row of `other` added to this one's (for tables counted apart).
  template <class Add>
  void Merge(const TL_Table& other, Add merge) {
    for (size_t i = 0; i < other.Rows(); ++i) merge((*this)[other.Key(i)], other.Value(i));
    if (other.hasOthers_) {
      hasOthers_ = true;
      merge(others_, other.others_);
    }
  }

 private:
  // Eight bytes at a time: keys are class names, handles and places.
  static uint32_t Hash(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t v;
      memcpy(&v, s.data() + i, 8);
      h = (h ^ v) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    uint64_t v = 0;
    if (s.size() > i) memcpy(&v, s.data() + i, s.size() - i);
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return (uint32_t)h;
  }
  void Grow() {
    std::vector<int32_t> slots(slots_.size() * 2, -1);
    size_t mask = slots.size() - 1;
    for (size_t i = 0; i < rows_.size(); ++i) {
      size_t s = rows_[i].hash & mask;
      while (slots[s] >= 0) s = (s + 1) & mask;
      slots[s] = (int32_t)i;
    }
    slots_.swap(slots);
  }

  std::vector<Row> rows_;
  std::vector<int32_t> slots_;
  std::string keys_;
  enum { kCache = 16 };
  struct Hit {
    uint64_t sig = 0;
    int32_t row = -1;
  };
  Hit cache_[kCache];
  size_t keys_limit_ = kKeys, bytes_limit_ = kKeyBytes;
  V others_ = V();
  bool hasOthers_ = false;
};
