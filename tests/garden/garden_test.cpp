// The plot's books and state: derivation, tags, buttons on entry and exit, and the cycle
// from planting to withering and back.
#include "garden/garden.h"

#include <gtest/gtest.h>

#include "garden_fixture.h"
#include "platform/core/log.h"

namespace {
using game::GardenState;
using garden_test::GardenFixture;
using garden_test::GardenSetup;

struct StateCase {
  int cells;     // N
  int planted;   // P
  int notGrown;  // U
  int grown;     // G
  GardenState expected;
};

// The cases fit one rule: fewer planted than cells is planting; exactly as many, with fewer grown
// than uncollected, is watering; anything else is collecting.
class StateDerivation : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateDerivation, FollowsFromTheBooks) {
  const StateCase& c = GetParam();
  // The plot has a single row, so the number of columns is the number of cells.
  GardenFixture f(GardenSetup{.columns = c.cells});
  game::Garden& g = f.garden();
  g.PlantedFlowersCount = c.planted;
  // Resizing fills the lists with empty references. That is enough here because the state depends
  // on the sizes, and calling the evaluation directly keeps a frame from running on these made-up
  // books.
  g.NotGrownFlowers.resize(c.notGrown);
  g.GetFlowers().resize(c.grown);
  g.GetCurrentState();
  EXPECT_EQ(g.currentState, c.expected);
  EXPECT_EQ(g.previousState, c.expected) << "outside an evaluation both states agree";
}

// The two odd cases pin down the comparisons. With four planted in three cells the count is
// neither below nor equal to the cells, so the plot is collecting though nothing has grown. With
// no cells, 0 planted is not below 0 and no flower is left to water.
INSTANTIATE_TEST_SUITE_P(
    Books, StateDerivation,
    ::testing::Values(StateCase{3, 0, 0, 0, GardenState::Planting}, StateCase{3, 2, 2, 2, GardenState::Planting},
                      StateCase{3, 3, 3, 0, GardenState::Watering}, StateCase{3, 3, 3, 2, GardenState::Watering},
                      StateCase{3, 3, 3, 3, GardenState::Collecting},    // every flower grown
                      StateCase{3, 3, 1, 1, GardenState::Collecting},    // two of them already collected
                      StateCase{3, 3, 0, 0, GardenState::Collecting},    // all collected, withering
                      StateCase{3, 4, 4, 0, GardenState::Collecting},    // more planted than cells
                      StateCase{0, 0, 0, 0, GardenState::Collecting}));  // a plot without cells

TEST(GardenTag, OnlyAStateChangeReplacesTheTagAtThePlaceholdersSpot) {
  GardenFixture f;
  // The fixture's first frame has already evaluated the plot, so this is the planting tag and no
  // longer the placeholder from the scene.
  engine::Ref<engine::GameObject> tag = f.garden().currentTag;
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->Name(), "PlantingTag");
  EXPECT_EQ(tag->transform().Position(), glm::vec3(0, 2, 1));
  f.Step(3);
  EXPECT_EQ(f.garden().currentTag, tag) << "evaluations without a change keep the tag";

  // Three planted in three cells with none grown is what watering looks like in the books, so the
  // next frame must see a change of state.
  f.garden().PlantedFlowersCount = 3;
  f.garden().NotGrownFlowers.resize(3);
  f.Step(1);
  EXPECT_FALSE(tag) << "the old tag is destroyed";
  ASSERT_TRUE(f.garden().currentTag);
  EXPECT_EQ(f.garden().currentTag->Name(), "WateringTag");
  EXPECT_EQ(f.garden().currentTag->transform().Position(), glm::vec3(0, 2, 1));
  // Without a parent, the tag's position is its position in the world and does not depend on the
  // plot's transform.
  EXPECT_EQ(f.garden().currentTag->transform().Parent(), nullptr);
}

struct EntryCase {
  const char* books;
  int planted, notGrown, grown;
  bool plantShown, waterShown;
};

class Entry : public ::testing::TestWithParam<EntryCase> {};

// No frame runs between setting the books and walking in. The plot was last evaluated as planting,
// so the buttons can only be right if entry goes by the books as they are now.
TEST_P(Entry, ShowsTheButtonForWhatThePlotNeeds) {
  const EntryCase& c = GetParam();
  GardenFixture f;
  f.garden().PlantedFlowersCount = c.planted;
  f.garden().NotGrownFlowers.resize(c.notGrown);
  f.garden().GetFlowers().resize(c.grown);
  f.WalkIn();
  EXPECT_FALSE(f.player().isOutside);
  EXPECT_EQ(f.player().GetGarden(), engine::Ref<game::Garden>(f.garden()));
  EXPECT_EQ(f.ui().currentPlantButton, f.ui().Plant_1_Button);
  EXPECT_EQ(f.ui().Plant_1_Button->ActiveSelf(), c.plantShown) << c.books;
  EXPECT_EQ(f.ui().WaterButton->ActiveSelf(), c.waterShown) << c.books;
  // This plot makes Plant_1_Button the current one, so the other plant button stays hidden
  // whatever the books say.
  EXPECT_FALSE(f.ui().Plant_2_Button->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Books, Entry,
                         ::testing::Values(EntryCase{"partly planted", 2, 2, 0, true, false},
                                           EntryCase{"planted, some not grown", 3, 3, 1, false, true},
                                           EntryCase{"collecting", 3, 3, 3, false, false},
                                           EntryCase{"all collected, withering", 3, 0, 0, false, false}));

TEST(GardenExit, LeavingWhilePlantingEndsTheWorkAndHidesBothButtons) {
  GardenFixture f;
  f.WalkIn();
  f.PressPlant();
  // Both buttons are switched on by hand, since otherwise one that was hidden all along would pass
  // the checks after the exit.
  f.ui().WaterButton->SetActive(true);
  f.ui().Plant_1_Button->SetActive(true);
  ASSERT_TRUE(f.player().isWorking);
  engine::LogCapture log;
  f.WalkOut();
  EXPECT_EQ(log.Count("Player exit"), 1u);
  EXPECT_TRUE(f.player().isOutside);
  EXPECT_FALSE(f.ui().Plant_1_Button->ActiveSelf());
  EXPECT_FALSE(f.ui().WaterButton->ActiveSelf());
  EXPECT_FALSE(f.ui().Is_plant_B_On);
  EXPECT_FALSE(f.ui().Is_water_B_On);
  EXPECT_EQ(f.player().currentSpeed, f.player().Speed);
  EXPECT_FALSE(f.player().isWorking);
  EXPECT_FALSE(f.player().SeedObj->ActiveSelf());
  EXPECT_FALSE(f.player().GetGarden());
  EXPECT_TRUE(f.garden().currentTag->ActiveSelf()) << "the tag was shown while the plot was still current";
}

// The player hears of its arrival before the interface, which shows a plot's buttons only
// to a player inside.
TEST(GardenEntry, WalkingInAgainShowsThePlantButtonAgain) {
  GardenFixture f;
  f.WalkIn();
  f.WalkOut();
  f.WalkIn();
  EXPECT_FALSE(f.player().isOutside);
  EXPECT_TRUE(f.ui().Plant_1_Button->ActiveSelf());
}

TEST(GardenExit, ButtonsStayHiddenOutsideEvenWhenAPlotAsks) {
  GardenFixture f;
  f.WalkIn();
  f.WalkOut();
  // The call is what a plot makes when it wants its button shown; the interface has to refuse it
  // because the player is outside.
  f.ui().SetPlantButtonActive(true);
  EXPECT_FALSE(f.ui().Plant_1_Button->ActiveSelf());
}

TEST(GardenCycle, FinishingThePlantingEndsThePlantingModeAtTheNextEvaluation) {
  GardenFixture f;
  f.WalkIn();
  f.PlantAll();
  EXPECT_TRUE(f.ui().WaterButton->ActiveSelf()) << "the water button shows as soon as the last cell is planted";
  // Planting the last cell updates the books and the button at once, but the state changes only
  // when the next frame evaluates it. Until then the player is still at work.
  EXPECT_EQ(f.garden().currentState, GardenState::Planting);
  EXPECT_TRUE(f.player().isWorking);
  f.Step(1);
  EXPECT_EQ(f.garden().currentState, GardenState::Watering);
  EXPECT_FALSE(f.player().isWorking);
  EXPECT_FALSE(f.player().SeedObj->ActiveSelf());
  EXPECT_TRUE(f.player().plant_trigger->ActiveSelf()) << "the planting volume stays on";
  ASSERT_TRUE(f.garden().currentTag);
  EXPECT_EQ(f.garden().currentTag->Name(), "WateringTag");
  EXPECT_TRUE(f.garden().currentTag->ActiveSelf());
}

TEST(GardenCycle, CollectingTheLastGrownFlowerWhileOthersAreUngrownStartsNoWithering) {
  GardenFixture f;
  f.GrowFirst();
  f.Step(1);
  // The list is copied because removing a flower takes it out of the plot's own list. The copy
  // keeps the planting order, so index i is the flower of cell i.
  std::vector<engine::Ref<game::Flower>> planted = f.garden().NotGrownFlowers;
  planted[0]->RemoveFlower();
  f.Step(5);
  // One collected and two ungrown flowers leave the cycle open, so the collected one must keep its
  // full size and its cell must not be offered for planting.
  EXPECT_EQ(planted[0]->transform().LocalScale(), glm::vec3(1.0f));
  for (int i = 0; i < f.cellCount(); ++i) EXPECT_FALSE(f.cell(i).allowedToPlant);
  EXPECT_EQ(f.garden().CollectedFlowers.size(), 1u);
  EXPECT_EQ(f.garden().NotGrownFlowers.size(), 2u);

  // The cycle closes once the rest have grown and been collected, and then every collected
  // flower withers, the first one included.
  f.Touch(1, f.waterTool());
  f.Touch(2, f.waterTool());
  // The flowers are collected out of planting order, so the cycle must close on whichever is the
  // last one left, here the middle cell's.
  planted[2]->RemoveFlower();
  planted[1]->RemoveFlower();
  // No frame has passed since the last removal: the cells are released and the withering starts
  // inside that call.
  for (int i = 0; i < f.cellCount(); ++i) {
    EXPECT_TRUE(f.cell(i).allowedToPlant);
    EXPECT_FALSE(f.cell(i).allowedToWater);
  }
  for (auto& flower : planted) EXPECT_LT(flower->transform().LocalScale().x, 1.0f) << "withering from the same call";
}

TEST(GardenCycle, TheLastFlowerToWitherReturnsThePlotToPlantingWithTheBooksSoundEveryFrame) {
  GardenFixture f;
  f.GrowAll();
  ASSERT_EQ(f.garden().currentState, GardenState::Collecting);
  std::vector<engine::Ref<game::Flower>> flowers = f.garden().NotGrownFlowers;
  engine::LogCapture log;
  int frames = 0;
  // A frame passes after each removal, so the books are also checked while some flowers are
  // collected and others still wait.
  for (size_t i = 0; i < flowers.size(); ++i) {
    flowers[i]->RemoveFlower();
    EXPECT_EQ(garden_test::BooksProblem(f.garden()), "");
    f.Step(1);
  }
  // The slowest shrink takes about 50 frames, so the limit of 200 is reached only if the cycle
  // never ends. The books are checked before each step, while flowers are withering.
  while (f.garden().PlantedFlowersCount > 0 && frames < 200) {
    EXPECT_EQ(garden_test::BooksProblem(f.garden()), "") << "frame " << frames;
    f.Step(1);
    ++frames;
  }
  // Three flowers wither, but planting is allowed once, by the last of them.
  EXPECT_EQ(log.Count("Allow planting"), 1u);
  EXPECT_TRUE(f.ui().Plant_1_Button->ActiveSelf()) << "the player stayed in the plot";
  EXPECT_TRUE(f.garden().NotGrownFlowers.empty());
  EXPECT_TRUE(f.garden().CollectedFlowers.empty());
  EXPECT_TRUE(f.garden().WitheredFlowers.empty());
  // The count reaches 0 one frame before the plot evaluates its state and the last flower is gone,
  // so both are checked after this step.
  f.Step(1);
  EXPECT_EQ(f.garden().currentState, GardenState::Planting);
  EXPECT_EQ(f.garden().currentTag->Name(), "PlantingTag");
  for (auto& flower : flowers) EXPECT_FALSE(flower) << "every flower removed itself";
  // The ground needs its 0.5 second fade back to dry. Comparing pointers then shows that each cell
  // has returned to the dry material itself and not to a blended copy.
  f.Step(60);
  for (int i = 0; i < f.cellCount(); ++i) {
    EXPECT_EQ(f.ground(i).SharedMaterial(), f.cell(i).DryMaterial);
  }

  // A second cycle plants the same way.
  f.PlantAll();
  EXPECT_EQ(f.garden().PlantedFlowersCount, 3);
  EXPECT_TRUE(f.cell(0).animator->GetBool("morph"));
}

TEST(GardenEvent, EachGrownFlowerIsAnnouncedOnceAndIsCollectableByThen) {
  GardenFixture f;
  f.WalkIn();
  f.PlantAll();
  f.Step(1);
  std::vector<engine::Ref<engine::GameObject>> senders;
  // The handler is added before any watering and runs inside it, so its check sees each flower at
  // the moment of the announcement.
  f.garden().OnFlowerAdded.Subscribe(f.garden(), [&](engine::Ref<engine::GameObject> sender, const game::EventArgs&) {
    EXPECT_TRUE(sender->GetComponent<game::Flower>()->isCollectable);
    senders.push_back(sender);
  });
  f.WaterAll();
  // The second round touches flowers that have already grown; if they were announced again there
  // would be six senders instead of three.
  f.WaterAll();
  ASSERT_EQ(senders.size(), 3u);
  // Announcements come in the order in which the plot lists its grown flowers.
  for (size_t i = 0; i < senders.size(); ++i) {
    EXPECT_EQ(senders[i], engine::Ref<engine::GameObject>(f.garden().GetFlowers()[i]->gameObject()));
  }
}

}  // namespace
