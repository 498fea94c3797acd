// The class registry against a model: random registrations and lookups with
// names of 1 to 255 bytes, bytes above 0x7F among them, exact duplicates,
// case variants and names that share long prefixes with others. Every lookup
// must agree with the model, and at checkpoints the entries that windows can
// reach must stand in the model's byte order.
//
// STRESS_REGISTRY_OPS sets the number of operations (20,000 unless set; the
// "long" label runs 100,000), STRESS_SEED the random seed.
#include <windows.h>
#include <ctype.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gwp.h"
#include "msgmap.h"
#include "testkit.h"

namespace {

long Setting(const char* name, long otherwise) {
  const char* value = getenv(name);
  return value && *value ? atol(value) : otherwise;
}

// The order the registry must keep: bytes compared as unsigned values.
bool ByteLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
}

std::string Shown(const std::string& name) {
  static const char digits[] = "0123456789abcdef";
  std::string out = std::to_string(name.size()) + " bytes:";
  for (size_t i = 0; i < name.size() && i < 24; ++i) {
    out += ' ';
    out += digits[(unsigned char)name[i] >> 4];
    out += digits[(unsigned char)name[i] & 15];
  }
  return out + (name.size() > 24 ? " ..." : "");
}

class RegistryModel {
 public:
  explicit RegistryModel(unsigned seed) : random_(seed) {}

  void Register() {
    std::string name = registered_.empty() || Chance(60) ? Fresh() : Chance(60) ? Near(Any()) : Any();
    names_.push_back(name);  // the registry keeps the pointer for good
    maps_.emplace_back();
    MSGMAP* map = &maps_.back();
    if (!registered_.empty()) {
      const std::string& other = Any();
      int sign = GWP_CompareClass(Entry(names_.back()), Entry(other));
      ASSERT_EQ(sign < 0, ByteLess(name, other)) << Shown(name) << " against " << Shown(other);
      ASSERT_EQ(sign == 0, name == other) << Shown(name) << " against " << Shown(other);
    }
    WNDCLASSA wc = testkit::Description(names_.back().c_str(), DefWindowProcA);
    // A name the window system already has (in any letter case) fails to
    // register there and leaves the registry as it was.
    if (!GWP_RegisterClass(&wc, map, DefWindowProcA)) {
      ++refused_;
      return;
    }
    model_.insert({name, map});
    registered_.push_back(&names_.back());
  }

  // Mostly names in the registry; now and then one that is not, but close
  // to one that is, or quite unlike any (a window of a class of that name is
  // made outside the registry).
  void LookUp() {
    std::string name = registered_.empty() ? Fresh() : Chance(90) ? Any() : Chance(70) ? Near(Any()) : Fresh();
    HWND hwnd = WindowOf(name);
    ASSERT_TRUE(hwnd);
    // The window system names the class as it was first registered, maybe
    // in another letter case: that name is the key.
    char key[256];
    ASSERT_GT(GetClassNameA(hwnd, key, sizeof key), 0);
    auto range = model_.equal_range(key);
    GWP_CLASS* entry = GWP_FindClass(hwnd);
    ++lookups_;
    if (range.first == range.second) {
      ++outside_;
      ASSERT_EQ(entry, nullptr) << Shown(key);
      return;
    }
    ASSERT_NE(entry, nullptr) << Shown(key);
    ASSERT_STREQ(entry->className, key);
    ASSERT_EQ(entry->defProc, DefWindowProcA);
    bool known = false;
    for (auto it = range.first; it != range.second; ++it) known = known || it->second == entry->msgmap;
    ASSERT_TRUE(known) << "an entry of that name with a map never registered under it: " << Shown(key);
  }

  std::string Summary() const {
    return std::to_string(registered_.size()) + " registrations (" + std::to_string(refused_) +
           " refused by the window system), " + std::to_string(lookups_) + " lookups (" +
           std::to_string(outside_) + " of classes outside the registry), " + std::to_string(checks_) +
           " order checks, " + std::to_string(model_.size()) + " entries at the end";
  }

  // The entries of all names that a window can carry, ordered by their place
  // in the registry's array, must be in ascending byte order.
  void CheckOrder() {
    std::vector<std::pair<const GWP_CLASS*, std::string>> found;
    for (auto it = model_.begin(); it != model_.end(); it = model_.upper_bound(it->first)) {
      HWND hwnd = WindowOf(it->first);
      char key[256];
      ASSERT_GT(GetClassNameA(hwnd, key, sizeof key), 0);
      if (it->first != key) continue;  // a case variant: no window has it
      const GWP_CLASS* entry = GWP_FindClass(hwnd);
      ASSERT_NE(entry, nullptr) << Shown(it->first);
      found.push_back({entry, it->first});
    }
    std::sort(found.begin(), found.end());
    ++checks_;
    for (size_t i = 1; i < found.size(); ++i)
      ASSERT_TRUE(ByteLess(found[i - 1].second, found[i].second))
          << "entries " << i - 1 << " and " << i << " of " << found.size() << ": "
          << Shown(found[i - 1].second) << " before " << Shown(found[i].second);
  }

 private:
  bool Chance(int percent) { return (int)(random_() % 100) < percent; }
  char Byte() { return (char)(1 + random_() % 255); }
  const std::string& Any() { return *registered_[random_() % registered_.size()]; }

  std::string Fresh() {
    std::string name(1 + random_() % 255, ' ');
    for (char& c : name) c = Byte();
    return name;
  }

  // A name that differs from another late, or only in letter case, or is a
  // prefix of it or has it as one.
  std::string Near(std::string name) {
    switch (random_() % 4) {
      case 0: name[random_() % name.size()] = Byte(); break;
      case 1: name.resize(1 + random_() % name.size()); break;
      case 2: while (name.size() < 255 && Chance(80)) name += Byte(); break;
      default:
        for (char& c : name)
          if (isalpha((unsigned char)c) && (unsigned char)c < 0x80) c ^= 0x20;
    }
    return name;
  }

  static const GWP_CLASS* Entry(const std::string& name) {
    static GWP_CLASS keys[2];
    static int next;
    GWP_CLASS* key = &keys[next++ % 2];
    key->className = name.c_str();
    return key;
  }

  HWND WindowOf(const std::string& name) {
    auto known = windows_.find(name);
    if (known != windows_.end()) return known->second;
    HWND hwnd = testkit::MakeWindow(name.c_str());
    if (!hwnd) {
      // Not registered with the window system at all: a class of that name
      // outside the registry.
      names_.push_back(name);
      WNDCLASSA wc = testkit::Description(names_.back().c_str(), DefWindowProcA);
      if (!RegisterClassA(&wc)) return NULL;
      hwnd = testkit::MakeWindow(name.c_str());
    }
    windows_[name] = hwnd;
    return hwnd;
  }

  std::mt19937 random_;
  std::deque<std::string> names_;
  std::deque<MSGMAP> maps_;
  std::vector<const std::string*> registered_;
  std::multimap<std::string, MSGMAP*, bool (*)(const std::string&, const std::string&)> model_{ByteLess};
  std::map<std::string, HWND> windows_;
  long refused_ = 0, lookups_ = 0, outside_ = 0, checks_ = 0;
};

// Every refused registration shows its report box, which the host layer also
// writes to the standard error stream: thousands of them here.
struct QuietErrors {
  int saved = dup(2);
  QuietErrors() {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietErrors() {
    dup2(saved, 2);
    close(saved);
  }
};

TEST(RegistryModel, RandomRegistrationsAndLookupsAgreeWithTheModel) {
  long operations = Setting("STRESS_REGISTRY_OPS", 20000);
  unsigned seed = (unsigned)Setting("STRESS_SEED", 20240601);
  SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(operations) + " operations");
  QuietErrors quiet;
  RegistryModel model(seed);
  std::mt19937 choose(seed ^ 0x5bd1e995u);
  for (long i = 1; i <= operations; ++i) {
    if (choose() % 10 == 0) {
      ASSERT_NO_FATAL_FAILURE(model.Register()) << "operation " << i;
    } else {
      ASSERT_NO_FATAL_FAILURE(model.LookUp()) << "operation " << i;
    }
    if (i % (operations / 10 + 1) == 0) {
      ASSERT_NO_FATAL_FAILURE(model.CheckOrder()) << "operation " << i;
    }
  }
  ASSERT_NO_FATAL_FAILURE(model.CheckOrder());
  printf("registry model, seed %u: %s\n", seed, model.Summary().c_str());
}

}  // namespace
