/*
 * Moves a character by asking the physics world where its capsule ends up, then writing that
 * position to the transform.
 */
#include "platform/physics/character_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

BEEYARD_COMPONENT(CharacterController);

void CharacterController::Move(glm::vec3 delta) {
  Transform& t = transform();
  PhysicsWorld* world = gameObject().scene().Service<PhysicsWorld>();
  // MoveCharacter returns the object's new position, not the capsule's centre, so it can be set
  // directly.
  t.SetPosition(world ? world->MoveCharacter(*this, delta) : t.Position() + delta);
}

// Axis 1 is fixed, so the capsule's length follows y.
ColliderShape CharacterController::WorldShape(glm::vec3 scale) const { return CapsuleShape(radius, height, 1, scale); }

std::string CharacterController::Validate() const {
  if (skinWidth < 0.0f) return "a CharacterController's skinWidth must not be negative";
  return CapsuleProblem("CharacterController", radius, height);
}

}  // namespace engine
