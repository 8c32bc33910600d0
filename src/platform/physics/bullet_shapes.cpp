#include "platform/physics/bullet_shapes.h"

#include <algorithm>

namespace engine {
namespace {
// Bullet's usual collision margin; thinner boxes take their own thickness instead, as a
// margin larger than the box would turn it inside out.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btConvexShape> Capsule(float radius, float height, int axis) {
  float between = std::max(0.0f, height - 2.0f * radius);  // Bullet measures between the cap centres
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
  return std::make_unique<btCapsuleShape>(radius, between);
}
}  // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Kind::Capsule: return Capsule(shape.radius, shape.height, shape.axis);
    case ColliderShape::Kind::Box: break;
  }
  glm::vec3 h = shape.halfExtents;
  auto box = std::make_unique<btBoxShape>(ToBullet(h));
  box->setMargin(std::min({kBoxMargin, h.x, h.y, h.z}));
  return box;
}

}  // namespace engine
