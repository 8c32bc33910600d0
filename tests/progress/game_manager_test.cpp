// The trip between walking mode and scrape mode: the jump clone onto the tool's seat, the
// tool to the comb and back, the landing 5 units toward -z, presses during a trip, and
// long frames that would run out the moves' time.
#include <gtest/gtest.h>

#include "harvest/collecting_tool.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/math/math.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "support/current_farm.h"
#include "support/harvest_fixture.h"

namespace {
using engine::Animator;
using engine::LogCapture;
using game::GameManager;
using Mode = game::GameManager::Mode;
using testing_support::HarvestFixture;

const glm::vec3 kHome{3, 0.5f, 10};
const glm::vec3 kCentre{0, 3, 11.3f};

// The test scene's tool made the live tool, standing at its home by the player.
class Trip : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(1);
    game::CollectingTool& tool = game.Tool();
    tool.transform().SetPosition(kHome);
    manager().currentTool = tool;
    manager().anim_current_scrap_tool = tool.gameObject().GetComponent<Animator>();
    manager().startPos = kHome;
    manager().startRot = tool.transform().Rotation();
  }
  GameManager& manager() { return *testing_support::CurrentFarm().manager; }
  engine::Transform& Tool() { return game.Tool().transform(); }
  engine::GameObject& CloneObject() { return *manager().player_jump_clone; }
  engine::Transform& Clone() { return CloneObject().transform(); }
  engine::GameObject& Player() { return game.Find("Player"); }
  Animator& ToolAnimator() { return *game.Tool().gameObject().GetComponent<Animator>(); }
  // Frames until the mode is `mode`; -1 if it never comes.
  int FramesUntil(Mode mode, float frameTime = 1.0f / 60.0f, int limit = 900) {
    for (int i = 1; i <= limit; ++i) {
      game.Frames(1, frameTime);
      if (manager().mode() == mode) return i;
    }
    return -1;
  }
  HarvestFixture game;
  LogCapture log;
};

TEST_F(Trip, TheCloneRidesTheToolToTheCombAndLandsFiveUnitsTowardMinusZ) {
  manager().InitiateJump();
  EXPECT_EQ(manager().mode(), Mode::Jumping);
  EXPECT_FALSE(Player().ActiveSelf());
  EXPECT_TRUE(CloneObject().ActiveSelf());
  EXPECT_TRUE(CloneObject().GetComponent<Animator>()->IsTriggerSet("jump"));

  ASSERT_GT(FramesUntil(Mode::Scraping), 0);
  EXPECT_EQ(Tool().Position(), kCentre);
  EXPECT_TRUE(game.Tool().isContorllable);
  EXPECT_EQ(Clone().Parent(), game.Tool().playerSitPose.Get());
  EXPECT_EQ(log.Count("arrived"), 2u) << "the camera and the tool";
  EXPECT_FALSE(testing_support::CurrentFarm().player->enabled());

  const glm::vec3 seat = game.Tool().playerSitPose->Position();
  manager().MoveTool_to_start();
  EXPECT_EQ(manager().mode(), Mode::Returning);
  EXPECT_FALSE(game.Tool().isContorllable) << "control ends before the tool moves";
  EXPECT_EQ(Tool().Position(), kCentre);
  ASSERT_GT(FramesUntil(Mode::Walking), 0);
  EXPECT_TRUE(engine::math::SamePosition(Player().transform().Position(), {seat.x, 0, seat.z - 5}));
  EXPECT_LT(Player().transform().Forward().z, -0.999f) << "facing world -z";
  EXPECT_TRUE(Player().ActiveSelf());
  EXPECT_TRUE(testing_support::CurrentFarm().player->enabled());
  EXPECT_FALSE(CloneObject().ActiveSelf());
  EXPECT_EQ(Tool().Position(), kHome);
  EXPECT_EQ(testing_support::CurrentFarm().camera->FollowTarget.Get(), &game.Find("Player/Model").transform());
}

// "rotate" starts the way to the comb; "reverse_rot" fires once on the way home, in the
// first frame within 3 units of home.
TEST_F(Trip, TheToolTurnsBackOnceWithinThreeUnitsOfHome) {
  manager().InitiateJump();
  bool reversedOnTheWayOut = false;
  for (int i = 0; i < 900 && manager().mode() != Mode::Scraping; ++i) {
    game.Frames(1);
    reversedOnTheWayOut = reversedOnTheWayOut || ToolAnimator().IsTriggerSet("reverse_rot");
  }
  EXPECT_TRUE(ToolAnimator().IsTriggerSet("rotate"));
  EXPECT_FALSE(reversedOnTheWayOut);

  manager().MoveTool_to_start();
  float before = glm::distance(Tool().Position(), kHome);
  int fired = 0;
  while (manager().mode() != Mode::Walking) {
    game.Frames(1);
    const float now = glm::distance(Tool().Position(), kHome);
    if (ToolAnimator().IsTriggerSet("reverse_rot")) {
      ++fired;
      EXPECT_LT(now, 3.0f);
      EXPECT_GE(before, 3.0f);
      ToolAnimator().ResetTrigger("reverse_rot");
    }
    before = now;
  }
  EXPECT_EQ(fired, 1);
}

TEST_F(Trip, PressesWhileATripRunsAreIgnored) {
  manager().InitiateJump();
  game.Frames(10);
  manager().MoveTool_to_start();  // back while still jumping
  manager().InitiateJump();
  ASSERT_GT(FramesUntil(Mode::Scraping), 0);
  EXPECT_EQ(Tool().Position(), kCentre);

  manager().MoveTool_to_start();
  game.Frames(5);
  const glm::vec3 falling = Clone().Position();
  manager().InitiateJump();  // scrape while returning
  manager().MoveTool_to_start();
  EXPECT_EQ(Clone().Position(), falling);
  ASSERT_GT(FramesUntil(Mode::Walking), 0);

  manager().InitiateJump();
  EXPECT_EQ(manager().mode(), Mode::Jumping) << "a press after the trip counts again";
}

// With frames of a third of a second the jump (about one unit: an eighth of a second) and
// the tool's move to the comb run out of time before they arrive; they arrive all the same.
TEST_F(Trip, MovesWhoseTimeRunsOutInLongFramesStillArrive) {
  const float longFrame = 1.0f / 3.0f;
  manager().InitiateJump();
  ASSERT_GT(FramesUntil(Mode::Scraping, longFrame), 0);
  EXPECT_EQ(Clone().Parent(), game.Tool().playerSitPose.Get());
  EXPECT_EQ(Tool().Position(), kCentre);
  EXPECT_TRUE(game.Tool().isContorllable);
  manager().MoveTool_to_start();
  ASSERT_GT(FramesUntil(Mode::Walking, longFrame), 0);
  EXPECT_TRUE(Player().ActiveSelf());
  EXPECT_EQ(Tool().Position(), kHome);
}

}  // namespace
