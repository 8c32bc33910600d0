#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace engine {

// The world is looked up every time: it may be gone before the scene, or come after it.
void Collider::OnEnable() {
  if (auto* world = gameObject().scene().Service<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
  if (auto* world = gameObject().scene().Service<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
