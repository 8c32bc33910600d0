// The harvest on the farm, played by touch: the scrape trip from the honey station and back,
// honey of both flowers scraped off the comb and run off, the tool upgrades at their
// prices, a restart with an upgraded tool, and the coins that three fingers add.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bees/honey_comb.h"
#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/harvest_fixture.h"
#include "support/run_binary.h"

namespace {
using engine::GameObject;
using engine::LogCapture;
using game::CollectingTool;
using game::GameManager;
using Mode = game::GameManager::Mode;
using testing_support::HarvestFixture;
using testing_support::TempDir;
using testing_support::TouchScriptBuilder;

const glm::vec2 kComb{270, 500};  // a finger on the comb, clear of the buttons

// The farm's scene files, with the two honey units beside them under "Samples" so that a
// test can put honey on the comb.
std::string FarmWithSamples(const TempDir& dir) {
  namespace fs = std::filesystem;
  fs::copy(BEEYARD_ASSET_DIR, dir.Path(), fs::copy_options::recursive);
  nlohmann::json harvest = nlohmann::json::parse(std::ifstream(dir.File("farm/harvest.json")));
  nlohmann::json samples = {{"name", "Samples"}, {"active", false}, {"children", nlohmann::json::array()}};
  for (const auto& t : harvest["templates"]) {
    if (t["name"] == "HoneyUnit_1" || t["name"] == "HoneyUnit_2") samples["children"].push_back(t);
  }
  nlohmann::json scene = {{"include", {"farm.scene.json"}}, {"objects", {samples}}};
  return dir.Write("samples.scene.json", scene.dump());
}

class FarmHarvest : public testing::Test {
 protected:
  // Opens the farm on a save holding `money` (and `level` and `bees` when above 0).
  void Open(int money, int level = 0, int bees = 0) {
    game.reset();
    {
      engine::Prefs store = engine::Prefs::Open(dir.File("progress.db"));
      store.Set("money", money);
      if (level > 0) store.Set("upgrade_level", level);
      if (bees > 0) store.Set("bee_count", bees);
    }
    app::SessionOptions options;
    options.scenePath = scenePath;
    options.savePath = dir.File("progress.db");
    game = std::make_unique<HarvestFixture>(options);
    game->Frames(2);
  }
  GameManager& manager() { return *testing_support::CurrentFarm().manager; }
  CollectingTool& tool() { return *manager().currentTool; }
  int Money() { return testing_support::CurrentFarm().stats->GetMoneyCount(); }
  static float BladeWidth(CollectingTool& t) {
    return t.transform().LocalScale().x * t.ScrapeBone->transform().LocalScale().x;
  }
  glm::vec2 Centre(const char* path) { return glm::vec2(game->Find(path).transform().Position()); }

  void Tap(glm::vec2 at) { game->Play(TouchScriptBuilder().Tap(at)); }
  // The honey station is not built yet: the test shows its button, as the station will.
  void PressAtStation(const char* button) {
    game->Find(button).SetActive(true);
    game->Frames(1);
    Tap(Centre(button));
  }
  int FramesUntil(Mode mode, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      game->Frames(1);
      if (manager().mode() == mode) return i;
    }
    return -1;
  }

  TempDir dir;
  std::string scenePath = FarmWithSamples(dir);
  std::unique_ptr<HarvestFixture> game;
  LogCapture log;
};

TEST_F(FarmHarvest, ScrapingHoneyOfBothFlowersFromTheStationAndBack) {
  Open(25, 0, 1);
  for (float resistance : {manager().resistance_flower_1, manager().resistance_flower_2}) {
    EXPECT_GT(tool().MoveSpeed - resistance + tool().power, 0.0f) << "the first tool gets through both honeys";
  }
  const float playerY = game->Find("Player").transform().Position().y;
  game->Play(TouchScriptBuilder().Stick(0, 1, 90).Stick(1, 0, 45));  // up the path and right, to the honey station
  PressAtStation("Canvas/HUD/ScrapeButton");
  EXPECT_EQ(manager().mode(), Mode::Jumping);
  ASSERT_GT(FramesUntil(Mode::Scraping), 0);
  for (int i = 0; i < 300 && !game->Find("Canvas/BackButton").ActiveSelf(); ++i) game->Frames(1);
  EXPECT_EQ(log.Count("arrived"), 2u) << "the tool at the centre of the comb, the camera at the comb view";
  EXPECT_EQ(tool().transform().Position(), manager().centre_tool_T->Position());

  // Honey of each flower in two cells of the fourth row, under the tool, as bees would leave it.
  game::HoneyComb& comb = *game->scene().FindObjectOfType<game::HoneyComb>();
  const int row = 3, columns = comb.Columns;
  std::vector<glm::vec3> filled;
  std::vector<engine::Ref<GameObject>> cells;
  for (int kind : {1, 2}) {
    const glm::vec3 pos = comb.HoneyPositions[static_cast<size_t>(row * columns + 2 + kind)];
    comb.FreePositions.Take(pos);
    comb.InsertHoney(pos, game->Find("Samples/HoneyUnit_" + std::to_string(kind)));
    filled.push_back(pos);
  }
  for (const char* unit : {"HoneyUnit_1", "HoneyUnit_2"}) {
    cells.push_back(game->Find(unit).transform().Child(0)->gameObject());
  }
  const size_t sentBefore = log.Count("Idle bee");
  game->Down(kComb);
  game->Frames(1);
  for (int i = 1; i <= 40; ++i) {
    game->Move(kComb - glm::vec2(0, 6.0f * i));
    game->Frames(1);
  }
  game->Frames(60);  // the finger rests: the drive goes on down
  game->Up(kComb - glm::vec2(0, 240));
  game->Frames(1);
  for (auto& cell : cells) EXPECT_FALSE(cell && cell->ActiveSelf()) << "scraped";
  EXPECT_GT(log.Count("Move honey"), 0u);
  game->Frames(240);
  const game::HoneyFlowController& flow = *testing_support::CurrentFarm().flow;
  EXPECT_EQ(flow.FlowingCount(), 0);
  EXPECT_EQ(flow.HoneyToJarPlaced(), 2);
  for (const glm::vec3& pos : filled) {
    EXPECT_TRUE(comb.FreePositions.IsFree(pos)) << "the comb cell is free again";
  }
  EXPECT_GE(log.Count("Idle bee"), sentBefore + 2) << "the hive sends its idle bee for each cell";
  EXPECT_NE(game->scene().Find("HoneyToJar_1"), nullptr);
  EXPECT_NE(game->scene().Find("HoneyToJar_2"), nullptr);

  game->Frames(30);
  const glm::vec3 seat = tool().playerSitPose->Position();
  Tap(Centre("Canvas/BackButton"));
  EXPECT_EQ(manager().mode(), Mode::Returning);
  ASSERT_GT(FramesUntil(Mode::Walking), 0);
  const glm::vec3 player = game->Find("Player").transform().Position();
  EXPECT_NEAR(player.x, seat.x, 1e-4f);
  EXPECT_NEAR(player.z, seat.z - 5, 1e-4f);
  EXPECT_EQ(player.y, playerY) << "at its own height";
  EXPECT_EQ(tool().transform().Position(), manager().startPos);
}

// Levels 1 to 4 grow the tool and its power, 5 only grows it, from 6 on the next template
// takes its place at a home of its own; the price climbs with each upgrade of the run.
TEST_F(FarmHarvest, UpgradesFollowThePriceTable) {
  Open(10);
  const char* button = "Canvas/HUD/UpgradeButton";
  auto label = [&] {
    return game->Find(button + std::string("/UpgradePrice_Text")).GetComponent<engine::UIText>()->text;
  };
  const float power = tool().power;
  PressAtStation(button);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(label(), "30");
  EXPECT_EQ(testing_support::CurrentFarm().stats->upgrdLvl, 2);
  EXPECT_FLOAT_EQ(tool().power, power + manager().upgrade_power_count);

  Open(100000, 1);
  struct Step {
    int price;
    bool morePower;
    bool newTool;
  } steps[] = {{10, true, false},  {30, true, false},   {50, true, false},   {100, true, false}, {250, false, false},
               {500, false, true}, {1000, false, true}, {1500, false, true}, {2000, false, true}};
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const Step& s = steps[level - 1];
    CollectingTool& before = tool();
    const float powerBefore = before.power;
    const float width = BladeWidth(before);
    const glm::vec3 home = manager().startPos;
    const int money = Money();
    PressAtStation(button);
    game->Frames(30);
    EXPECT_EQ(Money(), money - s.price);
    EXPECT_EQ(testing_support::CurrentFarm().stats->upgrdLvl, level + 1);
    EXPECT_EQ(&tool() != &before, s.newTool);
    if (s.newTool) {
      EXPECT_FALSE(before.gameObject().ActiveSelf());
      EXPECT_EQ(tool().gameObject().Name(), "Tool_" + std::to_string(level + 1));
      EXPECT_NE(manager().startPos, home);
      EXPECT_EQ(manager().startPos, tool().transform().Position());
      continue;
    }
    EXPECT_NEAR(BladeWidth(tool()) / width, manager().sizeMultipl, 1e-4f) << "wider by the size factor";
    EXPECT_EQ(tool().power > powerBefore, s.morePower);
  }
  EXPECT_EQ(label(), "5000");
  const int money = Money();
  PressAtStation(button);  // level 10: there is no eleventh tool to swap in
  EXPECT_EQ(Money(), money) << "refused without taking the price";
  EXPECT_EQ(testing_support::CurrentFarm().stats->upgrdLvl, 10);

  // The next launch loads the tenth tool; the upgrades of that run start again at 10 coins.
  Open(100000);
  EXPECT_EQ(tool().gameObject().Name(), "Tool_10");
  EXPECT_EQ(label(), "10");
}

TEST_F(FarmHarvest, ARestartAtLevelSevenLoadsTheToolThatTheUpgradeFromSixSwappedIn) {
  Open(1000, 6);
  PressAtStation("Canvas/HUD/UpgradeButton");
  const std::string name = tool().gameObject().Name();
  const glm::vec3 home = manager().startPos;
  const float power = tool().power;
  Open(1000, 7);
  EXPECT_EQ(tool().gameObject().Name(), name);
  EXPECT_EQ(manager().startPos, home);
  EXPECT_EQ(tool().power, power);
}

// Three fingers on the screen add 5000 coins in every frame, walking or scraping; two add
// nothing.
TEST_F(FarmHarvest, ThreeFingersAddCoinsEveryFrameInEveryMode) {
  Open(25);
  auto hold = [&](int fingers, int frames) {
    const int before = Money();
    for (int f = 0; f < fingers; ++f) game->Down(kComb + glm::vec2(40 * f, 0), f);
    for (int i = 0; i < frames; ++i) game->Frames(1);
    for (int f = 0; f < fingers; ++f) game->Up(kComb + glm::vec2(40 * f, 0), f);
    game->Frames(1);
    return Money() - before;
  };
  EXPECT_EQ(hold(2, 5), 0);
  EXPECT_EQ(hold(3, 5), 6 * 5000) << "the frames held and the frame they lift";
  PressAtStation("Canvas/HUD/ScrapeButton");
  game->Frames(5);
  EXPECT_EQ(manager().mode(), Mode::Jumping);
  EXPECT_EQ(hold(3, 2), 3 * 5000);
  ASSERT_GT(FramesUntil(Mode::Scraping), 0);
  EXPECT_EQ(hold(3, 2), 3 * 5000);
}

}  // namespace
