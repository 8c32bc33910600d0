#pragma once
// The physics world of one scene, on Bullet: a scene service and the frame's physics
// stage. Each frame it runs fixed steps of kStepSeconds from an accumulator (none, one
// or several). A step pushes the transforms that moved to Bullet, simulates, writes the
// poses of dynamic bodies back, and then reports the step's pairs to both objects:
// trigger enter / stay / exit, and collision stay for touching solid pairs. Only pairs
// with a body on at least one side report; two colliders without a body never meet.
// A collider that is switched off, deactivated or destroyed leaves its pairs without an
// exit, and one switched on again inside another reports a fresh enter. Inside a report
// Time::deltaTime() is the step time.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/loop/frame_loop.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Scene;

class PhysicsWorld : public FrameStage {
 public:
  static constexpr double kStepSeconds = 0.02;

  // Registers as the scene's physics service and takes in the colliders already enabled.
  explicit PhysicsWorld(Scene& scene);
  // Safe before or after the scene is destroyed.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void RunStage() override;  // the frame's steps
  void Step();               // one fixed step
  uint64_t StepCount() const;
  // Times Bullet's memory has gone to the heap since the program started (for a slab of
  // blocks, or one large block); blocks reused from those its colliders and contacts gave
  // back are not counted.
  static size_t BulletHeapAllocations();

  // For the physics components.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // A Rigidbody or CharacterController on `object` was switched on or off.
  void BodyChanged(GameObject& object);
  // Where the character ends up when it tries to move by `delta` (its object's position).
  glm::vec3 MoveCharacter(CharacterController& character, glm::vec3 delta);

  struct Impl;

 private:
  void PushMoved();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
