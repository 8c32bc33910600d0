// Purchases killed half-way, through the real program: the bot spends a rich save on bees
// and tool upgrades, and the game is killed right after each one of its writes to the save
// in turn. Whatever the moment, the next launch finds a state the player's actions led to:
// the coins paid always with what they bought, never one without the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "support/run_binary.h"
#include "support/save_write_trace.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::SaveWriteTrace;
using testing_support::TempDir;

// Enough for every bee and upgrade the shop sells, bought in the first game minute.
constexpr int32_t kRichSave = 100000;
constexpr long kFrames = 3000;

struct Progress {
  int money, bees, level;
};

class PurchaseKillRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunBeeyard({"--headless", "--frames", "2", "--save", Rich()}).exitCode, 0);
    engine::Prefs::Open(Rich()).Set("money", kRichSave);
  }

  std::string Rich() const { return dir_.File("rich.db"); }

  // The bot playing a copy of the rich save, killed after its `killAfter`-th write to it.
  std::string PlayKilled(int killAfter, int* writes = nullptr) {
    const std::string save = dir_.File("killed-" + std::to_string(killAfter) + ".db");
    fs::copy_file(Rich(), save);
    SaveWriteTrace::PlayAutoplayKilled(save, killAfter, kFrames, writes);
    return save;
  }

  // What the next launch plays from.
  Progress NextLaunch(const std::string& save) {
    const std::string report = dir_.File("report.json");
    testing_support::RunResult run = RunBeeyard({"--headless", "--frames", "1", "--save", save, "--report", report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json store = json::parse(ReadFile(report))["progress"]["store"];
    return {store["money"], store["bee_count"], store["upgrade_level"]};
  }

  TempDir dir_;
};

TEST_F(PurchaseKillRun, EveryKillLeavesCoinsAndWhatTheyBoughtTogether) {
  int writes = 0;
  const Progress end = NextLaunch(PlayKilled(SaveWriteTrace::kNever, &writes));
  ASSERT_EQ(end.bees, 10);
  ASSERT_GE(end.level, 5);

  Progress before{kRichSave, 0, 1};
  for (int k = 1; k <= writes; ++k) {
    const Progress now = NextLaunch(PlayKilled(k));
    SCOPED_TRACE("killed after write " + std::to_string(k) + ": " + std::to_string(now.money) + " coins, " +
                 std::to_string(now.bees) + " bees, level " + std::to_string(now.level));
    const int paid = before.money - now.money, bees = now.bees - before.bees, levels = now.level - before.level;
    // One write is at most one action: coins earned, a bee bought, or an upgrade bought.
    const bool bought = bees >= 0 && levels >= 0 && bees + levels == 1;
    EXPECT_TRUE(bees + levels == 0 ? paid <= 0 : bought && paid > 0)
        << "after " << before.money << " coins, " << before.bees << " bees, level " << before.level;
    before = now;
  }
  EXPECT_EQ(before.money, end.money);
  EXPECT_EQ(before.bees, end.bees);
  EXPECT_EQ(before.level, end.level);
}

}  // namespace
