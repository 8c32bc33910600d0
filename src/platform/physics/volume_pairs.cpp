// Bodies against the static trigger volumes, once a step: which pairs overlap. Only a
// yes or no is wanted, so the pairs whose sides both stayed where they were keep their
// last answer, and shapes whose inner parts cross answer yes without Bullet's
// penetration solver; the rest ask Bullet's contact test as ever.
#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace engine {
namespace {
struct Overlaps : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    overlapping = overlapping || cp.getDistance() < 0;
    return 0;
  }
  bool overlapping = false;
};

// Whether the segment from p to q meets the box of half extents h about the origin.
bool SegmentMeetsBox(const btVector3& p, const btVector3& q, const btVector3& h) {
  const btVector3 d = q - p;
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < SIMD_EPSILON) {
      if (std::abs(p[i]) > h[i]) return false;
      continue;
    }
    btScalar a = (-h[i] - p[i]) / d[i], b = (h[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}

// Bullet keeps a capsule as a segment inside a margin of its radius, and a box as a
// smaller box inside a thin margin. When those inner parts cross, the shapes overlap
// deeply: Bullet's answer is yes, found by its costly penetration solver.
bool CapsuleCoreCrossesBox(const btCollisionObject& capsuleObject, const btCollisionObject& boxObject) {
  const auto& capsule = static_cast<const btCapsuleShape&>(*capsuleObject.getCollisionShape());
  const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
  btVector3 half(0, 0, 0);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btTransform toBox = boxObject.getWorldTransform().inverseTimes(capsuleObject.getWorldTransform());
  return SegmentMeetsBox(toBox(-half), toBox(half), box.getHalfExtentsWithoutMargin());
}

bool CoresCross(const btCollisionObject& a, const btCollisionObject& b) {
  const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
  if (ta == CAPSULE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return CapsuleCoreCrossesBox(a, b);
  if (tb == CAPSULE_SHAPE_PROXYTYPE && ta == BOX_SHAPE_PROXYTYPE) return CapsuleCoreCrossesBox(b, a);
  return false;
}

const VolumeHit* LastHit(const VolumeHits& hits, Handle volume) {
  auto it = std::find_if(hits.begin(), hits.end(), [volume](const VolumeHit& h) { return h.volume == volume; });
  return it == hits.end() ? nullptr : &*it;
}
}  // namespace

bool PhysicsWorld::Impl::Overlapping(Proxy& body, btCollisionObject& volume) {
  if (CoresCross(*body.object, volume)) return true;
  Overlaps overlaps;
  volumes.contactPairTest(body.object.get(), &volume, overlaps);
  return overlaps.overlapping;
}

// A body against the volumes: their tree narrows the search to the few near it.
void PhysicsWorld::Impl::CollectVolumePairs(uint32_t bodySlot) {
  Proxy& body = proxies[bodySlot];
  const btBroadphaseProxy* box = body.object->getBroadphaseHandle();
  volumeQuery.found.clear();
  volumeBroadphase.aabbTest(box->m_aabbMin, box->m_aabbMax, volumeQuery);
  // Bullet moves a dynamic body in every step; anything else moves when its object does.
  const bool bodyStayed = body.kind != ProxyKind::Dynamic && body.movedAt < checks;
  hits.clear();
  for (btCollisionObject* volume : volumeQuery.found) {
    auto v = static_cast<uint32_t>(volume->getUserIndex());
    const Handle id{v, proxies[v].generation};
    const VolumeHit* last = bodyStayed && proxies[v].movedAt < checks ? LastHit(body.volumeHits, id) : nullptr;
    const bool overlapping = last ? last->overlapping : Overlapping(body, *volume);
    hits.push_back({id, overlapping});
    if (overlapping) pairs.Add({bodySlot, body.generation}, id, true);
  }
  // Grown by doubling: a body that meets one more volume each check must not allocate each time.
  if (hits.size() > body.volumeHits.capacity()) body.volumeHits.reserve(2 * hits.size());
  body.volumeHits.assign(hits.begin(), hits.end());
}

}  // namespace engine
