#pragma once
#include "platform/private_header.h"
// Whether two colliders' Bullet objects overlap, answered as Bullet's contact test answers
// it but without its general solvers: a sphere is a point inside a margin of its radius, a
// capsule a segment inside one of its radius, a box a smaller box inside a thin margin, and
// two shapes overlap when their inner parts come nearer than their two margins.
#include <btBulletCollisionCommon.h>

namespace engine {

// For boxes, spheres and capsules (every shape a collider makes).
bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
