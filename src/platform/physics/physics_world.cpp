#include "platform/physics/physics_world.h"

#include <iterator>

#include "platform/core/asset_store.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace engine {
namespace {
// Shared by every world, so an entry of a world that is gone never matches a new one.
uint32_t gNextGeneration = 1;

constexpr float kGravity = -9.81f;
// Bullet keeps resting bodies a hair apart from what holds them up: that still touches.
constexpr float kTouchingDistance = 0.005f;

// Owned by the scene's asset store: once it has expired, the scene is gone.
struct SceneToken {};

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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
    return false;
  }
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return a->getUserIndex2() != b->getUserIndex2();
}

btTransform ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  glm::quat rotation = t.Rotation();
  glm::vec3 position = t.Position() + rotation * (t.LossyScale() * c.center);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// ---- the world's life ------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& owner) : scene(owner) {
  world.setGravity(btVector3(0.0f, kGravity, 0.0f));
  // Only what moves gets its bounding box refreshed; Sync does it for moved static colliders.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  for (Proxy& p : proxies) {
    if (p.object) WorldOf(p).removeCollisionObject(p.object.get());
  }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
  auto token = std::make_shared<SceneToken>();
  scene.Assets().Add<SceneToken>("physics world", token);
  impl_->sceneAlive = token;
  scene.SetService<PhysicsWorld>(this);
  for (Collider* c : scene.FindObjectsOfType<Collider>()) {
    if (c->IsActiveAndEnabled()) Add(*c);
  }
}

PhysicsWorld::~PhysicsWorld() {
  Scene& scene = impl_->scene;
  if (!impl_->sceneAlive.expired() && scene.Service<PhysicsWorld>() == this) scene.SetService<PhysicsWorld>(nullptr);
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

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
  p.generation = gNextGeneration++;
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
  body->setActivationState(DISABLE_DEACTIVATION);  // a sleeping body would stop reporting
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
  p.object->setWorldTransform(pose);
  // A dynamic body put somewhere by code jumps there; a kinematic one moves there over the
  // next step, so Bullet gives it the velocity to push dynamic bodies aside.
  if (p.kind == ProxyKind::Dynamic) static_cast<btRigidBody&>(*p.object).setInterpolationWorldTransform(pose);
  WorldOf(p).updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::RefreshTree(Transform& root) {
  for (Component* comp : root.gameObject().Components()) {
    auto* c = ComponentAs<Collider>(comp);
    if (c && Find(*c)) Sync(c->proxy_.index);
  }
  for (Transform* child : root.Children()) RefreshTree(*child);
}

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
  for (uint32_t slot : bodySlots) {
    Proxy& p = proxies[slot];
    if (p.kind != ProxyKind::Dynamic) continue;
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
    if (proxies[h.index].generation == h.generation) Sync(h.index);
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

namespace {
// The component hook each report calls, in the order of ContactEvent.
struct ReportHook {
  const char* name;
  void (Component::*call)(Collider&);
};
constexpr ReportHook kReportHooks[] = {
    {"OnTriggerEnter", &Component::OnTriggerEnter},
    {"OnTriggerStay", &Component::OnTriggerStay},
    {"OnTriggerExit", &Component::OnTriggerExit},
    {"OnCollisionStay", &Component::OnCollisionStay},
};
static_assert(std::size(kReportHooks) == static_cast<size_t>(ContactEvent::CollisionStay) + 1);
}  // namespace

void PhysicsWorld::Impl::Dispatch(const std::vector<ContactReport>& reports) {
  for (const ContactReport& r : reports) {
    DeliverTo(r.a, r.b, r.event);
    DeliverTo(r.b, r.a, r.event);
  }
}

// Every enabled component on `self`'s object hears about `other`, as long as both stay.
void PhysicsWorld::Impl::DeliverTo(Handle self, Handle other, ContactEvent event) {
  Collider* me = StillThere(self);
  if (!me) return;
  const ReportHook& hook = kReportHooks[static_cast<size_t>(event)];
  const std::vector<Component*>& list = me->gameObject().Components();
  for (size_t i = 0; i < list.size(); ++i) {
    Collider* them = StillThere(other);
    if (!them || !StillThere(self)) return;
    Component& c = *list[i];
    if (c.IsActiveAndEnabled()) InvokeGuarded(c, hook.name, [&hook, them](Component& x) { (x.*hook.call)(*them); });
  }
}

}  // namespace engine
