// The lasting progress: what a launch reads from the save and writes back, what the
// counters show, and how edited or damaged values are taken.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bees/bee_hive.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/farm_fixture.h"
#include "support/run_binary.h"
#include "ui/ui_manager.h"

namespace {
using engine::Prefs;
using game::BeeHive;
using game::PlayerStats;
using game::UIManager;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The two counters, the hive (with a bee to clone and an empty comb for the bees to find)
// and the progress store, in the order the farm creates them.
constexpr const char* kScene = R"({
  "clips": {"collect": {"length": 1, "curves": []}},
  "templates": [{"name": "Bee", "components": [{"type": "Animator"}, {"type": "Bee", "MoveSpeed": 1, "collecting_anim": "collect"}],
                 "children": [{"name": "Honey"}]}],
  "objects": [
    {"name": "Money", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "?"}]},
    {"name": "Bees", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "?"}]},
    {"name": "UI", "components": [{"type": "UIManager", "Money_Text": "Money", "BeeCount_Text": "Bees"}]},
    {"name": "Comb", "tag": "HoneyComb", "components": [{"type": "HoneyComb"}]},
    {"name": "Hive", "components": [{"type": "BeeHive", "BeePrefab": "templates/Bee"}], "children": [{"name": "SpawnPoint"}]},
    {"name": "Stats", "components": [{"type": "PlayerStats"}]}]})";

class PlayerStatsTest : public testing::Test {
 protected:
  // Launches the farm on the save, after writing `saved` into it.
  void Launch(const std::map<std::string, int32_t>& saved = {}) {
    prefs_.emplace(Prefs::Open(SavePath()));
    for (const auto& [key, value] : saved) prefs_->Set(key, value);
    fixture_.emplace();
    fixture_->scene().SetService<Prefs>(&*prefs_);
    ASSERT_TRUE(fixture_->Load(kScene));
    fixture_->Step();
    stats_ = testing_support::CurrentFarm().stats.Get();
    ASSERT_NE(stats_, nullptr);
  }

  std::string SavePath() const { return dir_.File("progress.db"); }
  // Ends the launch and reads what the file holds (the save is locked while a game runs).
  std::map<std::string, int32_t> Quit() {
    fixture_.reset();
    prefs_.reset();
    Prefs reader = Prefs::Open(SavePath());
    std::map<std::string, int32_t> saved;
    for (const char* key : {"money", "bee_count", "upgrade_level"}) {
      if (reader.HasKey(key)) saved[key] = reader.Get(key, 0);
    }
    return saved;
  }
  std::string Label(const char* name) { return fixture_->Find(name)->GetComponent<engine::UIText>()->text; }
  int32_t HiveBees() const { return testing_support::CurrentFarm().hive->BeeCount; }

  testing_support::TempDir dir_;
  engine::LogCapture log_;
  std::optional<Prefs> prefs_;
  std::optional<testing_support::FarmFixture> fixture_;
  PlayerStats* stats_ = nullptr;
};

TEST_F(PlayerStatsTest, FirstLaunchWritesTheDefaultsAndShowsThem) {
  Launch();
  EXPECT_EQ(Label("Money"), "25");
  EXPECT_EQ(Label("Bees"), "0");
  EXPECT_EQ(HiveBees(), 0);
  EXPECT_EQ(log_.Count("load bee count"), 0u);
  EXPECT_EQ(Quit(), (std::map<std::string, int32_t>{{"money", 25}, {"bee_count", 0}, {"upgrade_level", 1}}));
}

TEST_F(PlayerStatsTest, LaterLaunchReadsTheSaveBackAndRestoresTheBees) {
  Launch({{"money", 140}, {"bee_count", 4}, {"upgrade_level", 3}});
  EXPECT_EQ(stats_->GetMoneyCount(), 140);
  EXPECT_EQ(stats_->bee_count, 4);
  EXPECT_EQ(stats_->upgrdLvl, 3);
  EXPECT_EQ(HiveBees(), 4);
  EXPECT_EQ(Label("Money"), "140");
  EXPECT_EQ(Label("Bees"), "4");
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"load bee count"});
}

// No honest save holds more bees than the shop sells, or fewer than none: the hive gets a
// sane number, and the stored value waits for the next purchase to be written.
TEST_F(PlayerStatsTest, AStoredBeeCountOutsideTheShopsRangeRestoresAtMostTheShopsMaximum) {
  struct Case {
    int32_t stored, restored;
  };
  for (Case c : {Case{-3, 0}, Case{kMin, 0}, Case{11, 10}, Case{kMax, 10}}) {
    SCOPED_TRACE(c.stored);
    log_.Take();
    Launch({{"bee_count", c.stored}});
    EXPECT_EQ(HiveBees(), c.restored);
    EXPECT_EQ(stats_->bee_count, c.restored);
    EXPECT_EQ(Label("Bees"), std::to_string(c.restored));
    EXPECT_EQ(log_.Count("load bee count"), 1u);
    EXPECT_EQ(log_.Lines().size(), 2u);
    EXPECT_EQ(Quit()["bee_count"], c.stored);
  }
}

TEST_F(PlayerStatsTest, AStoredLevelOutsideTheToolRangeKeepsThePlayersProgress) {
  for (int32_t stored : {0, -7, 99}) {
    SCOPED_TRACE(stored);
    Launch({{"upgrade_level", stored}});
    fixture_->Step(3);
    EXPECT_EQ(stats_->upgrdLvl, stored);
    EXPECT_EQ(Quit()["upgrade_level"], stored);
  }
}

TEST_F(PlayerStatsTest, AddMoneyChangesFieldStoreAndLabelTogetherAndStopsAtThe32BitLimits) {
  struct Case {
    int32_t balance, count, result;
  };
  const Case cases[] = {
      {25, -10, 15},      {25, 5000, 5025},      {10, -25, -15},     {kMax - 100, 5000, kMax},
      {kMax, kMax, kMax}, {kMin + 5, -10, kMin}, {kMin, kMin, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.count));
    Launch({{"money", c.balance}});
    stats_->AddMoney(c.count);
    EXPECT_EQ(stats_->GetMoneyCount(), c.result);
    EXPECT_EQ(Label("Money"), std::to_string(c.result));
    EXPECT_EQ(Quit()["money"], c.result);
  }
}

TEST_F(PlayerStatsTest, AddBeeAndAddLevelWriteTheStoreButLeaveTheLabelsToTheirCallers) {
  Launch({{"bee_count", 2}, {"upgrade_level", 4}});
  stats_->AddBee(1);
  stats_->AddLevel(1);
  EXPECT_EQ(stats_->bee_count, 3);
  EXPECT_EQ(stats_->upgrdLvl, 5);
  EXPECT_EQ(Label("Bees"), "2");
  std::map<std::string, int32_t> saved = Quit();
  EXPECT_EQ(saved["bee_count"], 3);
  EXPECT_EQ(saved["upgrade_level"], 5);
}

}  // namespace
