#pragma once
#include "platform/private_header.h"
// Inside the physics world: Bullet's objects and the table of colliders taking part.
// Private to src/platform/physics.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/block_pool.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_pairs.h"
#include "platform/physics/physics_world.h"

namespace engine {

// Collision filter groups of the simulated world. Colliders without a body collide only
// with bodies, so two of them never even become a broadphase pair.
inline constexpr int kBodyGroup = 1 << 0;
inline constexpr int kStaticGroup = 1 << 1;

enum class ProxyKind : uint8_t {
  Static,    // no body, solid: stays where its object puts it, holds dynamic bodies up
  Volume,    // no body, a trigger: kept out of the simulation; bodies look for it each step
  Dynamic,   // the shape of a dynamic Rigidbody: Bullet moves it
  Follower,  // part of a kinematic body or character, or a further collider of a dynamic one
};

// What a body's last test against a volume found.
struct VolumeHit {
  Handle volume;  // the volume's entry
  bool overlapping;
};

// Pooled: bodies come and go in play, and each keeps its own list.
using VolumeHits = std::vector<VolumeHit, PooledAllocator<VolumeHit>>;

// One collider taking part in the world.
struct Proxy {
  uint32_t generation = 0;  // 0: a free slot
  Collider* collider = nullptr;
  ProxyKind kind = ProxyKind::Static;
  bool trigger = false;
  uint32_t body = 0;  // object slot of the body it belongs to, 0 for none; Bullet's user index 2
  ColliderShape shape;
  std::unique_ptr<btConvexShape> bulletShape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies; user index = slot
  uint64_t movedAt = 0;                       // the world's pair checks done when it last moved
  bool asleep = false;                        // a dynamic body's: Bullet let it sleep by the last step's end
  VolumeHits volumeHits;                      // a body's: the volumes its last check met
};

// Room for the volumes a body usually meets in one check.
inline constexpr size_t kUsualVolumesMet = 16;

// Bullet's own pools hold 4,096 contact manifolds and as many pair algorithms, 3.6 MiB
// written through when the world is made; ten minutes of the farm never need more than
// two dozen. Past the pool Bullet takes blocks from its allocator, which recycles them.
inline btDefaultCollisionConstructionInfo ContactPools() {
  constexpr int kContactPool = 256;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
  return info;
}

inline bool IsBody(ProxyKind k) { return k == ProxyKind::Dynamic || k == ProxyKind::Follower; }

struct Classification {
  ProxyKind kind = ProxyKind::Static;
  uint32_t body = 0;
  friend bool operator==(const Classification&, const Classification&) = default;
};

// Parts of one body never pair; the groups above do the rest.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's solver sets itself up even for a group without a body, which is every step
// where nothing dynamic is awake: such a step does no solver work at all.
struct BodySolver : btSequentialImpulseConstraintSolver {
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
    if (numBodies == 0) return 0;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
  }
};

// Bullet's dispatcher, which measures every pair of the simulated world each step: a pair
// where neither side moved since it was last measured keeps its contacts as they were.
struct PairDispatcher : btCollisionDispatcher {
  PairDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld::Impl& owner);
  const PhysicsWorld::Impl& world;
};

// Wakes the sleeping dynamic bodies whose bounding boxes meet a box.
struct SleeperWaker : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!o->isStaticOrKinematicObject() && !o->isActive()) o->activate();
    return true;
  }
};

// Gathers the volumes whose bounding boxes meet a body's.
struct VolumeQuery : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  PooledVector<btCollisionObject*> found;
};

struct PhysicsWorld::Impl {
  explicit Impl(Scene& owner);
  ~Impl();

  // The table.
  Proxy* Find(const Collider& c);
  Collider* StillThere(Handle id) const;  // null once switched off, deactivated or being destroyed
  Classification Classify(const Collider& c) const;
  void Build(uint32_t slot);  // (re)creates the Bullet object from the collider's state
  void Sync(uint32_t slot);   // after its object moved
  void Unlink(Proxy& p);
  void RefreshTree(Transform& root);
  void WakeBodiesNear(const Proxy& solid);
  bool StillForPairs(const btCollisionObject& o) const;  // in this step, since the last

  // The step.
  btCollisionWorld& WorldOf(const Proxy& p) { return p.kind == ProxyKind::Volume ? volumes : world; }
  void WriteBackDynamics();
  void CollectPairs();
  void CollectVolumePairs(uint32_t bodySlot);
  bool Overlapping(Proxy& body, btCollisionObject& volume);
  void Dispatch(const std::vector<ContactReport>& reports);
  void DeliverTo(Handle self, Handle other, ContactEvent event);

  Scene& scene;
  std::weak_ptr<void> sceneAlive;
  btDefaultCollisionConfiguration configuration{ContactPools()};
  PairDispatcher dispatcher{&configuration, *this};
  btDbvtBroadphase broadphase;
  BodySolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Static trigger volumes stay out of the simulated world, whose every step visits every
  // object it holds: thousands of ground cells and flowers would cost each step.
  btDbvtBroadphase volumeBroadphase;
  btCollisionWorld volumes{&dispatcher, &volumeBroadphase, &configuration};
  VolumeQuery volumeQuery;
  VolumeHits hits;  // the body being checked: this check's
  PairFilter filter;
  std::vector<Proxy> proxies = std::vector<Proxy>(1);  // slot 0 stays empty
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> bodySlots;
  std::vector<Handle> added;      // since the last push: code may still be setting their fields
  std::vector<Handle> followers;  // further colliders on dynamic bodies, synced after write-back
  ContactPairs pairs;
  double accumulator = 0.0;
  uint64_t steps = 0;
  uint64_t checks = 0;  // pair checks done (one per step, after the simulation)
  size_t sleepers = 0;  // dynamic bodies asleep at the last step's end
};

// Where Bullet keeps a collider: its object's pose moved by the collider's centre.
btTransform ColliderPose(const Collider& c);

}  // namespace engine
