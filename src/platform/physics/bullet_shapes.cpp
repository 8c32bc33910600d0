#include "platform/physics/bullet_shapes.h"

#include <algorithm>

namespace engine {
namespace {
// Bullet's usual collision margin; thinner boxes take their own thickness instead, as a
// margin larger than the box would turn it inside out.
constexpr float kBoxMargin = 0.04f;

btBoxShape Box(glm::vec3 h) {
  btBoxShape box(ToBullet(h));
  box.setMargin(std::min({kBoxMargin, h.x, h.y, h.z}));
  return box;
}

// Bullet measures a capsule between the centres of its caps.
float Between(const ColliderShape& s) { return std::max(0.0f, s.height - 2.0f * s.radius); }

// Calls `use` with the Bullet shape for `s`, made on the stack.
template <class Use>
auto WithShape(const ColliderShape& s, Use&& use) {
  switch (s.kind) {
    case ColliderShape::Kind::Sphere: return use(btSphereShape(s.radius));
    case ColliderShape::Kind::Capsule:
      if (s.axis == 0) return use(btCapsuleShapeX(s.radius, Between(s)));
      if (s.axis == 2) return use(btCapsuleShapeZ(s.radius, Between(s)));
      return use(btCapsuleShape(s.radius, Between(s)));
    case ColliderShape::Kind::Box: break;
  }
  return use(Box(s.halfExtents));
}
}  // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& shape) {
  return WithShape(shape, [](auto&& made) -> std::unique_ptr<btConvexShape> {
    return std::make_unique<std::decay_t<decltype(made)>>(made);
  });
}

bool ResizeBulletShape(btConvexShape& bullet, const ColliderShape& from, const ColliderShape& to) {
  if (from.kind != to.kind || from.axis != to.axis) return false;
  return WithShape(to, [&bullet](auto&& made) {
    static_cast<std::decay_t<decltype(made)>&>(bullet) = made;
    return true;
  });
}

}  // namespace engine
