// The scraping tool under one finger: direct movement and its cap, the pressed and rest
// poses, the release pop-up, the screen bounds, the scrape depth and morph of honey cells,
// the speed loss on honey, and the overshooting upgrade steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harvest/collecting_tool.h"
#include "platform/core/log.h"
#include "platform/math/math.h"
#include "platform/physics/box_collider.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/harvest_fixture.h"

namespace {
using engine::GameObject;
using engine::LogCapture;
using engine::SkinnedMeshRenderer;
using game::CollectingTool;
using testing_support::HarvestFixture;

constexpr float kRadius = 0.2f;  // the test cells' capsule radius
constexpr float kCellZ = 11.95f;
const glm::vec2 kFinger{270, 500};

bool Pressed(CollectingTool& tool) { return tool.gameObject().GetComponent<engine::BoxCollider>()->enabled(); }

// The tool under control at the centre of the comb, pressed in by a one-pixel downward drag.
class PressedTool : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(1);
    tool().isContorllable = true;
    game.Down(kFinger);
    game.Frames(1);
    game.Move(kFinger + glm::vec2(0, -1));
    game.Frames(1);
    tool().vInput = 0.0f;  // no vertical drive: the depth stays where the test puts it
  }
  CollectingTool& tool() { return game.Tool(); }
  float ToolY() { return tool().transform().Position().y; }
  SkinnedMeshRenderer& Morph(GameObject& unit) {
    return *unit.transform().Child(0)->gameObject().GetComponent<SkinnedMeshRenderer>();
  }
  HarvestFixture game;
  LogCapture log;
};

TEST_F(PressedTool, PressesInOnADownwardDragAndBacksOffBeyondHalfAPixelUpward) {
  EXPECT_TRUE(Pressed(tool()));
  EXPECT_FLOAT_EQ(tool().transform().Position().z, 11.6f);  // startZ - deltaZ
  glm::vec2 at = kFinger + glm::vec2(0, -1);
  at.y += 0.5f;
  game.Move(at);
  game.Frames(1);
  EXPECT_TRUE(Pressed(tool())) << "half a pixel upward keeps the pose";
  at.y += 0.51f;
  game.Move(at);
  game.Frames(1);
  EXPECT_FALSE(Pressed(tool()));
  EXPECT_FLOAT_EQ(tool().transform().Position().z, 11.3f);
}

// The depth is 0 with the pivot one radius above the cell's centre and 100 level with it;
// the morph only grows, and only past 2.
TEST_F(PressedTool, ScrapeDepthMorphsTheCellAndScrapesItAtOneHundred) {
  struct Case {
    float depth;
    float weightBefore;
    float weightAfter;
  } cases[] = {{100, 0, 100}, {60, 0, 60}, {40, 60, 60}, {1.9f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const float above = kRadius * (1.0f - c.depth / 100.0f);
    GameObject& unit = game.PlaceHoney(1, {0, ToolY() - above, kCellZ});
    Morph(unit).SetBlendShapeWeight(0, c.weightBefore);
    log.Take();
    game.Frames(4);
    EXPECT_NEAR(Morph(unit).GetBlendShapeWeight(0), c.weightAfter, 0.01f);
    const bool scraped = c.weightAfter >= 100;
    EXPECT_EQ(log.Count("Move honey"), c.weightAfter > c.weightBefore ? 1u : 0u) << "one step morphs it all the way";
    EXPECT_EQ(unit.transform().Child(0)->gameObject().ActiveSelf(), !scraped);
    EXPECT_EQ(unit.transform().Child(1)->gameObject().ActiveSelf(), scraped) << "the flow group shows";
    game.scene().Destroy(&unit);
    game.Frames(1);
  }
}

TEST_F(PressedTool, AnUpwardNudgeKeepsThePoseButLeavesHoneyAlone) {
  game.Move(kFinger + glm::vec2(0, -0.7f));  // 0.3 px up: pose kept, vInput_Rot above 0
  game.Frames(1);
  GameObject& unit = game.PlaceHoney(2, {0, ToolY(), kCellZ});
  game.Frames(4);
  EXPECT_TRUE(tool().isTrigerred);
  EXPECT_EQ(Morph(unit).GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(tool().currentSpeed, tool().MoveSpeed);
}

// With the second flower's resistance equal to MoveSpeed + power the target speed is 0:
// every physics step halves the speed.
TEST_F(PressedTool, ResistanceEqualToSpeedAndPowerHalvesTheSpeedEveryStep) {
  tool().flower_2_resistance = tool().MoveSpeed + tool().power;
  game.PlaceHoney(2, {0, ToolY() - kRadius, kCellZ});  // in contact, depth 0
  std::vector<float> speeds;
  for (int i = 0; i < 8; ++i) {
    game.Frames(1, 0.02f);
    if (speeds.empty() || tool().currentSpeed != speeds.back()) speeds.push_back(tool().currentSpeed);
  }
  ASSERT_GE(speeds.size(), 5u);
  for (size_t i = 1; i < speeds.size(); ++i) EXPECT_FLOAT_EQ(speeds[i], speeds[i - 1] * 0.5f);
}

TEST(CollectingTool, ATapPopsTheToolUpAndRestsIt) {
  HarvestFixture game;
  game.Frames(1);
  CollectingTool& tool = game.Tool();
  tool.isContorllable = true;
  const float y = tool.transform().Position().y;
  game.Down(kFinger);
  game.Frames(1);
  game.Up(kFinger);
  game.Frames(8);
  EXPECT_EQ(tool.vInput_Rot, 0.0f);
  EXPECT_FALSE(Pressed(tool));
  EXPECT_FLOAT_EQ(tool.transform().Position().y, y + 1.5f);
}

// A frame's direct move is capped at a twentieth of the screen: 54 px, 1.08 units, on a
// screen 1080 pixels wide.
TEST(CollectingTool, DirectMovementIsCappedAtATwentiethOfTheScreen) {
  struct Case {
    float dx;
    float moved;
  } cases[] = {{500, 1.08f}, {-500, -1.08f}, {20, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    HarvestFixture game(1080, 1920);
    game.Frames(1);
    CollectingTool& tool = game.Tool();
    tool.isContorllable = true;
    game.Down({540, 900});
    game.Frames(1);
    game.Move({540 + c.dx, 900});
    game.Frames(1);
    EXPECT_NEAR(tool.transform().Position().x, c.moved, 1e-5f);
  }
}

TEST(CollectingTool, OutOfBoundsOnTheFirstControllableFrameStaysWhereItWas) {
  HarvestFixture game;
  game.Frames(1);
  LogCapture log;
  CollectingTool& tool = game.Tool();
  const glm::vec3 offScreen{6, 3, 11.3f};
  tool.transform().SetPosition(offScreen);
  tool.isContorllable = true;
  game.Frames(1);
  EXPECT_EQ(log.Count("out of bounds"), 1u);
  EXPECT_EQ(tool.transform().Position(), offScreen) << "not the world origin";
}

TEST(CollectingTool, WithoutControlTouchesAreIgnoredButTheRopeHangsStraight) {
  HarvestFixture game;
  game.Frames(1);
  CollectingTool& tool = game.Tool();
  tool.transform().SetEulerAngles({-10, 0, 0});
  const glm::vec3 at = tool.transform().Position();
  game.Down(kFinger);
  game.Frames(1);
  game.Move(kFinger + glm::vec2(40, -40));
  game.Frames(2);
  EXPECT_EQ(tool.transform().Position(), at);
  EXPECT_EQ(tool.hInput, 0.0f);
  EXPECT_EQ(tool.vInput, 0.0f);
  EXPECT_TRUE(engine::math::SamePosition(tool.Rope->transform().Up(), {0, 1, 0}));
}

// value(p) = 1 + (p - 1)^2 (s + (s + 1)(p - 1)) with s = 10 peaks at about 2.224 times the
// change: 1.445 for a growth of 1.2.
TEST(CollectingTool, UpgradesOvershootAndFromTheThirdOnWidenOnlyTheBlade) {
  HarvestFixture game;
  game.Frames(1);
  LogCapture log;
  CollectingTool& tool = game.Tool();
  auto grow = [&](auto scaleOf) {
    tool.Upgrade(1.2f);
    float peak = 0.0f;
    for (int i = 0; i < 24; ++i) {
      game.Frames(1);
      peak = std::max(peak, scaleOf());
    }
    return peak;
  };
  auto toolScale = [&] { return tool.transform().LocalScale().x; };
  auto bladeScale = [&] { return tool.ScrapeBone->transform().LocalScale().x; };
  EXPECT_NEAR(grow(toolScale), 1.445f, 0.002f);
  EXPECT_FLOAT_EQ(toolScale(), 1.2f);
  grow(toolScale);
  EXPECT_FLOAT_EQ(toolScale(), 1.44f);
  EXPECT_EQ(log.Count("upgrade bone"), 0u);
  grow(bladeScale);
  EXPECT_EQ(log.Count("upgrade bone"), 1u);
  EXPECT_FLOAT_EQ(bladeScale(), 1.44f);
  EXPECT_FLOAT_EQ(toolScale(), 1.44f);
  EXPECT_EQ(tool.GetUpgradeLevel(), 3);
}

}  // namespace
