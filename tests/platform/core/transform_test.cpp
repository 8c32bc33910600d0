/*
 * Builds small object trees in a bare scene and checks how local and world placement follow from
 * each other through the parents. Changes are made to one object and read back from another, so a
 * stale cached value would show. Reparenting is covered too: what it keeps, what it refuses and
 * how it affects the active state.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"

namespace {
using namespace engine;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST(Transform, WorldPlacementComposesParentsRotationScaleAndPosition) {
  Scene scene;
  GameObject* parent = scene.CreateObject("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(math::Euler({0, 90, 0}));
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = scene.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned onto +x as (2, 0, 0), then moved by 10.
  EXPECT_TRUE(Near(child->transform().Position(), {12, 0, 0}));
  child->transform().SetPosition({10, 4, 0});
  // The world offset (0, 4, 0) lies on the turning axis, so only the scale of 2 is undone.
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
  // A quaternion and its negative are the same rotation, hence the absolute value.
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
  // Accepting this would close a loop of parents; the call leaves both links unchanged.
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
  // The object's own flag is separate from its ancestors' state, so leaving the inactive root is
  // enough to make it active.
  EXPECT_TRUE(kid->ActiveSelf());
  kid->transform().SetParent(nullptr);
  EXPECT_TRUE(kid->ActiveInHierarchy());
}

}  // namespace
