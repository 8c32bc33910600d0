// A whole garden cycle on the farm: planted and watered by touch, collected as the bees
// will collect it, withered and back to planting; and a player who walks out mid-work.
#include <gtest/gtest.h>

#include "garden/garden.h"
#include "garden_fixture.h"
#include "platform/core/log.h"
#include "support/current_farm.h"
#include "support/garden_walk.h"
#include "support/harvest_fixture.h"

namespace {
using game::GardenState;
using testing_support::TouchScriptBuilder;

class FarmSession : public ::testing::Test {
 protected:
  void SetUp() override {
    farm_.Frames(1);
    buttons_ = testing_support::ReadFarmButtons(farm_.scene());
    for (game::Garden* g : farm_.scene().FindObjectsOfType<game::Garden>()) {
      if (g->gameObject().CompareTag("Garden_1")) garden_ = g;
    }
    ASSERT_TRUE(garden_);
  }
  // Steps `count` frames, checking the plot's books after every one.
  void Frames(long count) {
    for (long i = 0; i < count; ++i) {
      farm_.Frames(1);
      ASSERT_EQ(garden_test::BooksProblem(*garden_), "") << "frame " << farm_.Frame();
    }
  }
  bool Shown(const char* path) { return farm_.Find(path).ActiveSelf(); }

  testing_support::HarvestFixture farm_{app::SessionOptions{}};  // the farm
  testing_support::FarmButtons buttons_{};
  game::Garden* garden_ = nullptr;
};

TEST_F(FarmSession, ACollectedCycleWithersAwayAndReturnsThePlotToPlanting) {
  TouchScriptBuilder script;
  testing_support::GardenWalk walk = PlantAndWaterGarden1(script, buttons_);
  farm_.Queue(script.Text());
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
  for (game::PointGround* cell : farm_.scene().FindObjectsOfType<game::PointGround>()) {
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
  farm_.Queue(out.Text());
  Frames(planting - 1);
  game::PlayerController& player = *testing_support::CurrentFarm().player;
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
  EXPECT_FALSE(testing_support::CurrentFarm().ui->Is_plant_B_On);
  EXPECT_FALSE(testing_support::CurrentFarm().ui->Is_water_B_On);
  EXPECT_FALSE(Shown("Canvas/HUD/Plant_1_Button"));
  EXPECT_FALSE(Shown("Canvas/HUD/WaterButton"));
}

}  // namespace
