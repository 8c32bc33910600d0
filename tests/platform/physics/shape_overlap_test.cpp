// The cheap overlap test against Bullet's own contact test, for every pair of the shapes a
// collider makes, turned about and brought near: both must say the same on either side of
// the point where they start to touch, and deep inside and far apart.
#include "platform/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/physics/bullet_shapes.h"

namespace engine {
namespace {

struct Touching : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    touching = touching || cp.getDistance() < 0;
    return 0;
  }
  bool touching = false;
};

ColliderShape Box(glm::vec3 size) { return {ColliderShape::Kind::Box, size * 0.5f}; }
ColliderShape Sphere(float radius) { return {ColliderShape::Kind::Sphere, {}, radius}; }
ColliderShape Capsule(float radius, float height, int axis) {
  return {ColliderShape::Kind::Capsule, {}, radius, height, axis};
}

struct Case {
  const char* name;
  ColliderShape a, b;
  btQuaternion turnA, turnB;
  btVector3 direction;  // along which b comes to a
};

class ShapeOverlapTest : public ::testing::Test {
 protected:
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  // Both answers with b's centre `distance` away from a's along the case's direction.
  std::pair<bool, Overlap> Answers(btCollisionObject& a, btCollisionObject& b, const Case& c, btScalar distance) {
    b.setWorldTransform(btTransform(c.turnB, c.direction.normalized() * distance + btVector3(0.1f, 0.2f, -0.3f)));
    Touching bullet;
    world.contactPairTest(&a, &b, bullet);
    return {bullet.touching, ShapesOverlap(a, b)};
  }
};

TEST_F(ShapeOverlapTest, AgreesWithBulletsContactTestNearTouchingAndAway) {
  const btQuaternion none = btQuaternion::getIdentity();
  const btQuaternion yaw(btVector3(0, 1, 0), 0.6f), tilt(btVector3(1, 0.3f, 0.2f).normalized(), 0.9f);
  const btVector3 side(1, 0, 0), slant(1, 0.7f, 0.4f), up(0, 1, 0.05f), corner(1, 1, 1);
  // The game's shapes: the character's capsule, the tools', cells' and gardens' boxes, the
  // flowers' and the jar's spheres, the honey's capsule.
  const ColliderShape character = Capsule(0.4f, 1.8f, 1), honey = Capsule(0.2f, 0.4f, 2);
  const ColliderShape tool = Box({1.3f, 0.3f, 0.6f}), cell = Box({1.0f, 0.4f, 1.0f}), garden = Box({4.3f, 2, 4.3f});
  const ColliderShape flat = Box({2.2f, 0.02f, 0.6f});  // thinner than Bullet's usual margin
  const ColliderShape flower = Sphere(0.45f), drop = Sphere(0.08f);
  const Case cases[] = {
      {"capsule-box", character, cell, none, yaw, side},
      {"capsule-box slant", character, garden, tilt, none, slant},
      {"capsule-box from above", character, cell, none, tilt, up},
      {"capsule-thin box", character, flat, yaw, tilt, corner},
      {"capsule-sphere", character, flower, none, none, slant},
      {"capsule-sphere at a cap", character, drop, tilt, none, up},
      {"capsule-capsule", character, honey, yaw, tilt, side},
      {"capsule-capsule crossed", honey, honey, none, yaw, corner},
      {"box-box faces", tool, cell, none, none, side},
      {"box-box turned", tool, cell, yaw, tilt, slant},
      {"box-box corners", cell, cell, tilt, yaw, corner},
      {"box-box edge on", tool, garden, tilt, none, up},
      {"box-thin box", flat, cell, yaw, none, corner},
      {"box-sphere", tool, flower, yaw, none, side},
      {"box-sphere at a corner", cell, drop, tilt, none, corner},
      {"box-capsule", tool, honey, tilt, yaw, slant},
      {"sphere-sphere", flower, drop, none, none, slant},
      {"sphere-box", flower, garden, none, tilt, up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<btConvexShape> shapeA = MakeBulletShape(c.a), shapeB = MakeBulletShape(c.b);
    btCollisionObject a, b;
    a.setCollisionShape(shapeA.get());
    b.setCollisionShape(shapeB.get());
    a.setWorldTransform(btTransform(c.turnA, btVector3(0.1f, 0.2f, -0.3f)));
    // Where Bullet's answer turns: touching at 0, apart at 10.
    btScalar in = 0, out = 10;
    ASSERT_TRUE(Answers(a, b, c, in).first);
    ASSERT_FALSE(Answers(a, b, c, out).first);
    for (int i = 0; i < 40; ++i) {
      const btScalar middle = (in + out) / 2;
      (Answers(a, b, c, middle).first ? in : out) = middle;
    }
    // Nearer than a millimetre it may leave the answer to Bullet; whatever it answers is Bullet's.
    for (btScalar offset : {-1.0f, -0.1f, -1e-2f, -1e-3f, -2e-4f, 0.0f, 2e-4f, 1e-3f, 1e-2f, 0.1f, 1.0f}) {
      const btScalar distance = std::max(btScalar(0), in + offset);
      const auto [bullet, ours] = Answers(a, b, c, distance);
      if (std::abs(offset) >= 1e-3f) {
        EXPECT_NE(ours, Overlap::TooNearToTell) << offset << " from where Bullet's answer turns";
      }
      if (ours != Overlap::TooNearToTell) {
        EXPECT_EQ(bullet, ours == Overlap::Yes)
            << "at " << distance << ", " << offset << " from where Bullet's answer turns (" << in << ")";
      }
    }
  }
}

// Line-ups met in autoplay, right at touching, where Bullet's answer is its rounding's: the
// character's capsule by a cell's corner, a flower's sphere resting on a tool's top face.
TEST_F(ShapeOverlapTest, LeavesWhatOnlyBulletCanTellToBullet) {
  struct LinedUp {
    ColliderShape a, b;
    btTransform atA, atB;
  };
  const LinedUp lineUps[] = {
      {Capsule(0.4f, 1.8f, 1), Box({1.0f, 0.4f, 1.0f}),
       btTransform(btQuaternion(0, 0.917236f, 0, -0.398344f), btVector3(-2.60219f, 0.9f, 1.49529f)),
       btTransform(btQuaternion::getIdentity(), btVector3(-3.4f, 0.1f, 2.2f))},
      {Box({2.2f, 0.2f, 0.6f}), Sphere(0.45f),
       btTransform(btQuaternion(0, 0.389661f, 0, 0.920959f), btVector3(3.77113f, 0.1f, 1.5231f)),
       btTransform(btQuaternion::getIdentity(), btVector3(4.6f, 0.65f, 1))},
      {Box({2.2f, 0.2f, 0.8f}), Sphere(0.45f),
       btTransform(btQuaternion(0, 0.172966f, 0, 0.984928f), btVector3(3.72817f, 0.1f, 3.78737f)),
       btTransform(btQuaternion(0.0017877f, 0.455946f, -0.00117581f, 0.890005f),
                   btVector3(4.60354f, 0.649991f, 3.402f))},
  };
  for (const LinedUp& l : lineUps) {
    std::unique_ptr<btConvexShape> shapeA = MakeBulletShape(l.a), shapeB = MakeBulletShape(l.b);
    btCollisionObject a, b;
    a.setCollisionShape(shapeA.get());
    b.setCollisionShape(shapeB.get());
    a.setWorldTransform(l.atA);
    b.setWorldTransform(l.atB);
    Touching bullet;
    world.contactPairTest(&a, &b, bullet);
    const Overlap ours = ShapesOverlap(a, b);
    EXPECT_TRUE(ours == Overlap::TooNearToTell || (ours == Overlap::Yes) == bullet.touching);
  }
}

}  // namespace
}  // namespace engine
