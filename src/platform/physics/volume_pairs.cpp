// Bodies against the static trigger volumes, once a step: which pairs overlap. Only a
// yes or no is wanted, so the pairs whose sides both stayed where they were keep their
// last answer, and the rest are measured shape against shape, as Bullet's contact test
// would answer them; a pair too near touching to tell asks Bullet's test itself.
#include <algorithm>

#include "platform/physics/shape_overlap.h"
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

const VolumeHit* LastHit(const VolumeHits& hits, Handle volume) {
  auto it = std::find_if(hits.begin(), hits.end(), [volume](const VolumeHit& h) { return h.volume == volume; });
  return it == hits.end() ? nullptr : &*it;
}
}  // namespace

bool PhysicsWorld::Impl::Overlapping(Proxy& body, btCollisionObject& volume) {
  const Overlap measured = ShapesOverlap(*body.object, volume);
  if (measured != Overlap::TooNearToTell) return measured == Overlap::Yes;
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
  // Bullet moves a dynamic body in every step it is awake; anything moves when its object does.
  const bool bodyStayed = body.movedAt < checks;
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
