// A ground cell: planting and watering by tool touches, and the fades of its ground.
#include "garden/point_ground.h"

#include <gtest/gtest.h>

#include "garden_fixture.h"
#include "platform/render/material.h"

namespace {
using garden_test::GardenFixture;
using garden_test::GardenSetup;

// The cell ends up without a parent yet keeps its world position, and it still knows its plot
// through the garden reference, not through the hierarchy.
TEST(PointGround, LeavesItsPlotForTheSceneRootWhereItStood) {
  GardenFixture f;
  EXPECT_EQ(f.cell(1).transform().Parent(), nullptr);
  EXPECT_EQ(f.cell(1).transform().Position(), glm::vec3(1.2f, -0.3f, 0));
  EXPECT_EQ(f.cell(1).garden, engine::Ref<game::Garden>(f.garden()));
  EXPECT_EQ(f.cell(1).groundObj->Name(), "Ground");
}

TEST(PointGround, APlantingTouchPlantsEachCellOnceWithTheTemplatesFlower) {
  GardenFixture f;
  f.WalkIn();
  f.PressPlant();
  // Repeated touches on one cell must count once, or the planted count would reach three and the
  // plot would look full with two cells empty.
  for (int i = 0; i < 3; ++i) f.Touch(1, f.plantTool());
  f.Touch(1, f.playerCollider());  // only tools plant
  game::Flower& flower = *f.cell(1).currentFlower;
  EXPECT_EQ(f.garden().PlantedFlowersCount, 1);
  EXPECT_EQ(f.garden().NotGrownFlowers.size(), 1u);
  EXPECT_EQ(flower.transform().Position(), f.cell(1).transform().Position());
  EXPECT_EQ(flower.transform().Parent(), nullptr);
  EXPECT_EQ(flower.garden, engine::Ref<game::Garden>(f.garden()));
  EXPECT_TRUE(flower.transform().Child(0)->gameObject().ActiveSelf()) << "a planted flower is a sprout";
  EXPECT_TRUE(f.cell(1).animator->GetBool("morph"));
  EXPECT_FALSE(f.cell(0).animator->GetBool("morph"));
  EXPECT_FALSE(f.ui().WaterButton->ActiveSelf());
}

// The mode alone isn't enough. StartPlanting readies the player and the tool but doesn't set the
// button's flag, which PressPlant does and which a cell requires before it accepts a flower.
TEST(PointGround, WithoutThePlantButtonAToolPlantsNothing) {
  GardenFixture f;
  f.WalkIn();
  f.player().StartPlanting();
  f.Touch(0, f.plantTool());
  EXPECT_EQ(f.garden().PlantedFlowersCount, 0);
}

TEST(PointGround, TheTouchThatPlantsTheLastCellShowsTheWaterButtonButDoesNotWaterIt) {
  GardenFixture f;
  f.WalkIn();
  f.PressPlant();
  f.Touch(0, f.plantTool());
  f.Touch(1, f.plantTool());
  // With both flags on, the last planting touch could go on to water the same cell. It doesn't,
  // because the cell reads its watering permission before the planting completes the plot.
  f.ui().SetWaterButtonValue(true);  // both flags on
  f.Touch(2, f.plantTool());
  EXPECT_TRUE(f.ui().WaterButton->ActiveSelf());
  EXPECT_FALSE(f.cell(2).currentFlower->hasGrown);
  EXPECT_FALSE(f.cell(2).allowedToWater) << "permission was taken before the planting";
  // The planting tool waters here: the flags and the permission decide what a touch does, not
  // which tool made it.
  f.Touch(2, f.plantTool());
  EXPECT_TRUE(f.cell(2).currentFlower->hasGrown) << "the next touch waters";
}

TEST(PointGround, WateringBeforeThePlotIsFullyPlantedDoesNothing) {
  GardenFixture f;
  f.WalkIn();
  f.PressPlant();
  f.Touch(0, f.plantTool());
  f.Touch(1, f.plantTool());
  f.PressWater();
  // Counted after the buttons are pressed, so that a difference could come only from the touches.
  // The loop also touches cell 2, which has no flower at all.
  const size_t routines = f.scene().Routines().Count();
  for (int i = 0; i < 3; ++i) f.Touch(i, f.waterTool());
  EXPECT_FALSE(f.cell(0).currentFlower->hasGrown);
  EXPECT_FALSE(f.cell(0).allowedToWater);
  EXPECT_EQ(f.ground(0).SharedMaterial(), f.cell(0).DryMaterial);
  EXPECT_EQ(f.scene().Routines().Count(), routines) << "no fade started";
}

TEST(PointGround, TheFirstWateringTouchGrowsTheFlowerAndFadesTheGroundToWet) {
  GardenFixture f(GardenSetup{.cellFadeTime = 0.5f});
  f.GrowFirst();
  EXPECT_TRUE(f.cell(0).currentFlower->hasGrown);
  // False means that a fade is running, and this is what makes further touches do nothing until it
  // ends.
  EXPECT_FALSE(f.cell(0).mat_lerp_cor_allow);
  // The shared pointer keeps the fading material readable for the test, even after the cell drops
  // its own pointer at the end of the fade.
  const std::shared_ptr<engine::Material> fading = f.cell(0).currentMaterial;
  ASSERT_TRUE(fading);
  EXPECT_EQ(f.ground(0).SharedMaterial(), fading);

  // Each frame covers 2 x frame time of what is left.
  const engine::Color wet = f.cell(0).wetMaterial->color();
  engine::Color before = fading->color();
  const size_t routines = f.scene().Routines().Count();
  f.Touch(0, f.waterTool());  // a fade runs: further touches change nothing
  EXPECT_EQ(f.scene().Routines().Count(), routines);
  f.Step(1);
  // One frame at 60 per second covers 2/60, or a thirtieth, of the remaining distance. After the
  // 30 frames of a 0.5 second fade about 36 percent would still be left, so the end must swap in
  // the wet material itself.
  const engine::Color expected = before + (wet - before) * (2.0f / 60.0f);
  EXPECT_NEAR(fading->color().x, expected.x, 1e-5f);
  EXPECT_NEAR(fading->color().z, expected.z, 1e-5f);

  // Together with the step above this makes 36 frames, past the 30 that the fade lasts.
  f.Step(35);
  EXPECT_EQ(f.ground(0).SharedMaterial(), f.cell(0).wetMaterial);
  EXPECT_FALSE(f.ground(0).HasOwnMaterial());
  EXPECT_TRUE(f.cell(0).mat_lerp_cor_allow);
  EXPECT_FALSE(f.cell(0).currentMaterial);
  f.Touch(0, f.waterTool());
  EXPECT_TRUE(f.cell(0).mat_lerp_cor_allow) << "a wet cell starts no new fade";
  EXPECT_EQ(f.garden().GetFlowers().size(), 1u);
}

// Starting from the target colour is no shortcut: at frame 20 of 30 the fade still runs on its own
// material, and by frame 35 it has ended on the shared dry one.
TEST(PointGround, ADryFadeOnADryCellRunsItsFullLength) {
  GardenFixture f(GardenSetup{.cellFadeTime = 0.5f});
  f.cell(0).LerpToDryMat();
  f.Step(20);
  EXPECT_FALSE(f.cell(0).mat_lerp_cor_allow);
  EXPECT_TRUE(f.ground(0).HasOwnMaterial());
  f.Step(15);
  EXPECT_TRUE(f.cell(0).mat_lerp_cor_allow);
  EXPECT_EQ(f.ground(0).SharedMaterial(), f.cell(0).DryMaterial);
}

// A negative time must act like zero: the shared wet material is in place and the cell is free for
// another fade.
TEST(PointGround, AFadeTimeOfZeroOrLessSwapsTheMaterialAtOnce) {
  for (float fadeTime : {0.0f, -1.0f}) {
    GardenFixture f(GardenSetup{.cellFadeTime = fadeTime});
    f.GrowFirst();
    EXPECT_EQ(f.ground(0).SharedMaterial(), f.cell(0).wetMaterial) << fadeTime;
    EXPECT_TRUE(f.cell(0).mat_lerp_cor_allow) << fadeTime;
  }
}

TEST(PointGround, AWateringTouchOnACellWhoseFlowerHasWitheredAwayLeavesItAlone) {
  GardenFixture f;
  f.GrowAll();
  std::vector<engine::Ref<game::Flower>> flowers = f.garden().NotGrownFlowers;
  // A larger deltaGrow makes this flower wither faster, so three steps are enough to remove it
  // while the other two keep the planted count at 3.
  flowers[0]->deltaGrow = 0.5f;  // gone long before the others
  for (auto& flower : flowers) flower->RemoveFlower();
  f.Step(3);
  ASSERT_FALSE(f.cell(0).currentFlower);
  ASSERT_EQ(f.garden().PlantedFlowersCount, 3) << "the others still wither";
  EXPECT_NO_THROW(f.Touch(0, f.waterTool()));
  // Closing the cycle had withdrawn the permission. It's true again because the count still says
  // fully planted, so the touch gets past that check and must then cope with an empty flower
  // reference.
  EXPECT_TRUE(f.cell(0).allowedToWater);
}

}  // namespace
