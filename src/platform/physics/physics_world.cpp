#include "platform/physics/physics_world.h"

#include "platform/core/asset_store.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/world_impl.h"

namespace engine {
namespace {
constexpr float kGravity = -9.81f;
// Bullet keeps resting bodies a hair apart from what holds them up: that still touches.
constexpr float kTouchingDistance = 0.005f;
// Room for the colliders of a grown farm, so that the world's lists reach their size at
// start-up rather than in play.
constexpr size_t kUsualColliders = 1024;
constexpr size_t kUsualBodies = 64;

// Owned by the scene's asset store: once it has expired, the scene is gone.
struct SceneToken {};
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
    return false;
  }
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return a->getUserIndex2() != b->getUserIndex2();
}

void MeasureMovedPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const PhysicsWorld::Impl& w = static_cast<PairDispatcher&>(dispatcher).world;
  const bool still = pair.m_algorithm &&
                     w.StillForPairs(*static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
                     w.StillForPairs(*static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (!still) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld::Impl& owner)
    : btCollisionDispatcher(configuration), world(owner) {
  setNearCallback(MeasureMovedPairs);
}

// Bullet moves a dynamic body while it is awake, and nothing else; code moves anything.
bool PhysicsWorld::Impl::StillForPairs(const btCollisionObject& o) const {
  const Proxy& p = proxies[static_cast<uint32_t>(o.getUserIndex())];
  return p.movedAt < checks && (p.kind != ProxyKind::Dynamic || p.asleep);
}

// ---- the world's life ------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& owner) : scene(owner) {
  world.setGravity(btVector3(0.0f, kGravity, 0.0f));
  // Only what moves gets its bounding box refreshed; Sync does it for moved static colliders.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  proxies.reserve(kUsualColliders);
  freeSlots.reserve(kUsualColliders);
  bodySlots.reserve(kUsualBodies);
  added.reserve(kUsualColliders);
  volumeQuery.found.reserve(kUsualVolumesMet);
  hits.reserve(kUsualVolumesMet);
}

PhysicsWorld::Impl::~Impl() {
  for (Proxy& p : proxies) {
    if (p.object) WorldOf(p).removeCollisionObject(p.object.get());
  }
}

// Bullet allocates nothing before the first world, so its memory pool goes in first.
PhysicsWorld::PhysicsWorld(Scene& scene) : impl_((UseBulletMemoryPool(), std::make_unique<Impl>(scene))) {
  auto token = std::make_shared<SceneToken>();
  scene.Assets().Add<SceneToken>("physics world", token);
  impl_->sceneAlive = token;
  scene.SetService<PhysicsWorld>(this);
  for (Collider* c : scene.FindObjectsOfType<Collider>()) {
    if (c->IsActiveAndEnabled()) Add(*c);
  }
}

size_t PhysicsWorld::BulletHeapAllocations() { return engine::BulletHeapAllocations(); }

PhysicsWorld::~PhysicsWorld() {
  Scene& scene = impl_->scene;
  if (!impl_->sceneAlive.expired() && scene.Service<PhysicsWorld>() == this) scene.SetService<PhysicsWorld>(nullptr);
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::RunStage() {
  constexpr double kTolerance = 1e-6;  // sums of float frame times drift in the last digits
  impl_->accumulator += Time::deltaTime();
  while (impl_->accumulator + kTolerance >= kStepSeconds) {
    impl_->accumulator -= kStepSeconds;
    Step();
  }
}

void PhysicsWorld::Step() {
  Impl& w = *impl_;
  PushMoved();
  w.world.stepSimulation(static_cast<btScalar>(kStepSeconds), 0);
  w.WriteBackDynamics();
  w.CollectPairs();
  const std::vector<ContactReport>& reports = w.pairs.Finish([&w](Handle id) { return w.StillThere(id) != nullptr; });
  float frameTime = Time::deltaTime();
  Time::SetDeltaTime(static_cast<float>(kStepSeconds));
  w.Dispatch(reports);
  Time::SetDeltaTime(frameTime);
  ++w.steps;
}

void PhysicsWorld::Impl::WriteBackDynamics() {
  followers.clear();
  sleepers = 0;
  for (uint32_t slot : bodySlots) {
    Proxy& p = proxies[slot];
    if (p.kind != ProxyKind::Dynamic) continue;
    // Asleep since before the step: Bullet left it where it was.
    const bool asleep = !p.object->isActive(), stayed = asleep && p.asleep;
    p.asleep = asleep;
    sleepers += asleep;
    if (stayed) continue;
    p.movedAt = checks;
    Collider& c = *p.collider;
    const btTransform& pose = p.object->getWorldTransform();
    glm::quat rotation = FromBullet(pose.getRotation());
    Transform& t = c.transform();
    glm::vec3 position = FromBullet(pose.getOrigin()) - rotation * (t.LossyScale() * c.center);
    GameObject& o = c.gameObject();
    o.SetTracksMoves(false);  // Bullet put it there: pushing it back would fight the simulation
    t.SetPositionAndRotation(position, rotation);
    t.Position();  // leaves it clean, so that the next move by code is noted again
    o.SetTracksMoves(true);
    for (Component* comp : o.Components()) {
      auto* other = ComponentAs<Collider>(comp);
      if (other && other != &c && Find(*other)) followers.push_back(other->proxy_);
    }
  }
  // Further colliders of those bodies follow at once (a sync may rebuild, so not inside the loop).
  for (Handle h : followers) {
    if (proxies[h.index].generation != h.generation) continue;
    Sync(h.index);
    proxies[h.index].movedAt = checks + 1;  // after this step's pairs were measured: counts for the next
  }
}

void PhysicsWorld::Impl::CollectPairs() {
  pairs.BeginStep();
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto a = static_cast<uint32_t>(m->getBody0()->getUserIndex());
    auto b = static_cast<uint32_t>(m->getBody1()->getUserIndex());
    bool trigger = proxies[a].trigger || proxies[b].trigger;
    float limit = trigger ? 0.0f : kTouchingDistance;
    bool touching = false;
    for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() < limit;
    if (touching) pairs.Add({a, proxies[a].generation}, {b, proxies[b].generation}, trigger);
  }
  for (uint32_t slot : bodySlots) CollectVolumePairs(slot);
  ++checks;
}

}  // namespace engine
