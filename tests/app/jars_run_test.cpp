// The whole loop through the real program, by touch alone, from a first launch: buy a bee,
// plant and water both plots, let the bee fill the comb, scrape it, follow the honey to its
// jars, pick them up and buy the first tool upgrade at the honey station.
//
// The touches are found by playing the game in this process the way a player watches the
// screen (walk to what is there, steer the tool onto the honey that is left) while writing
// every finger event down; the real program then replays the script on a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "harvest/honey_flow_controller.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/garden_walk.h"
#include "support/recorded_play.h"
#include "support/run_binary.h"
#include "support/touch_script_builder.h"

namespace {
using engine::GameObject;
using game::GameManager;
using nlohmann::json;
using testing_support::HoneyLeft;
using testing_support::kAtStation;
using testing_support::RecordedPlay;
using testing_support::ScrapeAllHoney;
using testing_support::StandingJars;
using testing_support::TouchScriptBuilder;

// Coins on the farm: clones of the coin at the scene root.
std::vector<GameObject*> Coins(engine::Scene& scene) {
  std::vector<GameObject*> coins;
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    GameObject& o = r->gameObject();
    if (o.Name() == "Coin" && !o.transform().Parent() && o.GetComponent<engine::MeshRenderer>() == r)
      coins.push_back(&o);
  }
  return coins;
}

// Every frame of the pickups: the label shows the balance, and the balance rises by what
// the jars that went in that frame are worth, with two new coins for each of them.
struct PickupWatch {
  struct Jar {
    engine::Ref<GameObject> jar;
    int worth;
  };
  std::vector<Jar> jars;
  std::set<std::pair<uint32_t, uint32_t>> coinsSeen;
  int money = 0;
  int paidJars = 0;
  std::vector<std::string> problems;

  void Check(engine::Scene& scene) {
    const int now = testing_support::CurrentFarm().stats->GetMoneyCount();
    int gone = 0, worth = 0;
    for (Jar& j : jars) {
      if (j.worth == 0 || j.jar) continue;
      ++gone;
      worth += j.worth;
      j.worth = 0;
    }
    size_t newCoins = 0;
    for (GameObject* coin : Coins(scene))
      newCoins += coinsSeen.insert({coin->handle().index, coin->handle().generation}).second;
    const std::string frame = " at frame " + std::to_string(engine::Time::frameCount());
    if (now - money != worth)
      problems.push_back("the balance rose by " + std::to_string(now - money) + ", not " + std::to_string(worth) +
                         frame);
    if (newCoins != 2u * gone)
      problems.push_back(std::to_string(newCoins) + " new coins for " + std::to_string(gone) + " jars" + frame);
    const std::string label = scene.Find("Canvas/MoneyCounter/Money_Text")->GetComponent<engine::UIText>()->text;
    if (label != std::to_string(now)) problems.push_back("the label reads " + label + frame);
    money = now;
    paidJars += gone;
  }
};

TEST(WholeLoopRun, FromAFirstLaunchToTheFirstToolUpgradeByTouchAlone) {
  testing_support::TempDir dir;
  RecordedPlay play(dir.File("planning.db"));
  auto money = [] { return testing_support::CurrentFarm().stats->GetMoneyCount(); };
  auto mode = [] { return testing_support::CurrentFarm().manager->mode(); };

  // A bee from the shop, the way the bees' own run buys it, and both plots sown and watered.
  const testing_support::FarmButtons buttons = testing_support::ReadFarmButtons(play.scene());
  TouchScriptBuilder shop;
  testing_support::BuyABee(shop, buttons);
  play.Play(shop);
  ASSERT_EQ(money(), 15);
  TouchScriptBuilder garden1;
  testing_support::PlantAndWaterGarden1(garden1, buttons);
  play.Play(garden1);
  testing_support::PlantAndWaterGarden2(play);

  // The bee takes the eighteen flowers to the comb one by one.
  ASSERT_TRUE(play.IdleUntil([&] { return HoneyLeft(play.scene()).size() == 18; }, 60 * 200));

  // At the station: the scrape button, and the first upgrade is within reach already.
  play.WalkTo(kAtStation);
  ASSERT_TRUE(play.Shown("Canvas/HUD/ScrapeButton"));
  EXPECT_TRUE(play.Shown("Canvas/HUD/UpgradeButton"));
  play.Tap("Canvas/HUD/ScrapeButton");
  ASSERT_TRUE(
      play.IdleUntil([&] { return mode() == GameManager::Mode::Scraping && play.Shown("Canvas/BackButton"); }, 600));

  // The honey that is left, lowest first.
  ASSERT_TRUE(ScrapeAllHoney(play));
  ASSERT_TRUE(play.IdleUntil([] { return testing_support::CurrentFarm().flow->FlowingCount() == 0; }, 600));

  // The honey has run down in front of the comb and stands there in jars.
  PickupWatch watch;
  int jars1 = 0, jars2 = 0;
  for (GameObject* jar : StandingJars(play.scene())) {
    const bool second = jar->CompareTag("HoneyJar2");
    (second ? jars2 : jars1) += 1;
    watch.jars.push_back({*jar, second ? 20 : 5});
    EXPECT_LT(jar->transform().Position().z, 11.5f) << "in front of the comb's wall";
  }
  EXPECT_EQ(jars1, 9);
  EXPECT_EQ(jars2, 9);

  play.Tap("Canvas/BackButton");
  ASSERT_TRUE(play.IdleUntil([&] { return mode() == GameManager::Mode::Walking; }, 600));

  // Along the row of jars, left to right.
  std::sort(watch.jars.begin(), watch.jars.end(), [](const PickupWatch::Jar& a, const PickupWatch::Jar& b) {
    return a.jar->transform().Position().x < b.jar->transform().Position().x;
  });
  const int beforePickup = money();
  watch.money = beforePickup;
  play.AfterEveryFrame([&] { watch.Check(play.scene()); });
  for (const PickupWatch::Jar& j : watch.jars) {
    if (!j.jar) continue;
    const glm::vec3 at = j.jar->transform().Position();
    play.WalkTo({at.x, 0.0f, at.z - 0.4f});
  }
  play.Idle(90);
  play.AfterEveryFrame(nullptr);
  for (const std::string& problem : watch.problems) ADD_FAILURE() << problem;
  EXPECT_EQ(watch.paidJars, 18);
  const int earned = 5 * jars1 + 20 * jars2;
  EXPECT_EQ(money(), beforePickup + earned);
  EXPECT_TRUE(Coins(play.scene()).empty()) << "every coin reached the player";

  // Back at the station for the first upgrade.
  play.WalkTo(kAtStation);
  ASSERT_TRUE(play.Shown("Canvas/HUD/UpgradeButton"));
  play.Tap("Canvas/HUD/UpgradeButton");
  play.Idle(30);
  const int final = beforePickup + earned - 10;
  EXPECT_EQ(money(), final);
  EXPECT_EQ(testing_support::CurrentFarm().stats->upgrdLvl, 2);

  // The same touches through the real program, on a fresh save.
  const std::string save = dir.File("save.db"), report = dir.File("report.json");
  testing_support::RunResult run =
      testing_support::RunBeeyard({"--headless", "--frames", std::to_string(play.Frames()), "--input",
                                   dir.Write("loop.txt", play.Script()), "--report", report, "--save", save});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json r = json::parse(testing_support::ReadFile(report));
  EXPECT_EQ(r["progress"]["money"], final);
  EXPECT_EQ(r["hud"]["labels"]["money"], std::to_string(final));
  EXPECT_EQ(r["jars"],
            json({{"standing", {{"HoneyJar", 0}, {"HoneyJar2", 0}}}, {"picked_up", 18}, {"coins_in_flight", 0}}));
  const engine::Prefs store = engine::Prefs::Open(save);
  EXPECT_EQ(store.Get("money", -1), final);
  EXPECT_EQ(store.Get("bee_count", -1), 1);
  EXPECT_EQ(store.Get("upgrade_level", -1), 2);
}

}  // namespace
