// A whole garden cycle on the farm: planted and watered by touch, collected as the bees
// will collect it, withered and back to planting; and a player who walks out mid-work.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_session.h"
#include "garden/garden.h"
#include "garden_fixture.h"
#include "platform/core/log.h"
#include "platform/input/touch_script.h"
#include "support/garden_walk.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {
using game::GardenState;
using testing_support::TouchScriptBuilder;

class FarmSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = testing_support::OpenSession({"", dir_.File("save.db")});
    Step();
    buttons_ = testing_support::ReadFarmButtons(session_->scene());
    for (game::Garden* g : session_->scene().FindObjectsOfType<game::Garden>()) {
      if (g->gameObject().CompareTag("Garden_1")) garden_ = g;
    }
    ASSERT_TRUE(garden_);
  }
  // Plays `script` from the next frame on: its frame k is the k-th frame stepped from now.
  void Play(const TouchScriptBuilder& script) {
    engine::TouchScriptResult parsed = engine::ParseTouchScript(script.Text());
    ASSERT_EQ(parsed.error, "");
    const long start = session_->Frame();
    player_ = std::make_unique<engine::TouchScriptPlayer>(std::move(parsed.events));
    session_->SetTouchFeeder([this, start](long frame, engine::TouchTracker& t) { player_->Feed(frame - start, t); });
  }
  void Step() { session_->Step(1.0f / 60.0f); }
  // Steps `count` frames, checking the plot's books after every one.
  void Frames(long count) {
    for (long i = 0; i < count; ++i) {
      Step();
      ASSERT_EQ(garden_test::BooksProblem(*garden_), "") << "frame " << session_->Frame();
    }
  }
  bool Shown(const char* path) { return session_->scene().Find(path)->ActiveSelf(); }

  testing_support::TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
  std::unique_ptr<engine::TouchScriptPlayer> player_;
  testing_support::FarmButtons buttons_{};
  game::Garden* garden_ = nullptr;
};

TEST_F(FarmSession, ACollectedCycleWithersAwayAndReturnsThePlotToPlanting) {
  TouchScriptBuilder script;
  testing_support::GardenWalk walk = PlantAndWaterGarden1(script, buttons_);
  Play(script);
  Frames(walk.watered - 1);
  ASSERT_EQ(garden_->currentState, GardenState::Collecting);
  std::vector<engine::Ref<game::Flower>> flowers = garden_->NotGrownFlowers;
  ASSERT_EQ(flowers.size(), 9u);

  // Collected one by one, as the bees do; the cycle ends with the last of them.
  engine::LogCapture log;
  for (auto& flower : flowers) {
    flower->RemoveFlower();
    ASSERT_EQ(garden_test::BooksProblem(*garden_), "");
    Frames(10);
  }
  for (int i = 0; i < 120 && garden_->PlantedFlowersCount > 0; ++i) Frames(1);
  EXPECT_EQ(log.Count("Allow planting"), 1u);
  Frames(1);
  EXPECT_EQ(garden_->currentState, GardenState::Planting);
  for (auto& flower : flowers) EXPECT_FALSE(flower) << "every flower withered away";
  EXPECT_TRUE(Shown("Canvas/HUD/Plant_1_Button")) << "the player is still in the plot";
  Frames(90);
  int cells = 0;
  for (game::PointGround* cell : session_->scene().FindObjectsOfType<game::PointGround>()) {
    if (!(cell->garden == engine::Ref<game::Garden>(*garden_))) continue;
    ++cells;
    EXPECT_EQ(cell->groundObj->GetComponent<engine::MeshRenderer>()->SharedMaterial(), cell->DryMaterial);
    EXPECT_TRUE(cell->allowedToPlant);
  }
  EXPECT_EQ(cells, 9);
}

TEST_F(FarmSession, WalkingOutWhilePlantingEndsTheWork) {
  // In as for planting, then out across the plot's west side at work speed.
  TouchScriptBuilder out;
  out.Stick(-1, 0, 34).Stick(0, 1, 4).Wait(2).Tap(buttons_.plant).Wait(2);
  const long planting = out.NextFrame();
  out.Stick(-1, 0, 100).Wait(2);
  Play(out);
  Frames(planting - 1);
  game::PlayerController& player = *game::PlayerController::instance;
  ASSERT_TRUE(player.isWorking);
  engine::LogCapture log;
  Frames(out.NextFrame() - planting);
  EXPECT_EQ(log.Count("Player exit"), 1u);
  EXPECT_GT(garden_->PlantedFlowersCount, 0) << "the walk out went across planted cells";
  EXPECT_LT(garden_->PlantedFlowersCount, 9);
  EXPECT_TRUE(player.isOutside);
  EXPECT_FALSE(player.GetGarden());
  EXPECT_FALSE(player.isWorking);
  EXPECT_FALSE(player.SeedObj->ActiveSelf());
  EXPECT_EQ(player.currentSpeed, player.Speed);
  EXPECT_FALSE(game::UIManager::instance->Is_plant_B_On);
  EXPECT_FALSE(game::UIManager::instance->Is_water_B_On);
  EXPECT_FALSE(Shown("Canvas/HUD/Plant_1_Button"));
  EXPECT_FALSE(Shown("Canvas/HUD/WaterButton"));
}

}  // namespace
