// The player's planting and watering modes, and the flowers it brushes while walking.
#include <gtest/gtest.h>

#include "garden_fixture.h"
#include "platform/anim/limb_ik.h"

namespace {
using garden_test::GardenFixture;

// The arm must exist and carry a LimbIK, as both are dereferenced unchecked.
engine::LimbIK& Hand(const engine::Ref<engine::GameObject>& arm) { return *arm->GetComponent<engine::LimbIK>(); }

// What a mode shows of the player, read back after entering it.
struct Mode {
  // working, seeds, can and ik are the player's own state; the last three fields tell whether the
  // two tool volumes and the plot's tag are active. The tests fill this by position, so the order
  // of the fields must match the rows in the tests and the list that Read returns.
  bool working, seeds, can, ik;
  const char* leftTarget;
  const char* rightTarget;
  int leftChain, rightChain;
  bool plantTool, waterTool, tag;
};

Mode Read(GardenFixture& f) {
  game::PlayerController& p = f.player();
  engine::LimbIK& left = Hand(p.IK_leftHand);
  engine::LimbIK& right = Hand(p.IK_rigtHand);
  // A hand without a target reads as an empty name, so Read also works when no mode is on.
  auto name = [](const engine::LimbIK& ik) { return ik.target ? ik.target->gameObject().Name().c_str() : ""; };
  return {p.isWorking,
          p.SeedObj->ActiveSelf(),
          p.WateringObj->ActiveSelf(),
          left.enabled() && right.enabled(),
          name(left),
          name(right),
          left.chainLength,
          right.chainLength,
          p.plant_trigger->ActiveSelf(),
          p.water_trigger->ActiveSelf(),
          f.garden().currentTag->ActiveSelf()};
}

void ExpectMode(GardenFixture& f, const Mode& want, const char* mode) {
  Mode got = Read(f);
  EXPECT_EQ(got.working, want.working) << mode;
  EXPECT_EQ(got.seeds, want.seeds) << mode;
  EXPECT_EQ(got.can, want.can) << mode;
  EXPECT_EQ(got.ik, want.ik) << mode;
  // Targets and chain lengths matter only while the hands are driven. With ik false they are
  // skipped, so the empty names and zeros in the "free" row are fillers and not expected values.
  if (want.ik) {
    EXPECT_STREQ(got.leftTarget, want.leftTarget) << mode;
    EXPECT_STREQ(got.rightTarget, want.rightTarget) << mode;
    EXPECT_EQ(got.leftChain, want.leftChain) << mode;
    EXPECT_EQ(got.rightChain, want.rightChain) << mode;
  }
  EXPECT_EQ(got.plantTool, want.plantTool) << mode;
  EXPECT_EQ(got.waterTool, want.waterTool) << mode;
  EXPECT_EQ(got.tag, want.tag) << mode;
}

// Each mode must undo the other without a stop in between: seeds and can swap, and so do the tool
// volumes. StopIK then clears the hands and brings the tag back but leaves the last volume on,
// which is why plantTool is still true in the final row.
TEST(GardenActions, ModesSwitchDirectlyAndStopLeavesTheToolVolumes) {
  GardenFixture f;
  f.WalkIn();
  f.player().StartPlanting();
  ExpectMode(f, {true, true, false, true, "SeedL", "SeedR", 5, 4, true, false, false}, "planting");
  f.player().StartWatering();
  ExpectMode(f, {true, false, true, true, "WaterTarget", "WaterTarget", 4, 4, false, true, false}, "watering");
  f.player().StartPlanting();
  ExpectMode(f, {true, true, false, true, "SeedL", "SeedR", 5, 4, true, false, false}, "planting again");
  f.player().StopIK();
  ExpectMode(f, {false, false, false, false, "", "", 0, 0, true, false, true}, "free");
}

// Entering a mode normally hides the current plot's tag. Out here the player has no plot, so both
// calls must manage without one and the existing tag stays visible.
TEST(GardenActions, OutsideEveryPlotTheModesTouchNoTag) {
  GardenFixture f;
  engine::Ref<engine::GameObject> tag = f.garden().currentTag;
  f.player().StartWatering();
  f.player().StopIK();
  EXPECT_TRUE(tag->ActiveSelf());
}

TEST(GardenActions, WalkingInPlantingModeIsSlowUntilTheModeEnds) {
  GardenFixture f;
  f.WalkIn();
  f.PressPlant();
  f.Step(3);
  EXPECT_FLOAT_EQ(f.player().currentSpeed, 0.3f * f.player().Speed);
  f.player().StopIK();
  f.Step(1);
  EXPECT_FLOAT_EQ(f.player().currentSpeed, f.player().Speed);
}

// Brushing a flower: the player's collider meets the flower's with this much joystick input.
struct BrushCase {
  float h, v;
  bool bends;
};

class Brush : public ::testing::TestWithParam<BrushCase> {};

// The limit is exclusive and applies to each axis by its size: 0.1 on both axes doesn't bend the
// flower, though the stick's length is then about 0.14, while 0.1001 on one axis does.
TEST_P(Brush, OnlyASteeringPlayerBendsAFlowerAndLeavingAlwaysStraightensIt) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  engine::Collider& flowerCollider = *flower.gameObject().GetComponent<engine::Collider>();
  // The player is set off to one side of the flower, and the trigger callbacks are called by hand,
  // so the result depends on the given input and not on a walk.
  f.player().transform().SetPosition(flower.transform().Position() + glm::vec3(0, 1, -0.5f));
  f.player().hInput = GetParam().h;
  f.player().vInput = GetParam().v;
  f.player().OnTriggerEnter(flowerCollider);
  f.player().OnTriggerStay(flowerCollider);
  const bool bent = flower.transform().Rotation() != glm::identity<glm::quat>();
  EXPECT_EQ(bent, GetParam().bends);
  // The flag is the permission to straighten up: it is withdrawn while the flower is held bent and
  // given back on exit, whatever the input.
  EXPECT_EQ(flower.resetRotCorAllowed, !GetParam().bends);

  f.player().OnTriggerExit(flowerCollider);
  EXPECT_TRUE(flower.resetRotCorAllowed);
  f.Step(120);
  // A quaternion and its negative are the same rotation, hence the absolute value. The bound on w
  // allows a tilt of roughly 0.16 degrees.
  EXPECT_GT(std::abs(flower.transform().Rotation().w), 1.0f - 1e-6f) << "upright again";
}

INSTANTIATE_TEST_SUITE_P(Inputs, Brush,
                         ::testing::Values(BrushCase{0, 0, false}, BrushCase{0.1f, 0.1f, false},
                                           BrushCase{-0.1f, -0.1f, false}, BrushCase{0.1001f, 0, true},
                                           BrushCase{0, -0.11f, true}, BrushCase{1, 1, true}));

TEST(GardenActions, CollidersNotTaggedFlowerAreLeftAlone) {
  GardenFixture f;
  // Full steering input passes the input limit, so only the tag check can keep OnTriggerStay from
  // treating the tool as a flower.
  f.player().hInput = 1;
  EXPECT_NO_THROW(f.player().OnTriggerStay(f.plantTool()));
  EXPECT_NO_THROW(f.player().OnTriggerExit(f.plantTool()));
}

}  // namespace
