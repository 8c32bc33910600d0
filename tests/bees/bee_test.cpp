// One bee's work cycle through the real frame loop: the visit from flower to comb, the
// flights' first steps, parking when the outside list is long, and a full comb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bee_scene.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace {
using bees_test::BeeYard;
using bees_test::kFrame;
using bees_test::YardOptions;
using game::Bee;

// The states a bee shows frame by frame, repeats dropped.
std::vector<std::string> StatesUntilIdle(BeeYard& yard, Bee& bee, int maxFrames) {
  std::vector<std::string> states;
  for (int i = 0; i < maxFrames; ++i) {
    yard.Step();
    if (states.empty() || states.back() != bee.state) states.push_back(bee.state);
    if (bee.state == "Idle") break;
  }
  return states;
}

TEST(Bee, CollectsForTheClipsLengthThenFillsItsCellAndGoesHome) {
  BeeYard yard;
  yard.AddBees(1);
  Bee& bee = yard.bee(0);
  yard.Step(120);  // home and hovering
  ASSERT_EQ(bee.state, "Idle");
  const glm::vec3 cell = yard.comb().HoneyPositions[0];
  engine::LogCapture log;
  yard.flower(0, 0).Grow();
  EXPECT_FALSE(bee.isIdle);
  EXPECT_FALSE(yard.flower(0, 0).isCollectable) << "taken, so no other bee gets it";
  EXPECT_EQ(bee.CombCellPos, cell) << "the cell is lent before the flight";
  EXPECT_EQ(yard.comb().FreePositions.size(), 11u);
  EXPECT_EQ(yard.hive().Bees_outside.size(), 1u) << "listed twice while idle, one entry removed when sent";

  EXPECT_EQ(StatesUntilIdle(yard, bee, 2000),
            (std::vector<std::string>{"move to flower", "collecting", "movetoHoneycomb", "collecting", "Idle"}));
  EXPECT_EQ(log.Count("Working"), static_cast<size_t>(bees_test::kCollectSeconds / kFrame))
      << "one per frame of the clip";
  EXPECT_EQ(yard.HoneyUnits(), 1);
  EXPECT_EQ(yard.scene().Find("HoneyUnit")->transform().Position(), cell);
  EXPECT_EQ(yard.plot(0).CollectedFlowers.size(), 1u);
  EXPECT_EQ(bee.HoneyObj.Get(), yard.flower(0, 0).Honey.Get());
  EXPECT_FALSE(bee.transform().Child(0)->gameObject().ActiveSelf()) << "the carried honey is handed over";
  EXPECT_FALSE(bee.animator->GetBool("is_collecting"));
  EXPECT_TRUE(bee.isIdle);
}

TEST(Bee, KeepsWorkingFlowerAfterFlowerWithoutGoingHome) {
  BeeYard yard;
  yard.AddBees(1);
  yard.Step(120);
  for (int f = 0; f < 3; ++f) yard.flower(0, f).Grow();
  std::vector<std::string> states = StatesUntilIdle(yard, yard.bee(0), 5000);
  EXPECT_EQ(states.size(), 3u * 3u + 2u) << "three visits, then home";
  EXPECT_EQ(yard.HoneyUnits(), 3);
  EXPECT_EQ(yard.comb().FreePositions.size(), 9u);
}

// Sent while its first flight home is still under way: that flight must not mark the
// busy bee idle, or the hive would send it on a second trip that steals the first one's
// flower and cell.
TEST(Bee, ABeeSentBeforeItReachedHomeIsNotIdleUntilItHasDelivered) {
  BeeYard yard;
  yard.AddBees(1);
  Bee& bee = yard.bee(0);
  yard.flower(0, 0).Grow();
  for (int i = 0; i < 30; ++i) {
    yard.Step();
    ASSERT_FALSE(bee.isIdle) << "frame " << i;
  }
  yard.flower(0, 1).Grow();
  EXPECT_TRUE(yard.flower(0, 1).isCollectable) << "waits for the bee's delivery";
  StatesUntilIdle(yard, bee, 5000);
  EXPECT_EQ(yard.plot(0).CollectedFlowers.size(), 2u);
  EXPECT_EQ(yard.HoneyUnits(), 2);
  EXPECT_EQ(yard.comb().FreePositions.size(), 10u) << "no cell lost";
}

TEST(Bee, ABeeThatFindsTheOutsideListLongParksAtTheEntranceWithoutHovering) {
  BeeYard yard;
  yard.AddBees(1);
  Bee& first = yard.bee(0);
  yard.Step(120);
  EXPECT_EQ(yard.hive().Bees_outside.size(), 2u) << "listed at its start and again on arrival home";
  yard.hive().Bees_outside.resize(4, first);
  yard.AddBees(1);
  Bee& parked = yard.bee(1);
  yard.Step(120);
  EXPECT_EQ(yard.hive().Bees_outside.size(), 4u);
  EXPECT_EQ(parked.transform().Position(), yard.HiveEntrance()) << "stays put";
  EXPECT_EQ(parked.state, "collecting") << "the label of its flight home";
  first.isIdle = false;
  yard.flower(0, 0).Grow();
  EXPECT_FALSE(parked.isIdle) << "the hive still finds it";
}

TEST(Bee, AFlightThatStartsWithinReachArrivesAtOnceWithoutMovingTurningOrLogging) {
  YardOptions options;
  options.beeRotation = {0, 90, 0};
  options.plots = {{{-6.05f, -1, 0}}};  // its approach point is 0.05 from the hive entrance
  BeeYard yard(options);
  yard.hive().Bees_outside.resize(4, engine::Ref<Bee>());
  yard.AddBees(1);
  yard.Step(60);
  Bee& bee = yard.bee(0);
  ASSERT_EQ(bee.transform().Position(), yard.HiveEntrance());
  const glm::quat facing = bee.transform().Rotation();
  engine::LogCapture log;
  yard.flower(0, 0).Grow();
  EXPECT_EQ(bee.transform().Position(), glm::vec3(-6.05f, 2, 0)) << "put exactly at the target";
  EXPECT_EQ(bee.transform().Rotation(), facing);
  EXPECT_EQ(log.Count("Moving towards flower"), 0u);
  EXPECT_EQ(bee.state, "collecting") << "collecting began in the same step";
  EXPECT_EQ(log.Count("Working"), 1u);
}

// The spawn point lies straight below the hive entrance, so the first step of the flight
// home has no horizontal direction to turn to.
TEST(Bee, TurnsTowardTheUnrotatedFacingWhenItsTargetIsStraightAbove) {
  YardOptions options;
  options.beeRotation = {0, 90, 0};
  BeeYard yard(options);
  yard.hive().Bees_outside.resize(4, engine::Ref<Bee>());  // no hovering to turn it meanwhile
  yard.AddBees(1);
  const engine::Transform& bee = yard.bee(0).transform();
  EXPECT_EQ(bee.Position(), glm::vec3(-6, 1, 0)) << "a flight's first step does not move";
  const glm::vec3 euler = bee.EulerAngles();
  EXPECT_NEAR(euler.y, 90.0f * (1.0f - 8.0f * kFrame), 1e-3f) << "one turn step toward no rotation at all";
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

// The last free cell is lent without marking the comb full; the next bee finds none,
// goes idle and leaves the flower for later. Handing a cell back sends exactly one bee.
TEST(Bee, WhenTheCombRunsOutFlowersWaitAndAHandedBackCellSendsOneIdleBee) {
  BeeYard yard(YardOptions{.rows = 1, .columns = 1});
  yard.AddBees(2);
  yard.Step(120);
  Bee& a = yard.bee(0);
  Bee& b = yard.bee(1);
  yard.flower(0, 0).Grow();
  ASSERT_FALSE(a.isIdle);
  EXPECT_FALSE(yard.comb().isFull);

  yard.flower(0, 1).Grow();
  EXPECT_TRUE(yard.comb().isFull);
  EXPECT_TRUE(b.isIdle);
  EXPECT_EQ(b.TargetFlower.Get(), nullptr);
  EXPECT_TRUE(yard.flower(0, 1).isCollectable);
  yard.flower(0, 2).Grow();
  EXPECT_TRUE(yard.flower(0, 2).isCollectable) << "a full comb sends no bee";

  StatesUntilIdle(yard, a, 5000);
  EXPECT_EQ(yard.HoneyUnits(), 1);
  EXPECT_TRUE(yard.flower(0, 1).isCollectable) << "the delivering bee went home: the comb is full";

  yard.comb().AddFreeSpace(yard.comb().HoneyPositions[0]);
  EXPECT_FALSE(yard.flower(0, 1).isCollectable);
  EXPECT_TRUE(yard.flower(0, 2).isCollectable);
  EXPECT_EQ(static_cast<int>(a.isIdle) + static_cast<int>(b.isIdle), 1) << "exactly one bee sent";
}

}  // namespace
