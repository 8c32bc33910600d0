// Ten game minutes of the bot's play, once without a break and once quitting and starting
// again on the same save every game minute: the farm comes back each time as it was left
// (no honey made or lost by a restart), and the two end up with the same bees and the same
// honey sold, give or take one loop of the bot over both plots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

constexpr long kGameMinute = 3600;
constexpr int kGameMinutes = 10;
// One loop of the bot: both plots of nine flowers collected and sold, at 5 and 20 coins.
constexpr int kOneBotLoop = 9 * 5 + 9 * 20;

// What the jars the bot picked up paid, and what the farm still holds for sale.
int HoneySoldByTheBot(const json& report) {
  const json& jars = report["autoplay"]["jars"];
  return 5 * jars["HoneyJar"].get<int>() + 20 * jars["HoneyJar2"].get<int>();
}

// The comb's full cells and the jars standing, counting what was on its way as the restore
// puts it: carried honey in its cell, running honey in its jar.
std::string FarmLeftAtQuit(const json& r) {
  const int flows = r["flows"];
  const int full = r["comb"]["filled"].get<int>() - flows + r["farm"]["bees_carrying"].get<int>();
  const int jars = r["jars"]["standing"]["HoneyJar"].get<int>() + r["jars"]["standing"]["HoneyJar2"].get<int>() + flows;
  return std::to_string(full) + "/80 comb cells full, " + std::to_string(jars) + " jars standing";
}

std::string FarmRestoredLine(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m,
                         std::regex("restored the farm: .*; ([0-9]+/80 comb cells full, [0-9]+ jars standing)")))
    return "no farm restored";
  return m[1];
}

TEST(FarmResumeMinutesRun, QuittingEveryMinuteLosesNoHoneyAndEndsLikeOneSession) {
  TempDir dir;
  const std::string report = dir.File("report.json");
  auto play = [&](const std::string& save, long frames) {
    testing_support::RunResult run = RunBeeyard(
        {"--headless", "--autoplay", "--frames", std::to_string(frames), "--save", dir.File(save), "--report", report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return std::make_pair(run.out, json::parse(ReadFile(report)));
  };
  const json whole = play("whole.db", kGameMinute * kGameMinutes).second;

  int sold = 0;
  json last;
  for (int minute = 1; minute <= kGameMinutes; ++minute) {
    auto [out, r] = play("minutes.db", kGameMinute);
    EXPECT_EQ(FarmRestoredLine(out), minute == 1 ? "no farm restored" : FarmLeftAtQuit(last)) << "minute " << minute;
    sold += HoneySoldByTheBot(r);
    last = r;
  }
  EXPECT_EQ(last["progress"]["bee_count"], whole["progress"]["bee_count"]);
  EXPECT_NEAR(sold, HoneySoldByTheBot(whole), kOneBotLoop)
      << "coins " << last["progress"]["money"] << " and level " << last["progress"]["upgrade_level"] << " against "
      << whole["progress"]["money"] << " and level " << whole["progress"]["upgrade_level"];
  EXPECT_GE(last["progress"]["upgrade_level"].get<int>(), 2);
}

}  // namespace
