// The world's table of colliders: joining, leaving, what each one is (a body's part, a
// solid or a volume) and its Bullet object, kept up with its object's moves.
#include "platform/core/scene.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace engine {
namespace {
// Shared by every world, so an entry of a world that is gone never matches a new one.
uint32_t gNextColliderGeneration = 1;
// A dynamic body slower than these (m/s, rad/s) for two seconds is at rest: it sleeps.
constexpr float kRestingSpeed = 0.02f;
constexpr float kRestingTurn = 0.02f;

const Collider* FirstSolidCollider(const GameObject& o) {
  for (Component* comp : o.Components()) {
    auto* c = ComponentAs<Collider>(comp);
    if (c && c->IsActiveAndEnabled() && !c->isTrigger && !ComponentAs<CharacterController>(c)) return c;
  }
  return nullptr;
}

// A collider that is a body, or sits on a body's object, changes how the body's other
// colliders are classified when it joins or leaves.
bool OnBodyObject(const Collider& c) {
  return ComponentAs<CharacterController>(&c) || c.gameObject().GetComponent<Rigidbody>();
}

void Tag(btCollisionObject& o, uint32_t slot, uint32_t body) {
  o.setUserIndex(static_cast<int>(slot));
  o.setUserIndex2(static_cast<int>(body));
}
}  // namespace

btTransform ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  glm::quat rotation = t.Rotation();
  glm::vec3 position = t.Position() + rotation * (t.LossyScale() * c.center);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// ---- colliders and bodies ----------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  Impl& w = *impl_;
  if (w.Find(collider)) return;
  uint32_t slot;
  if (w.freeSlots.empty()) {
    slot = static_cast<uint32_t>(w.proxies.size());
    w.proxies.emplace_back();
  } else {
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  }
  Proxy& p = w.proxies[slot];
  p.generation = gNextColliderGeneration++;
  p.collider = &collider;
  collider.proxy_ = {slot, p.generation};
  collider.gameObject().SetTracksMoves(true);
  w.Build(slot);
  w.added.push_back(collider.proxy_);
  if (OnBodyObject(collider)) BodyChanged(collider.gameObject());
}

void PhysicsWorld::Remove(Collider& collider) {
  Impl& w = *impl_;
  Proxy* p = w.Find(collider);
  if (!p) return;
  w.Unlink(*p);
  p->generation = 0;
  p->collider = nullptr;
  w.freeSlots.push_back(collider.proxy_.index);
  collider.proxy_ = {};
  if (OnBodyObject(collider)) BodyChanged(collider.gameObject());
}

void PhysicsWorld::BodyChanged(GameObject& object) { impl_->RefreshTree(object.transform()); }

void PhysicsWorld::PushMoved() {
  Impl& w = *impl_;
  // A collider added by code joins at once, before the code sets its size or trigger flag.
  for (Handle h : w.added) {
    if (h.index < w.proxies.size() && w.proxies[h.index].generation == h.generation) w.Sync(h.index);
  }
  w.added.clear();
  w.scene.ConsumeMoved([&w](GameObject& o) {
    for (Component* comp : o.Components()) {
      auto* c = ComponentAs<Collider>(comp);
      if (c && w.Find(*c)) w.Sync(c->proxy_.index);
    }
  });
}

Proxy* PhysicsWorld::Impl::Find(const Collider& c) {
  Handle h = c.proxy_;
  if (h.index == 0 || h.index >= proxies.size()) return nullptr;
  Proxy& p = proxies[h.index];
  return p.generation == h.generation && p.collider == &c ? &p : nullptr;
}

Collider* PhysicsWorld::Impl::StillThere(Handle id) const {
  if (id.index >= proxies.size()) return nullptr;
  const Proxy& p = proxies[id.index];
  if (p.generation != id.generation || !p.collider) return nullptr;
  Collider* c = p.collider;
  return c->IsActiveAndEnabled() && !c->gameObject().IsBeingDestroyed() ? c : nullptr;
}

// The body a collider belongs to: the nearest Rigidbody or CharacterController switched on
// on its object or above it.
Classification PhysicsWorld::Impl::Classify(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->Parent()) {
    const GameObject& o = t->gameObject();
    for (Component* comp : o.Components()) {
      if (!comp->IsActiveAndEnabled()) continue;
      if (auto* rb = ComponentAs<Rigidbody>(comp)) {
        bool shapesIt = !rb->isKinematic && &o == &c.gameObject() && FirstSolidCollider(o) == &c;
        return {shapesIt ? ProxyKind::Dynamic : ProxyKind::Follower, o.handle().index};
      }
      if (ComponentAs<CharacterController>(comp)) return {ProxyKind::Follower, o.handle().index};
    }
  }
  return {};
}

void PhysicsWorld::Impl::Unlink(Proxy& p) {
  if (p.object) WakeBodiesNear(p);  // what it held up falls
  if (p.object) WorldOf(p).removeCollisionObject(p.object.get());
  if (p.object && IsBody(p.kind)) std::erase(bodySlots, static_cast<uint32_t>(&p - proxies.data()));
  p.object.reset();
  p.bulletShape.reset();
}

void PhysicsWorld::Impl::Build(uint32_t slot) {
  Proxy& p = proxies[slot];
  Unlink(p);
  const Collider& c = *p.collider;
  Classification cls = Classify(c);
  p.kind = cls.kind;
  p.body = cls.body;
  p.trigger = c.isTrigger;
  if (p.kind == ProxyKind::Static && p.trigger) p.kind = ProxyKind::Volume;
  p.shape = c.WorldShape(c.transform().LossyScale());
  p.bulletShape = MakeBulletShape(p.shape);
  p.movedAt = checks;
  p.volumeHits.clear();
  int triggerFlag = p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (!IsBody(p.kind)) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p.bulletShape.get());
    o->setWorldTransform(ColliderPose(c));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | triggerFlag);
    o->setActivationState(ISLAND_SLEEPING);  // never simulated
    Tag(*o, slot, 0);
    WorldOf(p).addCollisionObject(o.get(), kStaticGroup, kBodyGroup);
    p.object = std::move(o);
    WakeBodiesNear(p);  // what it lands on is pushed out
    return;
  }
  const Rigidbody* rb = p.kind == ProxyKind::Dynamic ? c.gameObject().GetComponent<Rigidbody>() : nullptr;
  btScalar mass = rb ? rb->mass : 0.0f;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (rb) p.bulletShape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.bulletShape.get(), inertia);
  info.m_startWorldTransform = ColliderPose(c);
  auto body = std::make_unique<btRigidBody>(info);
  int flags = body->getCollisionFlags() | triggerFlag;
  if (!rb) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  // A dynamic body at rest sleeps: Bullet neither moves nor solves it until something
  // touches it. Kinematic parts never sleep, so their pairs keep reporting.
  if (rb) {
    body->setSleepingThresholds(kRestingSpeed, kRestingTurn);
  } else {
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  bool gravity = rb && rb->useGravity;
  if (!gravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  Tag(*body, slot, cls.body);
  world.addRigidBody(body.get(), kBodyGroup, kBodyGroup | kStaticGroup);
  if (rb && !gravity) body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
  bodySlots.push_back(slot);
  p.object = std::move(body);
}

void PhysicsWorld::Impl::Sync(uint32_t slot) {
  Proxy& p = proxies[slot];
  const Collider& c = *p.collider;
  Classification now{p.kind == ProxyKind::Volume ? ProxyKind::Static : p.kind, p.body};
  if (Classify(c) != now || p.trigger != c.isTrigger) return Build(slot);
  const ColliderShape shape = c.WorldShape(c.transform().LossyScale());
  if (shape != p.shape) {
    // A volume growing or shrinking keeps its Bullet object: only the shape's size changes.
    if (p.kind != ProxyKind::Volume || !ResizeBulletShape(*p.bulletShape, p.shape, shape)) return Build(slot);
    p.shape = shape;
  }
  p.movedAt = checks;
  btTransform pose = ColliderPose(c);
  // Kinematic solids wake what they touch themselves; a solid without a body or a dynamic
  // body moved by code wakes what it leaves and what it comes to.
  const bool wakes = !p.trigger && (p.kind == ProxyKind::Static || p.kind == ProxyKind::Dynamic);
  if (wakes) WakeBodiesNear(p);
  p.object->setWorldTransform(pose);
  // A dynamic body put somewhere by code jumps there; a kinematic one moves there over the
  // next step, so Bullet gives it the velocity to push dynamic bodies aside.
  if (p.kind == ProxyKind::Dynamic) {
    auto& body = static_cast<btRigidBody&>(*p.object);
    body.setInterpolationWorldTransform(pose);
    body.activate();
  }
  WorldOf(p).updateSingleAabb(p.object.get());
  if (wakes) WakeBodiesNear(p);
}

void PhysicsWorld::Impl::WakeBodiesNear(const Proxy& solid) {
  const btBroadphaseProxy* box = solid.object->getBroadphaseHandle();
  if (sleepers == 0 || solid.trigger || !box) return;
  SleeperWaker waker;
  broadphase.aabbTest(box->m_aabbMin, box->m_aabbMax, waker);
}

void PhysicsWorld::Impl::RefreshTree(Transform& root) {
  for (Component* comp : root.gameObject().Components()) {
    auto* c = ComponentAs<Collider>(comp);
    if (c && Find(*c)) Sync(c->proxy_.index);
  }
  for (Transform* child : root.Children()) RefreshTree(*child);
}

}  // namespace engine
