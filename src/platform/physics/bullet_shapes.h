#pragma once
#include "platform/private_header.h"
// Bullet shapes from collider shapes, and conversions between GLM and Bullet values.
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/collider.h"

namespace engine {

// Always convex, so a character's shape can be swept.
std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& shape);
// Gives `bullet`, made from `from`, the size of `to` in place, exactly as a shape made anew
// from `to` would be; false (nothing changed) when `to` takes another kind of shape.
bool ResizeBulletShape(btConvexShape& bullet, const ColliderShape& from, const ColliderShape& to);

inline btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
