// Reports of a step's pairs, to every enabled component on both objects.
#include <iterator>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace engine {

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
  const auto list = me->gameObject().Components();
  for (size_t i = 0; i < list.size(); ++i) {
    Collider* them = StillThere(other);
    if (!them || !StillThere(self)) return;
    Component& c = *list[i];
    if (c.IsActiveAndEnabled()) InvokeGuarded(c, hook.name, [&hook, them](Component& x) { (x.*hook.call)(*them); });
  }
}

}  // namespace engine
