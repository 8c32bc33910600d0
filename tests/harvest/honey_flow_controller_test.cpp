// The honey of a scraped cell running to the ground: the drop, the puddle, the honey-to-jar
// object, the end of the unit, and the cap shrinking away.
#include <gtest/gtest.h>

#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/core/layers.h"
#include "platform/math/math.h"
#include "support/current_farm.h"
#include "support/harvest_fixture.h"

namespace {
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::HoneyFlowController;
using testing_support::HarvestFixture;

constexpr float kGround = 0.5f;  // the flow's ground level in the test scene

class HoneyFlow : public ::testing::Test {
 protected:
  void SetUp() override { game.Frames(1); }
  HoneyFlowController& flow() { return *testing_support::CurrentFarm().flow; }

  // Hands the unit's honey to the flow the way the tool does once the cell is scraped.
  Ref<GameObject> Scrape(GameObject& unit) {
    Transform& u = unit.transform();
    Transform& bases = *u.Child(1)->Child(0);
    u.Child(0)->gameObject().SetActive(false);
    u.Child(1)->gameObject().SetActive(true);
    flow().Start_SmoothDestroy(u.Child(2));
    flow().Start_Drop_DownBase(bases.Child(0), bases.Child(1), u.Child(0)->gameObject(), u.Position());
    return unit;
  }
  // Frames until the unit is gone; -1 if it stays.
  int FramesUntilGone(Ref<GameObject> unit, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      game.Frames(1);
      if (!unit) return i;
    }
    return -1;
  }
  HarvestFixture game;
};

TEST_F(HoneyFlow, TheHoneyRunsDownAndEndsAsAHoneyToJarObjectBeforeTheComb) {
  Ref<GameObject> unit = Scrape(game.PlaceHoney(2, {1, 4, 11.95f}));
  GameObject* puddle = nullptr;
  for (int i = 0; i < 600 && !puddle; ++i) {
    game.Frames(1);
    puddle = game.scene().Find("Puddle_2");
  }
  ASSERT_NE(puddle, nullptr) << "the second flower's puddle";
  EXPECT_TRUE(engine::math::SamePosition(puddle->transform().Position(), {1, kGround - 0.5f, 10.95f}));
  EXPECT_LT(1.0f - std::abs(glm::dot(puddle->transform().Rotation(), engine::math::Euler({0, 30, 0}))), 1e-6f)
      << "every puddle turns like the first flower's";
  EXPECT_EQ(flow().FlowingCount(), 1);
  ASSERT_GT(FramesUntilGone(unit), 0);
  GameObject* jar = game.scene().Find("HoneyToJar_2");
  ASSERT_NE(jar, nullptr);
  EXPECT_TRUE(engine::math::SamePosition(jar->transform().Position(), {1, kGround, 10.95f}));
  game.Frames(1);
  EXPECT_EQ(game.scene().Find("Puddle_2"), nullptr);
  EXPECT_EQ(flow().FlowingCount(), 0);
  EXPECT_EQ(flow().HoneyToJarPlaced(), 1);
}

// A base that stands exactly at its landing height lands like one that passes it: a drop
// base at ground + 2, and an up base at ground - 1, where the drop base parks.
TEST_F(HoneyFlow, BasesExactlyAtTheirLandingHeightLandToo) {
  for (float unitY : {kGround + 2.0f, kGround - 1.0f}) {
    SCOPED_TRACE(unitY);
    const int placed = flow().HoneyToJarPlaced();
    Ref<GameObject> unit = Scrape(game.PlaceHoney(1, {0, unitY, 11.95f}));
    EXPECT_GT(FramesUntilGone(unit), 0);
    EXPECT_EQ(flow().HoneyToJarPlaced(), placed + 1);
  }
}

// Honey on a layer of neither flower takes the last landing's puddle, or none before any
// landing, and leaves no honey-to-jar object; its unit still goes.
TEST_F(HoneyFlow, HoneyOfAnUnknownLayerRunsOffWithoutAJar) {
  auto unknown = [&] {
    GameObject& unit = game.PlaceHoney(1, {0, 3, 11.95f});
    unit.transform().Child(0)->gameObject().SetLayer(0);
    return Scrape(unit);
  };
  EXPECT_GT(FramesUntilGone(unknown()), 0);
  EXPECT_EQ(flow().HoneyToJarPlaced(), 0);
  EXPECT_GT(FramesUntilGone(Scrape(game.PlaceHoney(2, {1, 3, 11.95f}))), 0);
  Ref<GameObject> last = unknown();
  bool secondPuddle = false;
  for (int i = 0; i < 600 && last; ++i) {
    game.Frames(1);
    secondPuddle = secondPuddle || game.scene().Find("Puddle_2");
  }
  EXPECT_TRUE(secondPuddle);
  EXPECT_EQ(flow().HoneyToJarPlaced(), 1);
}

// After a second's wait the cap shrinks by a tenth a frame and by 0.6 once below half its
// size. In float steps the fifth tenth leaves 0.49999988, so the cap is gone in the sixth
// frame. A cap destroyed during the wait is simply left.
TEST_F(HoneyFlow, TheCapShrinksAwayInSixFramesAfterASecond) {
  GameObject& unit = game.PlaceHoney(1, {0, 3, 11.95f});
  Ref<Transform> cap = unit.transform().Child(2);
  flow().Start_SmoothDestroy(cap);
  int waited = 0;
  while (cap->LocalScale().x == 1.0f) {
    game.Frames(1);
    ++waited;
  }
  EXPECT_NEAR(waited / 60.0f, 1.0f, 0.02f);
  int frames = 1;
  while (cap && frames < 20) {
    game.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 6);

  GameObject& other = game.PlaceHoney(1, {1, 3, 11.95f});
  flow().Start_SmoothDestroy(other.transform().Child(2));
  game.scene().Destroy(&other);
  game.Frames(90);
  EXPECT_EQ(game.scene().Routines().Count(), 0u);
}

// A scraped cell flows away through the real tool: once its unit is gone the tool, which
// got no exit for the hidden cell, leaves drive movement.
TEST_F(HoneyFlow, TheToolLetsGoOfACellWhoseHoneyHasRunOff) {
  game::CollectingTool& tool = game.Tool();
  tool.isContorllable = true;
  game.Down({270, 500});
  game.Frames(1);
  game.Move({270, 499});
  game.Frames(1);
  tool.vInput = 0.0f;
  Ref<GameObject> unit = game.PlaceHoney(1, {0, tool.transform().Position().y, 11.95f});
  game.Frames(3);
  ASSERT_TRUE(tool.isScrapping);
  EXPECT_GT(FramesUntilGone(unit), 0);
  game.Frames(1);
  EXPECT_FALSE(tool.isScrapping);
  EXPECT_EQ(tool.currentSpeed, tool.MoveSpeed);
}

}  // namespace
