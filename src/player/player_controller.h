#pragma once
// The player character: walks the farm by the joystick's two axes, turns smoothly toward
// where it goes and runs, or walks while planting or watering. Others reach it through
// the farm (common/farm.h), and recognise its object by the tag "Player".
#include "common/engine.h"
#include "garden/garden.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_controller.h"

namespace engine {
class LimbIK;
}

namespace game {

class PlayerController : public Component {
 public:
  float Speed = 0.0f;     // world units per second
  float RotSpeed = 0.0f;  // factor of the per-frame turn toward the direction of travel
  Ref<CharacterController> charController;
  Ref<GameObject> Tool;  // the scraping tool
  Ref<Animator> animator;
  Touch touch;
  float hInput = 0.0f;
  float vInput = 0.0f;
  glm::vec3 moveDir{0.0f};
  bool isOutside = false;  // outside every garden; false until the player first leaves one
  float currentSpeed = 0.0f;
  Ref<GameObject> wateringIkTarget;
  Ref<GameObject> IK_leftHand;
  Ref<GameObject> IK_rigtHand;
  Ref<GameObject> WateringObj;
  Ref<GameObject> SeedObj;
  Ref<GameObject> seed_IKTargt_R;
  Ref<GameObject> seed_IKTargt_L;
  Ref<GameObject> water_trigger;
  Ref<GameObject> plant_trigger;
  Ref<Garden> currentGarden;
  Ref<GameObject> playerModel;
  bool isWorking = false;

  void Start() override;
  void Update() override;
  std::string Validate() const override;
  // Flowers the walking player brushes lean away and stand up again once it has passed.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void MultiplySpeed(float multiply);
  void JumpToTool();
  void SetGarden(Ref<Garden> _garden) { currentGarden = _garden; }
  Ref<Garden> GetGarden() const { return currentGarden; }
  // The plots' events (app/farm_wiring.cpp): the player walks into a plot or out of one, and
  // the work in a plot stops when its state changes.
  void EnterGarden(Garden& garden);
  void LeaveGarden();
  void StopWorkIn(const Garden& garden);

  // Planting and watering modes: the tool in hand, both hands on their targets, the
  // matching trigger volume on and the plot's state tag hidden. StopIK leaves either.
  void StartWatering();
  void StartPlanting();
  void StopIK();

  static void Reflect(Fields<PlayerController>& f) {
    f.Field("Speed", &PlayerController::Speed)
        .Field("RotSpeed", &PlayerController::RotSpeed)
        .Field("charController", &PlayerController::charController)
        .Field("Tool", &PlayerController::Tool)
        .Field("animator", &PlayerController::animator)
        .Field("wateringIkTarget", &PlayerController::wateringIkTarget)
        .Field("IK_leftHand", &PlayerController::IK_leftHand)
        .Field("IK_rigtHand", &PlayerController::IK_rigtHand)
        .Field("WateringObj", &PlayerController::WateringObj)
        .Field("SeedObj", &PlayerController::SeedObj)
        .Field("seed_IKTargt_R", &PlayerController::seed_IKTargt_R)
        .Field("seed_IKTargt_L", &PlayerController::seed_IKTargt_L)
        .Field("water_trigger", &PlayerController::water_trigger)
        .Field("plant_trigger", &PlayerController::plant_trigger)
        .Field("currentGarden", &PlayerController::currentGarden)
        .Field("playerModel", &PlayerController::playerModel)
        .Handler("JumpToTool", &PlayerController::JumpToTool);
  }

 private:
  void Walk();
  void Stand();
  void BendFlower(Collider& other) const;
  Ref<LimbIK> LeftHandIK() const;
  Ref<LimbIK> RightHandIK() const;
  void ReachFor(GameObject& leftTarget, int32_t leftChain, GameObject& rightTarget, int32_t rightChain);
  void SetTagShown(bool shown);
};

}  // namespace game
