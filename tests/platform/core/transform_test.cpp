/*
 * Builds small object trees, each test in a Scene of its own, and checks what a transform reports
 * after it or something above it has changed. Placements are set locally or in the world and read
 * back the other way, so both directions of the conversion are covered, along with moves to
 * another parent. The later tests compare bit by bit, because kept values must equal freshly
 * worked out ones exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"

namespace {
using namespace engine;

// The tolerance absorbs the rounding of rotations and scales; a NaN in either vector fails the
// comparison and so the test.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST(Transform, WorldPlacementComposesParentsRotationScaleAndPosition) {
  Scene scene;
  GameObject* parent = scene.CreateObject("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(math::Euler({0, 90, 0}));
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = scene.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), then
  // moved by the parent's 10 along x.
  EXPECT_TRUE(Near(child->transform().Position(), {12, 0, 0}));
  // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), which a turn about y leaves
  // alone and the scale of 2 halves.
  child->transform().SetPosition({10, 4, 0});
  EXPECT_TRUE(Near(child->transform().LocalPosition(), {0, 2, 0}));
  parent->transform().SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Near(child->transform().Position(), {0, 4, 0})) << "a parent's move reaches the cached child";
}

TEST(Transform, SetParentKeepsWorldPlacementAndChildOrder) {
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  a->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetLocalRotation(math::Euler({0, 45, 0}));
  GameObject* b = scene.CreateObject("b");
  b->transform().SetLocalPosition({5, 5, 5});
  b->transform().SetLocalScale({2, 1, 1});
  GameObject* c = scene.CreateObject("c");
  glm::quat before = a->transform().Rotation();
  a->transform().SetParent(&b->transform());
  c->transform().SetParent(&b->transform());
  EXPECT_TRUE(Near(a->transform().Position(), {1, 2, 3}));
  // A quaternion and its negative are the same rotation, so the dot product may come out near 1 or
  // near -1.
  EXPECT_GT(std::abs(glm::dot(a->transform().Rotation(), before)), 1 - 1e-6f);
  EXPECT_EQ(b->transform().Child(0), &a->transform());
  EXPECT_EQ(b->transform().Child(1), &c->transform());
  a->transform().SetParent(nullptr);
  EXPECT_TRUE(Near(a->transform().Position(), {1, 2, 3}));
  EXPECT_EQ(b->transform().ChildCount(), 1);
}

TEST(Transform, RefusesToParentUnderItsOwnSubtree) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* kid = scene.CreateObject("kid", &root->transform());
  // Taking this parent would close a loop, so the call must leave both links as they were.
  root->transform().SetParent(&kid->transform());
  EXPECT_EQ(root->transform().Parent(), nullptr);
  EXPECT_EQ(kid->transform().Parent(), &root->transform());
}

TEST(Transform, ActiveInHierarchyFollowsAncestors) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* kid = scene.CreateObject("kid", &root->transform());
  root->SetActive(false);
  EXPECT_FALSE(kid->ActiveInHierarchy());
  EXPECT_TRUE(kid->ActiveSelf());
  // The kid's own flag was not touched by the root's, so leaving the inactive root is enough to
  // make it active again.
  kid->transform().SetParent(nullptr);
  EXPECT_TRUE(kid->ActiveInHierarchy());
}

using math::SameBits;

// Euler angles are kept between reads: each change that turns an object, or anything above
// it, must show in the next read, exactly as worked out from the quaternion then.
TEST(Transform, EulerAnglesFollowEveryTurn) {
  Scene scene;
  Transform& root = scene.CreateObject("root")->transform();
  Transform& parent = scene.CreateObject("parent", &root)->transform();
  Transform& child = scene.CreateObject("child", &parent)->transform();
  Transform& other = scene.CreateObject("other")->transform();
  other.SetLocalRotation(math::Euler({0, 70, 0}));
  // The turns run in order on the same four objects, each starting from what the one before left.
  // The fifth keeps the child's local rotation, so its world angles change with the new parent;
  // the last keeps the world rotation, so the local angles change instead.
  const struct {
    const char* turn;
    void (*apply)(Transform& root, Transform& parent, Transform& child, Transform& other);
  } turns[] = {
      {"the child's own",
       [](Transform&, Transform&, Transform& c, Transform&) {
         c.SetLocalEulerAngles({10, 20, 30});
       }},
      {"the child's in the world",
       [](Transform&, Transform&, Transform& c, Transform&) {
         c.SetRotation(math::Euler({0, -40, 5}));
       }},
      {"the parent's",
       [](Transform&, Transform& p, Transform&, Transform&) {
         p.SetLocalRotation(math::Euler({0, 90, 0}));
       }},
      {"the root's",
       [](Transform& r, Transform&, Transform&, Transform&) {
         r.SetLocalRotation(math::Euler({15, 0, 0}));
       }},
      {"a new parent", [](Transform&, Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }},
      {"a new parent, keeping the world turn",
       [](Transform&, Transform& p, Transform& c, Transform&) { c.SetParent(&p); }},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.turn);
    child.EulerAngles();  // read before the turn, so a stale value would be kept
    child.LocalEulerAngles();
    t.apply(root, parent, child, other);
    EXPECT_TRUE(SameBits(child.EulerAngles(), math::ToEuler(child.Rotation())));
    EXPECT_TRUE(SameBits(child.LocalEulerAngles(), math::ToEuler(child.LocalRotation())));
  }
}

// Setting a placement again as it is changes nothing; a value that differs only in a zero's
// sign is another value (it turns atan2 by half a turn) and is taken.
TEST(Transform, SetAgainAsItIsKeepsTheValueAndTakesASignedZero) {
  Scene scene;
  Transform& t = scene.CreateObject("t")->transform();
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalPosition({0, 1, 0});
  const glm::vec3 before = t.Position();
  t.SetLocalPosition({0, 1, 0});
  EXPECT_TRUE(SameBits(t.Position(), before));
  // The constructor takes w first, so the negative zero is x. It compares equal to the zero
  // already there, so a check for "unchanged" made with == would drop it.
  t.SetLocalRotation(glm::quat(1, -0.0f, 0, 0));
  EXPECT_TRUE(std::signbit(t.LocalRotation().x));
  t.SetLocalPosition({-0.0f, 1, 0});
  EXPECT_TRUE(std::signbit(t.Position().x));
  t.SetLocalScale({1, 1, -0.0f});
  EXPECT_TRUE(std::signbit(t.LossyScale().z));
}

}  // namespace
