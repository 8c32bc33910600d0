#pragma once
// One bee's work cycle: hover near the hive while idle; when sent, reserve a comb cell,
// fly to a grown flower, collect for the length of the collecting clip, fly to the cell
// and leave a honey unit there, then look for the next flower at once.
#include <string>

#include "common/engine.h"

namespace engine {
class AnimationClip;
class Animator;
}  // namespace engine

namespace game {

class BeeHive;
class Flower;
class HoneyComb;

class Bee : public Component {
 public:
  float MoveSpeed = 0.0f;
  float WorkingTime = 0.0f;
  glm::vec3 CombCellPos{0.0f};
  Ref<GameObject> HoneyObj;
  float idleTime = 0.0f;
  float currentWorkTime = 0.0f;
  Ref<BeeHive> hive;
  Ref<Transform> HoneyComb_T;
  Ref<HoneyComb> honeyComb;
  Ref<Transform> TargetFlower;
  bool isIdle = true;
  const AnimationClip* collecting_anim = nullptr;
  Ref<Animator> animator;
  std::string state;

  void Start() override;
  void StartIdle();
  void LookForTarget();
  void MoveToFlower(Flower* targetFlower);
  void InsertHoney(glm::vec3 combPos);
  // The honey this bee has collected and not yet put into its comb cell, or null.
  const GameObject* CarriedHoney() const { return carrying_ ? HoneyObj.Get() : nullptr; }
  std::string Validate() const override;

  static void Reflect(Fields<Bee>& f);

 private:
  // What sets the three flights apart: their label, their log line and their arrival.
  struct FlightPlan;
  static const FlightPlan kToFlower;
  static const FlightPlan kToHoneyComb;
  static const FlightPlan kToHive;

  Routine IdleMovement();
  Routine MoveToFlower(glm::vec3 targetPosition);
  Routine Collecting();
  Routine MoveToHoneyComb(glm::vec3 targetPosition);
  Routine MoveToHive(glm::vec3 targetPosition);
  Routine Flight(glm::vec3 target, const FlightPlan* plan);
  void ArriveAtFlower(glm::vec3 target);
  void ArriveAtHoneyComb(glm::vec3 target);
  void ArriveAtHive(glm::vec3 target);
  void RotateTowards(glm::vec3 target);
  glm::vec3 ChooseIdleTarget() const;  // a point in the idle area above the hive
  glm::vec3 HivePosition() const;

  bool carrying_ = false;
  uint32_t tripsStarted_ = 0;  // trips to a flower so far; a flight of an earlier one is stale
};

}  // namespace game
