// The whole loop through the real program, by touch alone, from a first launch: buy a bee,
// plant and water both plots, let the bee fill the comb, scrape it, follow the honey to its
// jars, pick them up and buy the first tool upgrade at the honey station.
//
// The touches are found by playing the game in this process the way a player watches the
// screen (walk to what is there, steer the tool onto the honey that is left) while writing
// every finger event down; the real program then replays the script on a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/input/touch_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "support/garden_walk.h"
#include "support/harvest_fixture.h"
#include "support/run_binary.h"
#include "support/touch_script_builder.h"

namespace {
using engine::GameObject;
using Kind = engine::TouchEvent::Kind;
using game::GameManager;
using nlohmann::json;
using testing_support::TouchScriptBuilder;

constexpr float kFrame = 1.0f / 60.0f;  // the program's default frame time
constexpr float kStride = 0.1f;         // a frame's walk at full deflection
const glm::vec2 kComb{270, 500};        // a finger on the comb view, clear of the buttons
constexpr float kToolPerPixel = 0.02f;  // the tool follows a free finger by this much
constexpr float kFingerStep = 20.0f;    // pixels a frame, under the tool's cap of 27
const glm::vec3 kAtStation{5.4f, 0.0f, 9.3f};

// Plays the farm in this process and writes down every finger event it makes.
class RecordedPlay {
 public:
  explicit RecordedPlay(const std::string& savePath) : game_(app::SessionOptions{"", savePath}) { Idle(1); }

  engine::Scene& scene() { return game_.scene(); }
  long Frames() const { return game_.Frame(); }
  const std::string& Script() const { return script_; }
  glm::vec2 Button(const char* path) { return glm::vec2(game_.Find(path).transform().Position()); }
  bool Shown(const char* path) { return game_.Find(path).ActiveInHierarchy(); }
  glm::vec3 Player() { return game_.Find("Player").transform().Position(); }

  // The steps of `part`, from the next frame on, until its last step has ended.
  void Play(const TouchScriptBuilder& part) {
    Record(part.Text());
    Idle(part.NextFrame() - 1);
  }
  // One finger event in the next frame, which is then played. The position goes through
  // its text, so that this play and the program's replay read the very same numbers.
  void Finger(engine::TouchEvent::Kind kind, glm::vec2 at) {
    static const char* const kNames[] = {"down", "move", "up"};
    std::ostringstream line;
    line << Frames() + 1 << ' ' << kNames[static_cast<int>(kind)] << " 0 " << at.x << ' ' << at.y << '\n';
    std::istringstream in(line.str());
    long frame = 0;
    std::string name;
    int finger = 0;
    glm::vec2 read;
    in >> frame >> name >> finger >> read.x >> read.y;
    script_ += line.str();
    game_.Touch(kind, read);
    Idle(1);
  }
  template <class Done>
  bool IdleUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Idle(1);
    }
    return done();
  }
  void Idle(long frames) {
    for (long i = 0; i < frames; ++i) {
      game_.Frames(1, kFrame);
      if (afterFrame_) afterFrame_();
    }
  }
  void AfterEveryFrame(std::function<void()> watch) { afterFrame_ = std::move(watch); }

  // Straight there by the stick, the larger axis at full deflection.
  void WalkTo(glm::vec3 target) {
    const glm::vec3 d = target - Player();
    const float longest = std::max(std::abs(d.x), std::abs(d.z));
    const int frames = static_cast<int>(std::lround(longest / kStride));
    if (frames == 0) return;
    TouchScriptBuilder walk;
    walk.Stick(d.x / longest, d.z / longest, frames);
    Play(walk);
  }
  void Tap(const char* button) {
    TouchScriptBuilder tap;
    tap.Tap(Button(button));
    Play(tap);
  }

 private:
  // Script lines whose frames count from the next frame: put in to be played, and written
  // down at their frames in the whole play.
  void Record(const std::string& text) {
    game_.Queue(text);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      long frame = 0;
      words >> frame;
      std::string rest;
      std::getline(words, rest);
      script_ += std::to_string(frame + Frames()) + rest + '\n';
    }
  }

  testing_support::HarvestFixture game_;
  std::string script_;
  std::function<void()> afterFrame_;
};

// Honey cells still on the comb.
std::vector<GameObject*> HoneyLeft(engine::Scene& scene) {
  std::vector<GameObject*> cells;
  for (engine::CapsuleCollider* c : scene.FindObjectsOfType<engine::CapsuleCollider>()) {
    if (c->gameObject().CompareTag("Honey")) cells.push_back(&c->gameObject());
  }
  return cells;
}

// Jars standing on the ground, not yet touched.
std::vector<GameObject*> StandingJars(engine::Scene& scene) {
  std::vector<GameObject*> jars;
  for (engine::BoxCollider* c : scene.FindObjectsOfType<engine::BoxCollider>()) {
    GameObject& o = c->gameObject();
    if ((o.CompareTag("HoneyJar") || o.CompareTag("HoneyJar2")) && c->enabled()) jars.push_back(&o);
  }
  return jars;
}

glm::vec3 ToolAt() { return GameManager::instance->currentTool->transform().Position(); }

// One press of the tool onto `cell`: over it with a free finger, then down through it
// until it is scraped off; the finger lifts again.
void ScrapeOff(RecordedPlay& play, engine::Ref<GameObject> cell) {
  glm::vec2 finger = kComb;
  play.Finger(Kind::Down, finger);
  auto steer = [&](glm::vec2 goal, float downward) {
    const glm::vec3 tool = ToolAt();
    glm::vec2 d = (goal - glm::vec2(tool.x, tool.y)) / kToolPerPixel;
    d = glm::clamp(d, glm::vec2(-kFingerStep), glm::vec2(kFingerStep));
    if (downward > 0.0f) d.y = -downward;
    finger += d;
    play.Finger(Kind::Move, finger);
  };
  const glm::vec3 at = cell->transform().Position();
  for (int i = 0; i < 60 && cell && cell->ActiveInHierarchy(); ++i) {
    const glm::vec3 tool = ToolAt();
    if (glm::distance(glm::vec2(tool.x, tool.y), glm::vec2(at.x, at.y + 0.7f)) < 0.05f) break;
    steer({at.x, at.y + 0.7f}, 0.0f);
  }
  for (int i = 0; i < 240 && cell && cell->ActiveInHierarchy(); ++i) steer({at.x, at.y - 0.3f}, 6.0f);
  play.Finger(Kind::Up, finger);
  play.Idle(20);
}

// Garden_2 lies right of the path as Garden_1 lies left of it: the same work, mirrored in.
void PlantAndWaterGarden2(RecordedPlay& play) {
  play.WalkTo({3.4f, 0.0f, 0.0f});
  TouchScriptBuilder work;
  work.Stick(0, 1, 4).Wait(2);
  work.Tap(play.Button("Canvas/HUD/Plant_2_Button")).Stick(0, 1, 55).Wait(5).Stick(0, -1, 26).Wait(2);
  work.Tap(play.Button("Canvas/HUD/WaterButton")).Stick(0, 1, 62).Wait(5);
  play.Play(work);
}

// Coins on the farm: clones of the coin at the scene root.
std::vector<GameObject*> Coins(engine::Scene& scene) {
  std::vector<GameObject*> coins;
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    GameObject& o = r->gameObject();
    if (o.Name() == "Coin" && !o.transform().Parent() && o.GetComponent<engine::MeshRenderer>() == r) coins.push_back(&o);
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
    const int now = game::PlayerStats::instance->GetMoneyCount();
    int gone = 0, worth = 0;
    for (Jar& j : jars) {
      if (j.worth == 0 || j.jar) continue;
      ++gone;
      worth += j.worth;
      j.worth = 0;
    }
    size_t newCoins = 0;
    for (GameObject* coin : Coins(scene)) newCoins += coinsSeen.insert({coin->handle().index, coin->handle().generation}).second;
    const std::string frame = " at frame " + std::to_string(engine::Time::frameCount());
    if (now - money != worth) problems.push_back("the balance rose by " + std::to_string(now - money) + ", not " + std::to_string(worth) + frame);
    if (newCoins != 2u * gone) problems.push_back(std::to_string(newCoins) + " new coins for " + std::to_string(gone) + " jars" + frame);
    const std::string label = scene.Find("Canvas/MoneyCounter/Money_Text")->GetComponent<engine::UIText>()->text;
    if (label != std::to_string(now)) problems.push_back("the label reads " + label + frame);
    money = now;
    paidJars += gone;
  }
};

TEST(WholeLoopRun, FromAFirstLaunchToTheFirstToolUpgradeByTouchAlone) {
  testing_support::TempDir dir;
  RecordedPlay play(dir.File("planning.db"));
  auto money = [] { return game::PlayerStats::instance->GetMoneyCount(); };
  auto mode = [] { return GameManager::instance->mode(); };

  // A bee from the shop, the way the bees' own run buys it, and both plots sown and watered.
  const testing_support::FarmButtons buttons = testing_support::ReadFarmButtons(play.scene());
  TouchScriptBuilder shop;
  testing_support::BuyABee(shop, buttons);
  play.Play(shop);
  ASSERT_EQ(money(), 15);
  TouchScriptBuilder garden1;
  testing_support::PlantAndWaterGarden1(garden1, buttons);
  play.Play(garden1);
  PlantAndWaterGarden2(play);

  // The bee takes the eighteen flowers to the comb one by one.
  ASSERT_TRUE(play.IdleUntil([&] { return HoneyLeft(play.scene()).size() == 18; }, 60 * 200));

  // At the station: the scrape button, and the first upgrade is within reach already.
  play.WalkTo(kAtStation);
  ASSERT_TRUE(play.Shown("Canvas/HUD/ScrapeButton"));
  EXPECT_TRUE(play.Shown("Canvas/HUD/UpgradeButton"));
  play.Tap("Canvas/HUD/ScrapeButton");
  ASSERT_TRUE(play.IdleUntil([&] { return mode() == GameManager::Mode::Scraping && play.Shown("Canvas/BackButton"); }, 600));

  // The honey that is left, lowest first.
  for (int pass = 0; pass < 60; ++pass) {
    std::vector<GameObject*> left = HoneyLeft(play.scene());
    if (left.empty()) break;
    GameObject* lowest = *std::min_element(left.begin(), left.end(), [](GameObject* a, GameObject* b) {
      const glm::vec3 p = a->transform().Position(), q = b->transform().Position();
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    ScrapeOff(play, *lowest);
  }
  ASSERT_TRUE(HoneyLeft(play.scene()).empty());
  ASSERT_TRUE(play.IdleUntil([] { return game::HoneyFlowController::instance->FlowingCount() == 0; }, 600));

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
  std::sort(watch.jars.begin(), watch.jars.end(),
            [](const PickupWatch::Jar& a, const PickupWatch::Jar& b) { return a.jar->transform().Position().x < b.jar->transform().Position().x; });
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
  EXPECT_EQ(game::PlayerStats::instance->upgrdLvl, 2);

  // The same touches through the real program, on a fresh save.
  const std::string save = dir.File("save.db"), report = dir.File("report.json");
  testing_support::RunResult run =
      testing_support::RunBeeyard({"--headless", "--frames", std::to_string(play.Frames()), "--input",
                                   dir.Write("loop.txt", play.Script()), "--report", report, "--save", save});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json r = json::parse(testing_support::ReadFile(report));
  EXPECT_EQ(r["progress"]["money"], final);
  EXPECT_EQ(r["hud"]["labels"]["money"], std::to_string(final));
  EXPECT_EQ(r["jars"], json({{"standing", {{"HoneyJar", 0}, {"HoneyJar2", 0}}}, {"picked_up", 18}, {"coins_in_flight", 0}}));
  const engine::Prefs store = engine::Prefs::Open(save);
  EXPECT_EQ(store.Get("money", -1), final);
  EXPECT_EQ(store.Get("bee_count", -1), 1);
  EXPECT_EQ(store.Get("upgrade_level", -1), 2);
}

}  // namespace
