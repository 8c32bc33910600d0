// The same game every time: a seeded ten minutes of autoplay, played twice in two
// processes, prints the same log and ends in the same report, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

// FNV-1a over the whole log: one number that changes with any byte of it.
uint64_t HashOf(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(DeterminismRun, TwoProcessesPlayTheSameSeededTenMinutes) {
  struct Run {
    std::string log;
    std::string report;
  };
  auto play = [](const TempDir& dir) {
    auto r = RunBeeyard({"--headless", "--autoplay", "--seed", "7", "--frames", "36000", "--report",
                         dir.File("report.json"), "--save", dir.File("save.db")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Run{r.out, ReadFile(dir.File("report.json"))};
  };
  TempDir first, second;
  Run a = play(first);
  Run b = play(second);
  ASSERT_NE(a.log.find("autoplay: minute 9: "), std::string::npos) << "the bot played the ten minutes";
  EXPECT_EQ(HashOf(a.log), HashOf(b.log)) << "the logs differ";
  EXPECT_EQ(a.log.size(), b.log.size());
  EXPECT_EQ(a.report, b.report);
}

}  // namespace
