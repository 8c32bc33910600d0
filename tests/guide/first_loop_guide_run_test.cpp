// The first-loop guide through the real program, by touch alone: on a first launch it
// shows its steps in order, each ending in the frame the player has done what it asks and
// not before; the next launch on the same save shows none. In every frame its line fits its
// pill and asks only for what the player can do where they are, its arrow covers no word
// on the screen, and the finger shows the scraping drag until the first scrape. On the
// way, the pickups and purchases each ask for their vibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bees/bee_shop.h"
#include "bees/honey_comb.h"
#include "garden/garden.h"
#include "guide/first_loop_guide.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
#include "platform/store/prefs.h"
#include "platform/ui/drawn_texts.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/garden_walk.h"
#include "support/recorded_play.h"
#include "support/run_binary.h"
#include "ui/reward_feedback.h"

namespace {
using nlohmann::json;
using testing_support::RecordedPlay;
using testing_support::TouchScriptBuilder;

// What the player sees when each step's work is done, in the guide's order. Each is read
// from the screen or the farm as the test sees it, not through the guide.
struct Milestone {
  const char* step;  // the step this ends
  bool (*reached)(RecordedPlay& play);
};

engine::GameObject& Plot1(RecordedPlay& play) { return *play.scene().Find("Garden_1"); }

const Milestone kMilestones[] = {
    {"enter_plot", [](RecordedPlay& p) { return p.Shown("Canvas/HUD/Plant_1_Button"); }},
    {"press_plant", [](RecordedPlay& p) { return !p.Shown("Canvas/HUD/Plant_1_Button"); }},
    {"plant_soil", [](RecordedPlay& p) { return p.Shown("Canvas/HUD/WaterButton"); }},
    {"press_water", [](RecordedPlay& p) { return !p.Shown("Canvas/HUD/WaterButton"); }},
    {"water_soil",
     [](RecordedPlay& p) {
       const game::Garden* plot = Plot1(p).GetComponent<game::Garden>();
       return plot->currentTag->GetComponent<engine::WorldLabel>()->text.find("Bees") != std::string::npos;
     }},
    {"buy_bee",
     [](RecordedPlay& p) {
       return p.scene().Find("Canvas/BeeCounter/BeeCount_Text")->GetComponent<engine::UIText>()->text == "1";
     }},
    {"bees_working", [](RecordedPlay& p) { return testing_support::HoneyLeft(p.scene()).size() == 9; }},
    {"ride_tool",
     [](RecordedPlay&) { return testing_support::CurrentFarm().manager->mode() != game::GameManager::Mode::Walking; }},
    {"scrape_cells", [](RecordedPlay& p) { return testing_support::HoneyLeft(p.scene()).empty(); }},
    {"pick_up_jars",
     [](RecordedPlay& p) {
       return testing_support::CurrentFarm().flow->FlowingCount() == 0 &&
              testing_support::StandingJars(p.scene()).empty() &&
              testing_support::CurrentFarm().manager->mode() == game::GameManager::Mode::Walking;
     }},
    {"buy_upgrade", [](RecordedPlay&) { return testing_support::CurrentFarm().stats->upgrdLvl == 2; }},
};
constexpr size_t kSteps = std::size(kMilestones);

std::string ShownStep() { return game::GuideStepName(testing_support::CurrentFarm().guide->Step()); }

// After every frame: the milestones reached so far, in order, and whether the guide shows
// the step after them. Frames where a step is to be checked in the real program too.
struct GuideWatch {
  size_t reached = 0;
  std::vector<std::string> problems;
  std::vector<std::pair<long, std::string>> checkpoints;  // (frame, step shown at its end)

  void Check(RecordedPlay& play) {
    const size_t before = reached;
    while (reached < kSteps && kMilestones[reached].reached(play)) ++reached;
    const std::string expected = reached < kSteps ? kMilestones[reached].step : "done";
    const std::string shown = ShownStep();
    if (shown != expected) {
      problems.push_back("frame " + std::to_string(play.Frames()) + ": the guide shows " + shown + ", not " + expected);
    }
    if (reached != before) {
      checkpoints.push_back({play.Frames() - 1, before < kSteps ? kMilestones[before].step : "done"});
      checkpoints.push_back({play.Frames(), expected});
    }
  }
};

// Every frame of the loop: one vibration is asked for in each frame with a jar pickup, a
// purchase or an upgrade, and none in any other.
struct VibrationWatch {
  int jars = 0, money = 0, level = 0, asked = 0;
  std::vector<std::string> problems;

  void Check(RecordedPlay& play) {
    const int nowJars = testing_support::CurrentFarm()
                            .player->gameObject()
                            .GetComponentInChildren<game::PlayerTrigger>()
                            ->JarsPickedUp();
    const game::PlayerStats& stats = *testing_support::CurrentFarm().stats;
    const int nowAsked = play.scene().FindObjectOfType<game::RewardFeedback>()->VibrationsAsked();
    const bool moment = nowJars > jars || stats.GetMoneyCount() < money || stats.upgrdLvl > level;
    if (nowAsked - asked != (moment ? 1 : 0)) {
      problems.push_back("frame " + std::to_string(play.Frames()) + ": " + std::to_string(nowAsked - asked) +
                         " vibrations");
    }
    jars = nowJars, money = stats.GetMoneyCount(), level = stats.upgrdLvl, asked = nowAsked;
  }
};

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// After every frame, what the guide shows against what is on the screen and where the
// player is: a button the line names is shown, a line that sends the player walking comes
// while they walk, the line's words lie inside its pill, and the arrow covers no word.
struct ScreenWatch {
  std::vector<std::string> problems;
  std::vector<engine::DrawnText> words;
  std::vector<const engine::GameObject*> before;  // the words of the frame before
  long fingerFrames = 0;
  bool scraped = false;

  void Problem(RecordedPlay& play, const std::string& what) {
    if (problems.size() < 20) problems.push_back("frame " + std::to_string(play.Frames()) + ": " + what);
  }

  void Check(RecordedPlay& play) {
    using Mode = game::GameManager::Mode;
    const Mode mode = testing_support::CurrentFarm().manager->mode();
    if (!play.Shown("Canvas/GuideBanner")) return;
    const std::string line = play.scene().Find("Canvas/GuideBanner/Line")->GetComponent<engine::UIText>()->text;
    struct Named {
      const char* word;
      const char* button;
      const char* orButton;
    };
    const Named named[] = {{"PLANT", "Canvas/HUD/Plant_1_Button", "Canvas/HUD/Plant_2_Button"},
                           {"WATER", "Canvas/HUD/WaterButton", nullptr},
                           {"SCRAPE", "Canvas/HUD/ScrapeButton", nullptr},
                           {"BACK", "Canvas/BackButton", nullptr}};
    for (const Named& n : named) {
      const bool shown = play.Shown(n.button) || (n.orButton && play.Shown(n.orButton));
      if (Has(line, n.word) && !shown) Problem(play, "'" + line + "' names a button not shown");
    }
    const bool sendsWalking = line.rfind("Walk", 0) == 0 || line.rfind("Pick up", 0) == 0 || line.rfind("Buy", 0) == 0;
    if (sendsWalking && mode != Mode::Walking) Problem(play, "'" + line + "' while the player is not walking");
    if (Has(line, "Drag down") && mode != Mode::Scraping) Problem(play, "'" + line + "' while not on the tool");

    engine::ListDrawnTexts(play.scene(), words);
    const engine::GameObject* lineObject = play.scene().Find("Canvas/GuideBanner/Line");
    const engine::GameObject* arrow = play.scene().Find("Canvas/GuideArrow");
    const engine::UIRect& pill = *play.scene().Find("Canvas/GuideBanner")->GetComponent<engine::UIRect>();
    const glm::vec2 pillAt(pill.transform().Position()), pillHalf = pill.PixelSize() * 0.5f;
    glm::vec2 arrowMin(0.0f), arrowMax(0.0f);
    for (const engine::DrawnText& w : words) {
      if (w.object == arrow) arrowMin = w.min, arrowMax = w.max;
      if (w.object != lineObject) continue;
      if (glm::any(glm::lessThan(w.min, pillAt - pillHalf)) || glm::any(glm::greaterThan(w.max, pillAt + pillHalf))) {
        Problem(play, "'" + line + "' reaches out of its pill");
      }
    }
    // The guide reads the screen as the frame's updates left it: a word that comes up later
    // in the frame (a pop-up number) is seen, and kept clear of, from the next frame on.
    if (arrow->ActiveInHierarchy()) {
      for (const engine::DrawnText& w : words) {
        if (w.object == arrow || std::find(before.begin(), before.end(), w.object) == before.end()) continue;
        const bool onWords = engine::Overlap(arrowMin, arrowMax, w.min, w.max);
        const bool onPanel = w.panel && engine::Overlap(arrowMin, arrowMax, w.panelMin, w.panelMax);
        if (onWords || onPanel) Problem(play, "the arrow covers " + w.object->Name() + " ('" + line + "')");
      }
    }
    before.clear();
    for (const engine::DrawnText& w : words) before.push_back(w.object);

    // The drag shows on the tool until the first cell is scraped, and not after.
    scraped = scraped || testing_support::CurrentFarm().flow->FlowingCount() > 0;
    const bool finger = play.Shown("Canvas/GuideFinger");
    if (finger) ++fingerFrames;
    if (finger && (scraped || mode != Mode::Scraping)) Problem(play, "the finger shows after the first scrape");
  }
};

json RunTo(const testing_support::TempDir& dir, const std::string& script, long frames, const std::string& save) {
  const std::string report = dir.File("report-" + std::to_string(frames) + ".json");
  testing_support::RunResult run = testing_support::RunBeeyard(
      {"--headless", "--frames", std::to_string(frames), "--input", script, "--report", report, "--save", save});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(testing_support::ReadFile(report));
}

TEST(FirstLoopGuideRun, AFirstLaunchShowsEveryStepInOrderAndTheNextLaunchNone) {
  testing_support::TempDir dir;
  RecordedPlay play(dir.File("planning.db"));
  ASSERT_EQ(ShownStep(), "enter_plot");
  const glm::vec3 start = play.Player();
  GuideWatch watch;
  ScreenWatch screen;
  VibrationWatch vibrations;
  vibrations.money = testing_support::CurrentFarm().stats->GetMoneyCount();
  vibrations.level = 1;
  play.AfterEveryFrame([&] {
    watch.Check(play);
    screen.Check(play);
    vibrations.Check(play);
  });

  // Plot one, planted and watered the way the garden runs do it.
  const testing_support::FarmButtons buttons = testing_support::ReadFarmButtons(play.scene());
  TouchScriptBuilder garden;
  testing_support::PlantAndWaterGarden1(garden, buttons);
  play.Play(garden);
  ASSERT_EQ(ShownStep(), "buy_bee");

  // A bee, and the nine flowers on the comb.
  play.WalkTo(start);
  TouchScriptBuilder shop;
  testing_support::BuyABee(shop, buttons);
  play.Play(shop);
  const bool filled = play.IdleUntil([&] { return ShownStep() == "ride_tool"; }, 60 * 200);
  for (const std::string& problem : watch.problems) ADD_FAILURE() << problem;
  ASSERT_TRUE(filled) << ShownStep() << " honey " << testing_support::HoneyLeft(play.scene()).size();

  // Onto the tool, the comb scraped clean, back to walk the row of jars.
  play.WalkTo(testing_support::kAtStation);
  play.Tap("Canvas/HUD/ScrapeButton");
  ASSERT_TRUE(play.IdleUntil(
      [] { return testing_support::CurrentFarm().manager->mode() == game::GameManager::Mode::Scraping; }, 600));
  ASSERT_TRUE(testing_support::ScrapeAllHoney(play));
  ASSERT_TRUE(play.IdleUntil([] { return testing_support::CurrentFarm().flow->FlowingCount() == 0; }, 600));
  play.Tap("Canvas/BackButton");
  ASSERT_TRUE(play.IdleUntil(
      [] { return testing_support::CurrentFarm().manager->mode() == game::GameManager::Mode::Walking; }, 600));
  for (engine::GameObject* jar : testing_support::StandingJars(play.scene())) {
    engine::Ref<engine::GameObject> left = *jar;
    if (!left) continue;
    const glm::vec3 at = left->transform().Position();
    play.WalkTo({at.x, 0.0f, at.z - 0.4f});
  }
  play.Idle(60);
  ASSERT_EQ(ShownStep(), "buy_upgrade");
  play.WalkTo(testing_support::kAtStation);
  play.Tap("Canvas/HUD/UpgradeButton");
  play.Idle(10);
  play.AfterEveryFrame(nullptr);

  for (const std::string& problem : watch.problems) ADD_FAILURE() << problem;
  for (const std::string& problem : screen.problems) ADD_FAILURE() << problem;
  for (const std::string& problem : vibrations.problems) ADD_FAILURE() << problem;
  EXPECT_GT(screen.fingerFrames, 0) << "the finger showed the drag on the tool";
  EXPECT_EQ(watch.reached, kSteps);
  EXPECT_GE(vibrations.jars, 9) << "the jars were picked up";
  ASSERT_EQ(watch.checkpoints.size(), 2 * kSteps);

  // The same touches through the real program, on a fresh save: before and after each
  // step's work, the step the in-process play saw. Every run starts from a first launch.
  const std::string script = dir.Write("loop.txt", play.Script());
  for (const auto& [frame, step] : watch.checkpoints) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::string save = dir.File("save-" + std::to_string(frame) + ".db");
    EXPECT_EQ(RunTo(dir, script, frame, save)["guide"], json({{"step", step}, {"done", step == "done"}}));
  }
  const std::string save = dir.File("save.db");
  EXPECT_EQ(RunTo(dir, script, play.Frames(), save)["guide"], json({{"step", "done"}, {"done", true}}));

  // The next launch on that save shows no guide.
  const json again = RunTo(dir, dir.Write("none.txt", ""), 30, save);
  EXPECT_EQ(again["guide"], json({{"step", "done"}, {"done", true}}));
}

}  // namespace

namespace {

std::string GuideLine(RecordedPlay& play, const char* path = "Canvas/GuideBanner/Line") {
  return play.scene().Find(path)->GetComponent<engine::UIText>()->text;
}

// A new player who rides the tool before planting: the step's line says what happens on the
// way, tells them to get off first and points at BACK once it shows, and sends them back to
// the plot once they walk.
TEST(FirstLoopGuideRun, OnTheToolTheLineSaysHowToGetOffBeforeItSendsThePlayerWalking) {
  using Mode = game::GameManager::Mode;
  testing_support::TempDir dir;
  RecordedPlay play(dir.File("ride.db"));
  ScreenWatch screen;
  std::vector<std::pair<Mode, std::string>> seen;  // from the ride on: each mode and line as it changes
  play.AfterEveryFrame([&] { screen.Check(play); });
  play.WalkTo(testing_support::kAtStation);
  play.AfterEveryFrame([&] {
    screen.Check(play);
    const std::pair<Mode, std::string> now{testing_support::CurrentFarm().manager->mode(), GuideLine(play)};
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  });
  play.Tap("Canvas/HUD/ScrapeButton");
  ASSERT_TRUE(play.IdleUntil([] { return testing_support::CurrentFarm().manager->mode() == Mode::Scraping; }, 600));
  play.Idle(300);  // BACK waits for the tool to settle
  EXPECT_EQ(ShownStep(), "press_plant") << "the way to the station crosses the first plot";
  EXPECT_EQ(GuideLine(play), "Press BACK to get off the tool, then plant your plot");
  const glm::vec2 arrow = play.Button("Canvas/GuideArrow"), back = play.Button("Canvas/BackButton");
  EXPECT_TRUE(play.Shown("Canvas/GuideArrow"));
  EXPECT_LT(glm::distance(arrow, back), 200.0f)
      << "the arrow points at BACK " << arrow.x << "," << arrow.y << " " << back.x << "," << back.y;
  play.Tap("Canvas/BackButton");
  const bool walking =
      play.IdleUntil([] { return testing_support::CurrentFarm().manager->mode() == Mode::Walking; }, 600);
  ASSERT_TRUE(walking);
  play.Idle(2);
  play.AfterEveryFrame(nullptr);
  for (const std::string& problem : screen.problems) ADD_FAILURE() << problem;
  const std::vector<std::pair<Mode, std::string>> expected = {
      {Mode::Walking, "Walk back into the plot"},
      {Mode::Jumping, "Getting onto the tool..."},
      {Mode::Scraping, "Getting onto the tool..."},
      {Mode::Scraping, "Press BACK to get off the tool, then plant your plot"},
      {Mode::Returning, "Getting off the tool..."},
      {Mode::Walking, "Walk back into the plot"}};
  EXPECT_EQ(seen, expected);
}

// After the guide, the card names the cheaper of the next bee and the next tool level, at
// the shop's and the station's own prices, and the coins still missing.
TEST(FirstLoopGuideRun, AfterTheGuideACardShowsTheCheaperNextGoalAndTheCoinsToGo) {
  struct Case {
    int money, bees;
  };
  for (const Case c : {Case{0, 1}, Case{100000, 1}, Case{0, 10}, Case{100000, 10}}) {
    SCOPED_TRACE("coins " + std::to_string(c.money) + ", bees " + std::to_string(c.bees));
    testing_support::TempDir dir;
    {
      engine::Prefs store = engine::Prefs::Open(dir.File("done.db"));
      for (const auto& [key, value] : {std::pair{"upgrade_level", 2}, {"guide_step", 11}, {"money", c.money}}) {
        store.Set(key, value);
      }
      store.Set("bee_count", c.bees);
    }
    RecordedPlay play(dir.File("done.db"));
    play.Idle(2);
    ASSERT_EQ(ShownStep(), "done");
    EXPECT_FALSE(play.Shown("Canvas/GuideBanner"));
    ASSERT_TRUE(play.Shown("Canvas/GuideGoal"));
    const game::BeeShop& shop = *play.scene().FindObjectOfType<game::BeeShop>();
    const game::GameManager& manager = *testing_support::CurrentFarm().manager;
    const bool beeForSale = shop.bee_count <= shop.max_bee_count;
    const bool bee = beeForSale && shop.GetCurrentBeePrice() <= manager.GetUpgradePrice();
    const int price = bee ? shop.GetCurrentBeePrice() : manager.GetUpgradePrice();
    const std::string goal = bee ? "bee " + std::to_string(shop.bee_count) : "tool level 3";
    const std::string then = c.money >= price
                                 ? (bee ? " coins: buy it at the bee shop" : " coins: upgrade at the station")
                                 : " coins, " + std::to_string(price - c.money) + " to go";
    EXPECT_EQ(GuideLine(play, "Canvas/GuideGoal/Line"), "Next goal: " + goal + " for " + std::to_string(price) + then);
    EXPECT_EQ(beeForSale, c.bees < 10) << "the tenth bee is the shop's last";
  }
}

}  // namespace
