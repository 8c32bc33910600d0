#pragma once
// The honey station: while the player stands in it, shows the scrape button and the
// upgrade button in its affordable or unaffordable look.
#include "common/engine.h"

namespace engine {
class Collider;
}

namespace game {

class CollectUITrigger : public Component {
 public:
  Ref<GameObject> B_CollectHny;
  Ref<GameObject> B_UpgradeTool;
  Ref<GameObject> B_UpgradeTool_inactive;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Reflect(Fields<CollectUITrigger>& f) {
    f.Field("B_CollectHny", &CollectUITrigger::B_CollectHny)
        .Field("B_UpgradeTool", &CollectUITrigger::B_UpgradeTool)
        .Field("B_UpgradeTool_inactive", &CollectUITrigger::B_UpgradeTool_inactive);
  }

 private:
  void PlayerInside();
};

}  // namespace game
