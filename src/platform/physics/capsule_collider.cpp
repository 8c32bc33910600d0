/*
 * Builds and checks capsule shapes through two free functions that take plain values, so other
 * capsule-like colliders can share them.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

namespace engine {

BEEYARD_COMPONENT(CapsuleCollider);

ColliderShape CapsuleShape(float radius, float height, int axis, glm::vec3 scale) {
  glm::vec3 s = glm::abs(scale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = axis = std::clamp(axis, 0, 2);  // code may set any direction; data is checked on load
  // The indices wrap round to the two axes across the capsule: axis 1 reads scales 2 and 0.
  shape.radius = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height 3, which is just the two
  // caps.
  shape.height = std::max(height * s[axis], 2.0f * shape.radius);
  return shape;
}

std::string CapsuleProblem(const char* type, float radius, float height) {
  if (radius < 0.0f || height < 0.0f) return std::string("a ") + type + "'s radius and height must not be negative";
  return {};
}

ColliderShape CapsuleCollider::WorldShape(glm::vec3 scale) const {
  return CapsuleShape(radius, height, direction, scale);
}

std::string CapsuleCollider::Validate() const {
  if (direction < 0 || direction > 2) return "a CapsuleCollider's direction must be 0 (x), 1 (y) or 2 (z)";
  return CapsuleProblem("CapsuleCollider", radius, height);
}

}  // namespace engine
