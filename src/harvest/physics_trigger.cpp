#include "harvest/physics_trigger.h"

#include "common/names.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

BEEYARD_COMPONENT(PhysicsTrigger);

// A box that already carries physics is left alone, so each box is replaced once.
void PhysicsTrigger::OnTriggerEnter(Collider& other) {
  GameObject& box = other.gameObject();
  if (!box.CompareTag(tags::HoneyBox) || box.GetComponent<Rigidbody>()) return;
  Log("Add Physics");
  Transform& placed = box.transform();
  GameObject* copy =
      gameObject().scene().Instantiate(*HnyBoxWthPhyscs, placed.Position(), placed.Rotation(), placed.Parent());
  copy->SetTag(tags::HoneyBox);
  gameObject().scene().Destroy(&box);
}

}  // namespace game
