// CharacterController movement: push the capsule out of anything solid it stands in, then
// sweep it along the move and slide along whatever it meets.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_shapes.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/world_impl.h"

namespace engine {
namespace {
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kMinMove = 1e-6f;
// Hits whose normal does not face the move (the ground under a walking character, a wall
// slid along) do not stop it.
constexpr float kFacingMove = -1e-3f;

// What stops a character: solid colliders that are not dynamic bodies, outside its own body.
bool Blocks(const btCollisionObject& o, int ownBody) {
  return o.hasContactResponse() && o.isStaticOrKinematicObject() && o.getUserIndex2() != ownBody;
}

// A wall within a hair of upright counts as upright, so sliding along it never drifts the
// character up or down by the sweep's rounding.
btVector3 Upright(btVector3 normal) {
  constexpr btScalar kLevel = 1e-3f;
  if (std::abs(normal.y()) >= kLevel) return normal;
  normal.setY(0);
  return normal.normalized();
}

struct SlideSweep : btCollisionWorld::ClosestConvexResultCallback {
  SlideSweep(const btVector3& from, const btVector3& to, int body)
      : ClosestConvexResultCallback(from, to), ownBody(body), direction((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(*static_cast<const btCollisionObject*>(proxy->m_clientObject), ownBody);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace
                           ? hit.m_hitNormalLocal
                           : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    if (normal.dot(direction) > kFacingMove) return btScalar(1.0);
    return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
  }

  int ownBody;
  btVector3 direction;
};

// The deepest overlap of the capsule with a blocking collider: the push that ends it.
struct DeepestOverlap : btCollisionWorld::ContactResultCallback {
  DeepestOverlap(const btCollisionObject& self, int body) : own(&self), ownBody(body) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(*static_cast<const btCollisionObject*>(proxy->m_clientObject), ownBody);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    btScalar depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object to the first.
    push = cp.m_normalWorldOnB * (a->getCollisionObject() == own ? depth : -depth);
    return 0;
  }

  const btCollisionObject* own;
  int ownBody;
  btScalar deepest = 0;
  btVector3 push{0, 0, 0};
};

}  // namespace

glm::vec3 PhysicsWorld::MoveCharacter(CharacterController& character, glm::vec3 delta) {
  PushMoved();  // sweep against where things stand now, not where the last step left them
  Impl& w = *impl_;
  Transform& t = character.transform();
  Proxy* p = w.Find(character);
  if (!p) return t.Position() + delta;
  btCollisionObject& capsule = *p->object;
  const auto* shape = p->bulletShape.get();
  const int body = static_cast<int>(p->body);
  btTransform pose = ColliderPose(character);
  const btVector3 offset = pose.getOrigin() - ToBullet(t.Position());

  for (int i = 0; i < kRecoverIterations; ++i) {
    capsule.setWorldTransform(pose);
    DeepestOverlap overlap(capsule, body);
    w.world.contactTest(&capsule, overlap);
    if (overlap.deepest <= 0) break;
    pose.setOrigin(pose.getOrigin() + overlap.push);
  }

  btVector3 remaining = ToBullet(delta);
  const btVector3 wanted = remaining;
  const btScalar skin = character.skinWidth;
  for (int i = 0; i < kSlideIterations && remaining.length() > kMinMove; ++i) {
    // The sweep reaches a skin further than the move, so the character also stops short
    // of what it would only just touch.
    const btScalar length = remaining.length();
    const btVector3 direction = remaining / length;
    btTransform to = pose;
    to.setOrigin(pose.getOrigin() + direction * (length + skin));
    SlideSweep sweep(pose.getOrigin(), to.getOrigin(), body);
    w.world.convexSweepTest(shape, pose, to, sweep);
    if (!sweep.hasHit()) {
      pose.setOrigin(pose.getOrigin() + remaining);
      break;
    }
    btScalar travel = std::clamp(sweep.m_closestHitFraction * (length + skin) - skin, btScalar(0), length);
    pose.setOrigin(pose.getOrigin() + direction * travel);
    remaining -= direction * travel;
    btVector3 normal = Upright(sweep.m_hitNormalWorld);
    remaining -= normal * remaining.dot(normal);  // slide along the obstacle
    if (remaining.dot(wanted) <= 0) break;        // never bounce back against the move
  }
  capsule.setWorldTransform(pose);
  return FromBullet(pose.getOrigin() - offset);
}

}  // namespace engine
