// The farm killed half-way, through the real program: the bot plays the first loops from
// a first launch and the game is killed right after one of its writes to the save, at
// random moments. Each next launch finds a farm the session passed through: every comb
// cell free or full, and the honey made so far all there, in the comb, in jars or in the
// coins, none of it twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/save_write_trace.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::SaveWriteTrace;
using testing_support::TempDir;

constexpr long kKilledFarmFrames = 6000;
constexpr int kFarmKills = 24;
// What a unit of honey is worth: the first plot's flowers make the first honey, whose jar
// pays 5 coins; the second plot's make the second, 20.
constexpr int kKilledHoneyCoins[] = {0, 5, 20};
const char* const kKilledPlots[] = {"Garden_1", "Garden_2"};

struct KilledFarm {
  int money = 0, bees = 0, level = 0;
  int value = 0;  // the coins, and what the jars standing and the comb's honey will pay
  int collected[2] = {0, 0};
  std::string comb;
};

class FarmKillRun : public testing::Test {
 protected:
  std::string PlayKilled(int killAfter, int* writes = nullptr) {
    const std::string save = dir_.File("killed-" + std::to_string(killAfter) + ".db");
    SaveWriteTrace::PlayAutoplayKilled(save, killAfter, kKilledFarmFrames, writes);
    return save;
  }

  KilledFarm NextLaunch(const std::string& save) {
    const std::string report = dir_.File("report.json");
    testing_support::RunResult run = RunBeeyard({"--headless", "--frames", "1", "--save", save, "--report", report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json r = json::parse(ReadFile(report));
    KilledFarm farm;
    farm.money = r["progress"]["store"]["money"];
    farm.bees = r["progress"]["store"]["bee_count"];
    farm.level = r["progress"]["store"]["upgrade_level"];
    farm.comb = r["farm"]["comb"];
    farm.value = farm.money + 5 * r["jars"]["standing"]["HoneyJar"].get<int>() +
                 20 * r["jars"]["standing"]["HoneyJar2"].get<int>();
    int full = 0, lent = 0;
    for (char c : farm.comb) {
      if (c == '1' || c == '2') farm.value += kKilledHoneyCoins[c - '0'], ++full;
      if (c == 'o') ++lent;
      EXPECT_TRUE(c == '.' || c == 'o' || c == '1' || c == '2') << "cell '" << c << "' in " << farm.comb;
    }
    // A cell is free, lent to a bee that set out in the first frame, or full: never two of them.
    EXPECT_EQ(full, r["comb"]["filled"]);
    EXPECT_EQ(r["comb"]["free"].get<int>() + full + lent, static_cast<int>(farm.comb.size()));
    EXPECT_EQ(r["flows"], 0);
    for (int p = 0; p < 2; ++p) farm.collected[p] = r["garden"][kKilledPlots[p]]["collected"];
    return farm;
  }

  TempDir dir_;
};

TEST_F(FarmKillRun, EveryKillLeavesTheHoneyMadeSoFarOnceAndTheCellsFreeOrFull) {
  int writes = 0;
  const KilledFarm end = NextLaunch(PlayKilled(SaveWriteTrace::kNever, &writes));
  ASSERT_GT(end.level, 1) << "the session reaches the first upgrade";
  ASSERT_GT(writes, kFarmKills);

  std::mt19937 random(20270104);
  std::vector<int> kills;
  std::uniform_int_distribution<int> write(1, writes);
  for (int i = 0; i < kFarmKills; ++i) kills.push_back(write(random));
  std::sort(kills.begin(), kills.end());

  KilledFarm before;
  before.money = before.value = 25;
  before.level = 1;
  for (int k : kills) {
    const KilledFarm now = NextLaunch(PlayKilled(k));
    SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes) + ": " +
                 std::to_string(now.money) + " coins, comb " + now.comb);
    EXPECT_GE(now.bees, before.bees);
    EXPECT_GE(now.level, before.level);
    // Value only comes from flowers the bees collected, and goes only into purchases.
    int made = 0;
    for (int p = 0; p < 2; ++p) made += std::max(0, now.collected[p] - before.collected[p]) * kKilledHoneyCoins[p + 1];
    if (now.bees == before.bees && now.level == before.level) {
      EXPECT_EQ(now.value - before.value, made) << "before: " << before.money << " coins, comb " << before.comb;
    } else {
      EXPECT_LT(now.value - before.value, made) << "a purchase is paid for";
    }
    before = now;
  }
}

}  // namespace
