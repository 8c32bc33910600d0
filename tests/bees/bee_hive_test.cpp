// The hive's dispatch: who is told of a grown flower, in which order the idle search and
// the flower search run (their log lines tell), and how bees are created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bee_scene.h"
#include "platform/core/log.h"

namespace {
using bees_test::BeeYard;
using bees_test::YardOptions;
using Lines = std::vector<std::string>;

TEST(BeeHive, RestoredBeesAppearAtTheSpawnPointAndAreCounted) {
  BeeYard yard;
  yard.hive().RestoreBees(3);
  ASSERT_EQ(yard.hive().ActiveBees.size(), 3u);
  EXPECT_EQ(yard.hive().BeeCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(yard.bee(i).transform().Position(), glm::vec3(-6, 1, 0));
  yard.hive().RestoreBees(0);
  yard.hive().RestoreBees(-2);
  EXPECT_EQ(yard.hive().ActiveBees.size(), 3u);
  EXPECT_EQ(yard.hive().BeeCount, 3);
}

TEST(BeeHive, AFlowerThatGrowsWithoutBeesIsOnlyNoted) {
  BeeYard yard;
  engine::LogCapture log;
  yard.flower(0, 0).Grow();
  EXPECT_EQ(log.Take(), Lines{"flower growed"});
  EXPECT_TRUE(yard.flower(0, 0).isCollectable);
}

TEST(BeeHive, AGrownFlowerGoesToTheFirstIdleBeeAfterTwoIdleSearches) {
  BeeYard yard;
  yard.AddBees(3);
  yard.bee(0).isIdle = false;
  yard.bee(2).isIdle = false;
  engine::LogCapture log;
  yard.flower(0, 0).Grow();
  EXPECT_EQ(log.Take(), (Lines{"flower growed", "looking for Idle bee", "looking for Idle bee", "Idle bee",
                               "looking for Idle bee", "looking for Idle bee", "Idle bee",
                               // the second bee's target search finds the flower twice, then sets out
                               "Idle bee", "Idle bee", "Moving towards flower"}));
  EXPECT_FALSE(yard.bee(1).isIdle);
  EXPECT_EQ(yard.bee(1).TargetFlower.Get(), &yard.flower(0, 0).transform());
}

TEST(BeeHive, AFlowerThatGrowsWhileTheCombIsFullWaitsForALaterBee) {
  BeeYard yard(YardOptions{.rows = 0});
  yard.AddBees(1);
  yard.comb().GetFreeSpace();  // finds no cell: the comb is full
  engine::LogCapture log;
  yard.flower(0, 0).Grow();
  EXPECT_EQ(log.Take(), (Lines{"flower growed", "looking for Idle bee", "Idle bee"}));
  EXPECT_TRUE(yard.flower(0, 0).isCollectable);
  EXPECT_TRUE(yard.bee(0).isIdle);
}

TEST(BeeHive, ServesEveryFlowerOfTheFirstPlotBeforeAnyOfTheSecond) {
  BeeYard yard(YardOptions{.plots = {{{2, 0, 0}, {3, 0, 0}}, {{-2, 0, 0}}}});
  yard.flower(1, 0).Grow();
  yard.flower(0, 0).Grow();
  yard.flower(0, 1).Grow();
  yard.AddBees(3);
  EXPECT_EQ(yard.bee(0).TargetFlower.Get(), &yard.flower(0, 0).transform());
  EXPECT_EQ(yard.bee(1).TargetFlower.Get(), &yard.flower(0, 1).transform());
  EXPECT_EQ(yard.bee(2).TargetFlower.Get(), &yard.flower(1, 0).transform());
}

// What the hive must offer: the first collectable flower of the plots' own lists, plot by plot.
game::Flower* FirstCollectableInThePlotLists(BeeYard& yard, int plots) {
  for (int p = 0; p < plots; ++p) {
    for (const engine::Ref<game::Flower>& flower : yard.plot(p).GetFlowers()) {
      if (flower && flower->isCollectable) return flower.Get();
    }
  }
  return nullptr;
}

TEST(BeeHive, OffersTheFirstCollectableFlowerOfThePlotListsAsFlowersGrowAreTakenAndCollected) {
  BeeYard yard(YardOptions{.plots = {{{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {{-2, 0, 0}, {-3, 0, 0}}}});
  enum class Act { Grow, Take, Collect };
  struct Step {
    Act act;
    int plot, index;
    int offeredPlot, offeredIndex;  // the flower offered after the step; plot -1: none
  };
  const Step steps[] = {
      {Act::Grow, 1, 0, 1, 0},  {Act::Grow, 0, 1, 0, 1}, {Act::Grow, 0, 0, 0, 1},    {Act::Take, 0, 1, 0, 0},
      {Act::Grow, 0, 2, 0, 0},  {Act::Take, 0, 0, 0, 2}, {Act::Collect, 0, 1, 0, 2}, {Act::Take, 0, 2, 1, 0},
      {Act::Take, 1, 0, -1, 0}, {Act::Grow, 1, 1, 1, 1}, {Act::Collect, 0, 0, 1, 1}, {Act::Collect, 0, 2, 1, 1},
  };
  engine::LogCapture log;  // the look-up's own line is not what this test is about
  for (const Step& step : steps) {
    game::Flower& flower = yard.flower(step.plot, step.index);
    if (step.act == Act::Grow) flower.Grow();
    if (step.act == Act::Take) flower.isCollectable = false;  // as a bee setting out does
    if (step.act == Act::Collect) flower.RemoveFlower();
    const game::Flower* expected = step.offeredPlot < 0 ? nullptr : &yard.flower(step.offeredPlot, step.offeredIndex);
    const game::Flower* offered = yard.hive().GetCollectableFlower();
    EXPECT_EQ(offered, expected) << "after the step on flower " << step.plot << "," << step.index;
    EXPECT_EQ(offered, FirstCollectableInThePlotLists(yard, 2));
  }
}

}  // namespace
