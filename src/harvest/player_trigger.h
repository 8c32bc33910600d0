#pragma once
// The player's pickup volume: lifts, shrinks and pays for the honey jars it touches, and
// bends the flowers the walking player brushes against.
#include "common/engine.h"
#include "platform/core/event.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Jars whose pickup has paid, since the start.
  int32_t JarsPickedUp() const { return jarsPickedUp_; }
  // Raised as a jar pays, with the jar and its coins: the coin fly-in of the interface
  // credits them (app/farm_wiring.cpp).
  Event<Ref<Transform>, int32_t> OnPaying;
  // Raised once a jar has paid, in the same commit to the save as its coins.
  Event<> OnJarPaid;
  // What a honey jar pays; 0 for anything else.
  static int32_t CoinsOf(const GameObject& jar);

 private:
  void BendFlower(Collider& other) const;
  void PickUp(GameObject& jar, int32_t coins);
  static void Pay(Ref<PlayerTrigger> self, Ref<Transform> lifted, int32_t coins);

  int32_t jarsPickedUp_ = 0;
};

}  // namespace game
