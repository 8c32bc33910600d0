// The player's pickup volume: jars rise, shrink and pay once, flowers bend only under a
// steering player, and nothing else is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "garden/flower.h"
#include "platform/physics/sphere_collider.h"
#include "platform/tween/tween_runner.h"
#include "player/joystick.h"
#include "support/current_farm.h"
#include "support/pickup_fixture.h"

namespace {
using engine::GameObject;
using engine::Ref;
using testing_support::PickupFixture;

constexpr glm::vec3 kInReach{0.0f, 0.3f, 0.6f};  // inside the pickup volume, clear of the player

TEST(JarPickup, AJarRisesShrinksAndPaysItsCoinsAfterNearlyHalfASecond) {
  struct Case {
    const char* jar;
    int coins;
  };
  for (Case c : {Case{"Jar", 5}, Case{"Jar2", 20}}) {
    SCOPED_TRACE(c.jar);
    PickupFixture yard;
    const int before = yard.Money();
    Ref<GameObject> jar = yard.Spawn(c.jar, kInReach);
    yard.Frames(11);  // the touch, then 0.2 s
    ASSERT_TRUE(jar);
    EXPECT_NEAR(jar->transform().Position().y, kInReach.y + 1.0f, 1e-4f) << "lifted by one unit";
    int frames = 11;
    while (yard.Money() == before && frames < 60) {
      yard.Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames * PickupFixture::kFrame, 0.45f, 0.041f) << "paid when the 0.25 s shrink ends";
    EXPECT_EQ(yard.Money(), before + c.coins);
    EXPECT_EQ(yard.CoinsInFlight(), 2);
    EXPECT_EQ(yard.JarsPickedUp(), 1);
    yard.Frames(1);
    EXPECT_FALSE(jar) << "the jar is gone once it has paid";
  }
}

// Each case makes the volume meet the rising jar a second time: by walking away and back
// during the lift, or with a second collider on the volume touching it in the same step.
// A jar taken once is not taken again: one lift of one unit, one pickup, one payment.
TEST(JarPickup, AJarIsTakenOnceHoweverOftenTheVolumeMeetsIt) {
  for (bool sameStep : {false, true}) {
    SCOPED_TRACE(sameStep ? "two contacts in one step" : "left and met again");
    PickupFixture yard;
    GameObject& volume = *yard.scene().Find("Player/PickupTrigger");
    if (sameStep) {
      auto* second = volume.AddComponent<engine::SphereCollider>();
      second->isTrigger = true;
      second->center = kInReach;
      second->radius = 0.3f;
    }
    const engine::TweenRunner& tweens = *yard.scene().Service<engine::TweenRunner>();
    const int before = yard.Money();
    Ref<GameObject> jar = yard.Spawn("Jar", kInReach);
    float highest = kInReach.y;
    size_t mostTweens = 0;
    for (int frame = 0; frame < 40 && jar; ++frame) {
      if (!sameStep && frame == 2) yard.Player().SetPosition({5, 0, 0});
      if (!sameStep && frame == 4) yard.Player().SetPosition({0, 0, 0});
      yard.Frames(1);
      if (jar) highest = std::max(highest, jar->transform().Position().y);
      if (yard.Money() == before) mostTweens = std::max(mostTweens, tweens.ActiveCount());
    }
    EXPECT_NEAR(highest, kInReach.y + 1.0f, 1e-4f) << "one lift";
    EXPECT_EQ(mostTweens, 1u) << "one pickup at a time on the jar";
    EXPECT_EQ(yard.Money(), before + 5);
    EXPECT_EQ(yard.CoinsInFlight(), 2);
    EXPECT_EQ(yard.JarsPickedUp(), 1);
  }
}

TEST(JarPickup, OtherObjectsInTheVolumeAreLeftAlone) {
  PickupFixture yard;
  const int before = yard.Money();
  GameObject& box = yard.Spawn("CratePhysics", kInReach);
  box.SetTag("Honey");
  GameObject& untagged = yard.Spawn("Jar", kInReach + glm::vec3(0.4f, 0.0f, 0.0f));
  untagged.SetTag("Untagged");
  yard.Frames(40);
  EXPECT_EQ(yard.Money(), before);
  EXPECT_EQ(yard.CoinsInFlight(), 0);
  EXPECT_EQ(untagged.transform().Position(), kInReach + glm::vec3(0.4f, 0.0f, 0.0f));
}

// Placed inside the pickup volume but out of the player's own capsule, whose bending is the
// player's business.
TEST(FlowerBrushing, OnlyASteeringPlayerBendsAFlowerAndLeavingStraightensIt) {
  struct Case {
    float h, v;
    bool bends;
  };
  for (Case c : {Case{0.11f, 0.0f, true}, Case{0.0f, -0.11f, true}, Case{0.1f, 0.1f, false}, Case{-0.1f, 0.0f, false},
                 Case{0.0f, 0.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "joystick " << c.h << ", " << c.v);
    PickupFixture yard;
    game::Joystick& stick = *testing_support::CurrentFarm().joystick;
    stick.horizontalInput = c.h;
    stick.verticalInput = c.v;
    GameObject& flower = yard.Spawn("Flower", {0.9f, 0.0f, 0.0f});
    yard.Frames(5);
    const float lean = glm::angle(flower.transform().Rotation());
    EXPECT_EQ(lean > 0.01f, c.bends) << "lean " << lean;

    flower.transform().SetPosition({0.9f, 0.0f, 5.0f});
    yard.Frames(1);
    EXPECT_TRUE(flower.GetComponent<game::Flower>()->resetRotCorAllowed) << "leaving starts the return upright";
  }
}

}  // namespace
