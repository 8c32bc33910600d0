/*
 * Switching the component on or off makes the physics world classify the colliders on its object
 * and below it again.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace engine {

BEEYARD_COMPONENT(Rigidbody);

void Rigidbody::OnEnable() {
  if (auto* world = gameObject().scene().Service<PhysicsWorld>()) world->BodyChanged(gameObject());
}

void Rigidbody::OnDisable() {
  if (auto* world = gameObject().scene().Service<PhysicsWorld>()) world->BodyChanged(gameObject());
}

std::string Rigidbody::Validate() const {
  // Negated so that a NaN mass is refused too.
  if (!(mass > 0.0f)) return "a Rigidbody's mass must be above 0";
  return {};
}

}  // namespace engine
