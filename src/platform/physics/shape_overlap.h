#pragma once
#include "platform/private_header.h"
// Whether two colliders' Bullet objects overlap, answered as Bullet's contact test answers
// it but without its general solvers: a sphere is a point inside a margin of its radius, a
// capsule a segment inside one of its radius, a box a smaller box inside a thin margin, and
// two shapes overlap when their inner parts come nearer than their two margins. Right at
// touching, only Bullet can say what Bullet says.
#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine {

// Shapes that touch to within this (m) are left to Bullet: its answer there depends on how
// its solvers round, which nothing else reproduces, and objects the game lines up exactly
// (a flower's sphere resting on a tool's face) meet there.
inline constexpr btScalar kTooNearToTell = 1e-4f;

enum class Overlap : uint8_t { No, Yes, TooNearToTell };

// For boxes, spheres and capsules (every shape a collider makes).
Overlap ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
