/*
 * Turns a box's local size and the object's scale into a world shape.
 */
#include "platform/physics/box_collider.h"

namespace engine {

BEEYARD_COMPONENT(BoxCollider);

ColliderShape BoxCollider::WorldShape(glm::vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // Size (2, 1, 4) at scale (1, -3, 1) gives (1, 1.5, 2); abs keeps mirrored objects positive.
  s.halfExtents = 0.5f * size * glm::abs(scale);
  return s;
}

std::string BoxCollider::Validate() const {
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) return "a BoxCollider's size must not be negative";
  return {};
}

}  // namespace engine
