// A large log read by several threads gives what one reader gives, byte for
// byte: show, summary and export, with messages waiting across the cuts,
// nested records split over them, unreadable lines and failure reports.
#include "logexport.h"
#include "logshow.h"
#include "parallel.h"

#include <gtest/gtest.h>

#include "testkit.h"
#include "tlkit.h"

#include <random>
#include <string>

namespace {

using testkit::LogTest;

std::string Log(std::mt19937& random, size_t size, bool timed) {
  std::string log;
  unsigned long long t = 1000;
  auto ids = [&](const char* how) { return timed ? " 40 41 " + std::to_string(t) + " " + how : std::string(); };
  auto elapsed = [&] { return timed ? " " + std::to_string(random() % 50000) + " 40 41" : std::string(); };
  while (log.size() < size) {
    t += 1 + random() % 2000;
    int deep = (int)(random() % 4);  // messages that wait long, across the cuts
    for (int d = 0; d <= deep; ++d)
      log += "\r\n(\"src\\gwp.cpp\" 25 message " + std::to_string(d) +
             " 0x00030060 \"c\" WM_PAINT 0x00000000 0x00000000" + ids(d ? "nested" : "loop") + ")";
    switch (random() % 7) {
      case 0: log += "\r\n(\"src\\a.cpp\" 1 note)"; break;
      case 1: log += "\r\n(\"src\\gwp.cpp\" 77 MsgMapNotFound\r\n(\"src\\gwp.cpp\" 77 WindowMessage WM_TIMER)\r\n)"; break;
      case 2: log += "\r\nsrc\\a.cpp:2: x failed (5): Access denied.\r\r\n"; break;
      case 3: log += "\r\n\x01torn(\""; break;
      case 4:  // longer than the pieces the cuts are looked for in
        if (random() % 8 == 0) log += "\r\n(\"src\\a.cpp\" 3 " + std::string(40000 + random() % 40000, 'n') + ")";
        break;
      default: break;
    }
    for (int d = deep; d >= 0; --d) {
      if (random() % 50 == 0) continue;  // a handler that never returned
      log += "\r\n(\"src\\gwp.cpp\" 35 result " + std::to_string(d) + " 0x00030060 WM_PAINT map 0x00000000" +
             elapsed() + ")";
    }
  }
  return log;
}

std::string Read(const char* what, const std::string& path) {
  return tlkit::Output([&](FILE* file) {
    TL_Output out(file);
    TL_FILTER filter;
    if (std::string(what) == "show") {
      TL_Show show(&out, filter, false, path);
      long long bad;
      TL_ShowAll(path, &show, &out, filter, false, 0, &bad);
      fprintf(file, "bad %lld\n", bad);
    } else if (std::string(what) == "export") {
      bool untimed;
      TL_ExportAll(path, &out, filter, &untimed);
    } else {
      long long records = 0;
      TL_SummarizeAll(path, filter, &records)->Print(file, path, records);
    }
  });
}

// Thread metadata may be written once per stretch: the events are the same.
std::string Events(const std::string& json) {
  std::string events;
  for (const std::string& line : tlkit::Lines(json))
    if (line.find("\"ph\":\"M\"") == std::string::npos) events += line + "\n";
  return events;
}

TEST_F(LogTest, SeveralThreadsReadAsOneDoes) {
  std::mt19937 random(5);
  for (bool timed : {false, true}) {
    sandbox.WriteLog(Log(random, 3 << 20, timed));
    for (const char* what : {"show", "summary", "export"}) {
      TL_ParallelFrom(64ull << 20);
      std::string one = Read(what, testkit::kLogPath);
      TL_ParallelFrom(1);
      std::string several = Read(what, testkit::kLogPath);
      TL_ParallelFrom(64ull << 20);
      ASSERT_GT(one.size(), 500u);
      if (std::string(what) == "export")
        EXPECT_EQ(Events(one), Events(several)) << what << (timed ? " timed" : "");
      else
        EXPECT_EQ(one, several) << what << (timed ? " timed" : "");
    }
  }
}

}  // namespace
