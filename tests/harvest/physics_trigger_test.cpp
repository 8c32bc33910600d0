// Honey boxes knocked by the player: a plain box becomes a physics copy in its place, once,
// and then falls and rests on the floor; other objects pass through unchanged.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"
#include "support/pickup_fixture.h"

namespace {
using engine::GameObject;
using engine::Ref;
using testing_support::PickupFixture;

// The contact happens in the first frame and the copy is compared with the pose noted before it.
// The parent stands off the origin and is turned by 30 degrees, so local and world values differ:
// the box is at local (0.1, 0.9, 0.3) but at about (0.44, 0.9, 0.71) in the world, turned by 42
// degrees. A copy that mixed the two up would fail.
TEST(HoneyBoxes, APlainBoxBecomesAPhysicsCopyThatKeepsItsTagParentAndPose) {
  PickupFixture yard;
  GameObject* stack = yard.scene().CreateObject("Stack");
  stack->transform().SetPosition({0.2f, 0.0f, 0.5f});
  stack->transform().SetRotation(engine::math::Euler({0, 30, 0}));
  Ref<GameObject> box = yard.Spawn("Crate", {0, 0, 0});
  box->transform().SetParent(&stack->transform(), false);
  box->transform().SetLocalPosition({0.1f, 0.9f, 0.3f});
  box->transform().SetLocalRotation(engine::math::Euler({0, 12, 0}));
  // Noted now, because the box no longer exists after the next frame.
  const glm::vec3 position = box->transform().Position();
  const glm::quat rotation = box->transform().Rotation();

  engine::LogCapture log;
  yard.Frames(1);
  EXPECT_FALSE(box) << "the plain box is gone";
  // One child means the copy took the box's place under the same parent; it also guards the
  // Child(0) below.
  ASSERT_EQ(stack->transform().ChildCount(), 1);
  GameObject& copy = stack->transform().Child(0)->gameObject();
  EXPECT_TRUE(copy.GetComponent<engine::Rigidbody>());
  EXPECT_EQ(copy.Tag(), "HoneyBox");
  EXPECT_LT(glm::distance(copy.transform().Position(), position), 1e-4f);
  // A quaternion and its negative are the same turn, hence the absolute value; 0.9999 allows about
  // 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(copy.transform().Rotation(), rotation)), 0.9999f);

  yard.Frames(100);
  // The capture began before the first contact, so the one message is that of the first
  // replacement.
  EXPECT_EQ(log.Count("Add Physics"), 1u) << "the copy is never copied again";
  EXPECT_EQ(stack->transform().ChildCount(), 1);
  EXPECT_NEAR(copy.transform().Position().y, 0.22f, 0.02f) << "it falls and rests on the floor";
}

// Each object fails just one of the two conditions for a copy: the first has the tag but already
// has a body, the second has no body but lost the tag.
TEST(HoneyBoxes, BoxesWithPhysicsAndUntaggedBoxesPassThroughUnchanged) {
  PickupFixture yard;
  Ref<GameObject> withPhysics = yard.Spawn("CratePhysics", {0.3f, 0.23f, 0.6f});
  withPhysics->SetTag("HoneyBox");
  Ref<GameObject> untagged = yard.Spawn("Crate", {-0.5f, 0.23f, 0.6f});
  untagged->SetTag("Untagged");
  engine::LogCapture log;
  yard.Frames(20);
  EXPECT_EQ(log.Count("Add Physics"), 0u);
  // A Ref turns false once its object is destroyed, so both are still the objects spawned above.
  EXPECT_TRUE(withPhysics);
  EXPECT_TRUE(untagged);
}

}  // namespace
