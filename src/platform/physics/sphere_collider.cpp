/*
 * Gives the physics world a sphere sized by the object's scale, and refuses a negative radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

namespace engine {

BEEYARD_COMPONENT(SphereCollider);

ColliderShape SphereCollider::WorldShape(glm::vec3 scale) const {
  // Mirrored axes count by size: scale (-3, 1, 2) with radius 0.5 gives 1.5.
  glm::vec3 s = glm::abs(scale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius * std::max({s.x, s.y, s.z});  // a sphere stays round: the largest axis wins
  return shape;
}

std::string SphereCollider::Validate() const {
  if (radius < 0.0f) return "a SphereCollider's radius must not be negative";
  return {};
}

}  // namespace engine
