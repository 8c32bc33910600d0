// A flower's forms, its dry-colour fades, its withering and its bend.
#include "garden/flower.h"

#include <gtest/gtest.h>

#include <set>

#include "garden_fixture.h"
#include "platform/math/math.h"
#include "platform/render/material.h"

namespace {
using garden_test::GardenFixture;
using garden_test::GardenSetup;

// The dry form is the flower's third child, and its children are the nine parts in template order.
// The index must be 0 to 8, since the child and its renderer are used without a check.
engine::MeshRenderer& DryPart(game::Flower& flower, int index) {
  return *flower.transform().Child(2)->Child(index)->gameObject().GetComponent<engine::MeshRenderer>();
}

// Two hundred draws collapse into a set that must hold exactly the five whole values. If these are
// equally likely, the chance of one staying undrawn is about 5 x 0.8^200, far below anything a run
// would meet. As a scale step they mean 0.020 to 0.024, so a flower needs 42 to 50 steps to
// vanish.
TEST(Flower, ShrinkStepIsDrawnFrom20To24Thousandths) {
  GardenFixture f;
  engine::Scene& scene = f.scene();
  const game::Flower& seed = *f.cell(0).flower;
  std::vector<game::Flower*> flowers;
  for (int i = 0; i < 200; ++i) flowers.push_back(scene.Instantiate(seed, {0, 0, 0}, glm::identity<glm::quat>()));
  // The new flowers get their first frame before their speeds are read.
  f.Step(1);
  std::set<float> speeds;
  for (game::Flower* flower : flowers) {
    speeds.insert(flower->GrowSpeed);
    EXPECT_FLOAT_EQ(flower->deltaGrow, flower->GrowSpeed / 1000.0f);
  }
  EXPECT_EQ(speeds, (std::set<float>{20, 21, 22, 23, 24}));
}

TEST(Flower, GrowsOnceShowingItsGrownForm) {
  GardenFixture f;
  game::Flower& flower = f.GrowFirst();
  EXPECT_FALSE(flower.transform().Child(0)->gameObject().ActiveSelf());
  EXPECT_TRUE(flower.transform().Child(1)->gameObject().ActiveSelf());
  EXPECT_TRUE(flower.animator->IsTriggerSet("grow"));
  EXPECT_TRUE(flower.hasGrown);
  EXPECT_TRUE(flower.isCollectable);
  // Clearing the flag by hand makes a repeated Grow visible: if its body ran again, the flag would
  // be back to true and the plot would list the flower twice.
  flower.isCollectable = false;  // taken by a bee
  flower.Grow();
  EXPECT_FALSE(flower.isCollectable) << "a second Grow does nothing";
  EXPECT_EQ(f.garden().GetFlowers().size(), 1u);
  ASSERT_TRUE(flower.GetHoney());
  EXPECT_EQ(flower.GetHoney()->Name(), "Honey");
  EXPECT_TRUE(flower.GetHoney()->IsTemplate());
}

// Which material each of the nine dry parts ends on, by the flower's layer.
struct FadeCase {
  const char* layer;
  std::vector<const char*> ends;
};

class DryFades : public ::testing::TestWithParam<FadeCase> {};

// The plot has three cells and only the first flower is grown, so removing it does not close the
// cycle. The flower therefore keeps its full size and stays alive while its parts fade.
TEST_P(DryFades, PetalsAndLeavesFadeFromTheirFreshMaterialsToTheDryOnes) {
  GardenFixture f(GardenSetup{.flowerFadeTime = 0.5f, .flowerLayer = GetParam().layer});
  game::Flower& flower = f.GrowFirst();
  // The fresh colours are read before the removal so that the parts' own copies can be compared
  // with them at blend 0.
  const engine::Color petal = flower.Mat_Flower->color();
  const engine::Color leaf = flower.Mat_Flower_Leaf->color();
  flower.RemoveFlower();
  EXPECT_FALSE(flower.transform().Child(1)->gameObject().ActiveSelf());
  EXPECT_TRUE(flower.transform().Child(2)->gameObject().ActiveSelf());
  EXPECT_TRUE(flower.animator->IsTriggerSet("wither"));
  const std::vector<const char*>& ends = GetParam().ends;
  for (int i = 0; i < 9; ++i) {
    engine::MeshRenderer& part = DryPart(flower, i);
    const std::string end = ends[i];
    // Parts that end on "petal" or "leaf" do not fade for this layer, so they are checked only by
    // name after the fade.
    if (end == "petal_dry" || end == "leaf_dry") {
      // The first step blends by 0: the part shows a copy of the fresh material, whatever it showed before.
      EXPECT_TRUE(part.HasOwnMaterial()) << i;
      EXPECT_EQ(part.SharedMaterial()->color(), end == "petal_dry" ? petal : leaf) << i;
    }
  }
  // The frames have to outlast the 0.5 second fade; at 60 frames a second it takes about 30 of
  // these 40.
  f.Step(40);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(DryPart(flower, i).SharedMaterial()->name(), ends[i]) << "part " << i;
  }
}

// The layer decides both whether a part fades and between which materials. Part 5 starts on
// "petal" in each case, yet under "Flower1" it must jump to the fresh leaf colour and end on
// "leaf_dry", while under "Flower2" it ends on "petal_dry". There, parts 6 and 8 keep their leaf
// material, and under "Default" nothing fades.
INSTANTIATE_TEST_SUITE_P(Layers, DryFades,
                         ::testing::Values(
                             // The fixture's parts 0-5 show "petal", 6-8 "leaf".
                             FadeCase{"Flower1",
                                      {"petal_dry", "petal_dry", "petal_dry", "petal_dry", "petal_dry", "leaf_dry",
                                       "leaf_dry", "leaf_dry", "leaf_dry"}},
                             FadeCase{"Flower2",
                                      {"petal_dry", "petal_dry", "petal_dry", "petal_dry", "petal_dry", "petal_dry",
                                       "leaf", "leaf_dry", "leaf"}},
                             FadeCase{"Default",
                                      {"petal", "petal", "petal", "petal", "petal", "petal", "leaf", "leaf", "leaf"}}));

// No frame is stepped after the removal, so the change has to happen inside the call. The pointers
// are compared, which means the parts show the dry materials themselves and not blended copies.
TEST(DryFade, AFadeTimeOfZeroOrLessShowsTheDryMaterialsAtOnce) {
  for (float fadeTime : {0.0f, -1.0f}) {
    GardenFixture f(GardenSetup{.flowerFadeTime = fadeTime});
    game::Flower& flower = f.GrowFirst();
    flower.RemoveFlower();
    EXPECT_EQ(DryPart(flower, 0).SharedMaterial(), flower.Mat_Flower_Dry) << fadeTime;
    EXPECT_EQ(DryPart(flower, 8).SharedMaterial(), flower.Mat_Flower_Leaf_dry) << fadeTime;
  }
}

// Withering runs a fixed step a frame, so a slower frame rate takes longer in seconds.
class Withering : public ::testing::TestWithParam<float> {};

TEST_P(Withering, ShrinksByItsStepEachFrameAndTellsThePlotAFrameBeforeItGoes) {
  GardenFixture f(GardenSetup{.columns = 1});
  game::Flower& grown = f.GrowFirst();
  // The handle turns false once the flower is destroyed, which the last checks rely on; a plain
  // reference could not tell.
  engine::Ref<game::Flower> flower(grown);
  const float step = flower->deltaGrow;
  flower->RemoveFlower();  // the plot's only flower: withering starts inside this call
  EXPECT_NEAR(flower->transform().LocalScale().x, 1.0f - step, 1e-6f);
  // A step of 0.021 gives 47.6, rounded up to 48 frames. The small subtraction keeps a quotient
  // that lands a hair above a whole number, such as 50 for a step of 0.02, from being rounded up
  // by one more.
  const int expectedFrames = static_cast<int>(std::ceil(1.0f / step - 1e-4f));
  // The plot's only flower: the plot hears of its end when its planted count drops to 0.
  int frames = 1;
  // The count starts at 1 because the removal already made the first shrink. The limit of 100 ends
  // the loop if the plot is never told; the smallest step, 0.020, needs only about 50.
  while (f.garden().PlantedFlowersCount > 0 && frames < 100) {
    const float before = flower->transform().LocalScale().x;
    f.Step(1, GetParam());
    ++frames;
    // The last step is left out because the scale then ends at exactly 0, which need not be the
    // previous scale minus a full step.
    if (f.garden().PlantedFlowersCount > 0) {
      EXPECT_NEAR(flower->transform().LocalScale().x, before - step, 1e-5f) << "frame " << frames;
    }
  }
  EXPECT_NEAR(frames, expectedFrames, 1);
  ASSERT_TRUE(flower) << "the plot hears of it while it still exists";
  EXPECT_EQ(flower->transform().LocalScale(), glm::vec3(0.0f));
  f.Step(1, GetParam());
  EXPECT_FALSE(flower) << "destroyed in the following frame";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Withering, ::testing::Values(1.0f / 60.0f, 1.0f / 20.0f));

TEST(Withering, AFlowerShrinkingToExactlyZeroStillEndsTheCycle) {
  GardenFixture f(GardenSetup{.columns = 1});
  game::Flower& flower = f.GrowFirst();
  flower.deltaGrow = 0.25f;  // 1 - 4 x 0.25 is exactly 0
  flower.RemoveFlower();
  // The removal itself shrinks the flower to 0.75, and the next frames take it to 0.5, 0.25 and 0.
  // The fourth frame is spare, for an end noticed one frame late.
  f.Step(4);
  EXPECT_EQ(f.garden().PlantedFlowersCount, 0);
}

// The bend: the effector is the player's position, the flower's pivot at the origin.
struct BendCase {
  const char* where;
  glm::vec3 effector;
  float pitch;  // the signed lean the flower blends toward, degrees
  float yaw;
};

class Bend : public ::testing::TestWithParam<BendCase> {};

TEST_P(Bend, LeansAwayByHalfThePitchAndFacesAway) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  flower.transform().SetPosition({0, 0, 0});
  engine::Transform& effector = f.player().transform();
  effector.SetPosition(GetParam().effector);
  // Each bend leaves nine tenths of the gap, so after 200 of them less than a billionth of it
  // remains.
  for (int i = 0; i < 200; ++i) flower.Rotate(effector);
  const glm::quat target = engine::math::Euler({GetParam().pitch, GetParam().yaw, 0});
  // A quaternion and its negative are the same rotation, hence the absolute value. The tolerance
  // allows an angle of about half a degree.
  EXPECT_GT(std::abs(glm::dot(flower.transform().Rotation(), target)), 1.0f - 1e-5f) << GetParam().where;
}

// An effector one up and one back is seen at atan(1/1) = 45 degrees, halved to 22.5. With the
// effector at +x, facing away means facing -x, which is yaw 270. At 0.1 below and one back the
// angle is about -5.7 degrees, halved to about -2.9.
INSTANTIATE_TEST_SUITE_P(
    Effectors, Bend,
    ::testing::Values(BendCase{"above, behind", {0, 1, -1}, 22.5f, 0},     // pitch 45, halved
                      BendCase{"level, to the right", {1, 0, 0}, 0, 270},  // only turns
                      // A little below: a slight lean toward the effector, never a flip.
                      BendCase{"below, behind", {0, -0.1f, -1}, -0.5f * glm::degrees(std::atan(0.1f)), 0}));

TEST(Bend, EachBendClosesATenthOfTheGap) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  flower.transform().SetPosition({0, 0, 0});
  f.player().transform().SetPosition({0, 1, -1});
  flower.Rotate(f.player().transform());
  const glm::quat target = engine::math::Euler({22.5f, 0, 0});
  // A tenth of the way from upright to 22.5 degrees is a lean of about 2.25 degrees. The tolerance
  // is about 0.16 degrees, so a flower that did not move would fail.
  const glm::quat expected = engine::math::NormalizedBlend(glm::identity<glm::quat>(), target, 0.1f);
  EXPECT_GT(std::abs(glm::dot(flower.transform().Rotation(), expected)), 1.0f - 1e-6f);
}

TEST(Bend, ReturnsUprightKeepingItsYawUntilTheNextBend) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  flower.transform().SetPosition({0, 0, 0});
  f.player().transform().SetPosition({-1, 1, 0});  // leans toward +x and turns to face it
  for (int i = 0; i < 100; ++i) flower.Rotate(f.player().transform());
  const float yaw = flower.transform().EulerAngles().y;
  flower.ResetRotation();
  f.Step(200);
  glm::vec3 euler = flower.transform().EulerAngles();
  EXPECT_NEAR(euler.y, yaw, 1e-3f);
  // Euler angles may come back just under 360 for a tiny negative lean: 359.9995 counts here as
  // 0.0005 away from upright.
  EXPECT_LT(std::min(euler.x, 360.0f - euler.x), 1e-3f) << "upright again";
  EXPECT_LT(std::min(euler.z, 360.0f - euler.z), 1e-3f);

  // A new bend stops the return: afterwards only the bends move the flower.
  flower.Rotate(f.player().transform());
  // Five frames without a change show that the earlier return is no longer pulling the flower
  // upright.
  const glm::quat bent = flower.transform().Rotation();
  f.Step(5);
  EXPECT_EQ(flower.transform().Rotation(), bent);
}

TEST(Bend, ATurnedFlowerEndsItsReturnOnceLevel) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  flower.transform().SetPosition({0, 0, 0});
  f.player().transform().SetPosition({-1, 1, 0});
  for (int i = 0; i < 100; ++i) flower.Rotate(f.player().transform());
  // The baseline is taken after the bends and before the return starts, so an equal count later
  // means that the return's routine has ended. It has to measure itself against level at the
  // current yaw, about 90 degrees here, because an unturned rotation would never be reached.
  const size_t before = f.scene().Routines().Count();
  flower.ResetRotation();
  f.Step(300);
  EXPECT_EQ(f.scene().Routines().Count(), before) << "level with its yaw kept is done";
  const glm::quat level = flower.transform().Rotation();
  f.Step(5);
  EXPECT_EQ(flower.transform().Rotation(), level);
}

TEST(Bend, AnUprightUnturnedFlowerEndsItsReturnAtOnce) {
  GardenFixture f;
  game::Flower& flower = f.PlantFirst();
  const size_t before = f.scene().Routines().Count();
  flower.ResetRotation();
  f.Step(2);
  EXPECT_EQ(f.scene().Routines().Count(), before);
}

}  // namespace
