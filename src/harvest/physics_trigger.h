#pragma once
// Turns each plain honey box that enters its volume into a copy that physics moves.
#include "common/engine.h"

namespace engine {
class Collider;
}

namespace game {

class PhysicsTrigger : public Component {
 public:
  Ref<GameObject> HnyBoxWthPhyscs;
  Ref<GameObject> HnyBoxWthoutPhyscs;

  void OnTriggerEnter(Collider& other) override;

  static void Reflect(Fields<PhysicsTrigger>& f) {
    f.Field("HnyBoxWthPhyscs", &PhysicsTrigger::HnyBoxWthPhyscs)
        .Field("HnyBoxWthoutPhyscs", &PhysicsTrigger::HnyBoxWthoutPhyscs);
  }
};

}  // namespace game
