#pragma once
// A SceneFixture whose frames run the physics world in their physics step, for tests that
// go through the real loop and Bullet. The world goes before the scene, as in a session.
#include "platform/physics/physics_world.h"
#include "support/scene_fixture.h"

namespace testing_support {

class PhysicsFixture : public SceneFixture {
 public:
  PhysicsFixture() { stages().physics = &world_; }
  engine::PhysicsWorld& world() { return world_; }

 private:
  engine::PhysicsWorld world_{scene()};
};

}  // namespace testing_support
