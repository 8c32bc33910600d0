/*
 * Moves the player each frame by the stick's axes and keeps the animator in step. The flag
 * isWorking links the two halves of the code: StartWatering and StartPlanting set it and StopIK
 * clears it, while Update and Walk read it to choose the speed and the gait. The trigger callbacks
 * reuse the axes that Update last stored to decide whether a touched flower bends.
 */
#include "player/player_controller.h"

#include "common/farm.h"
#include "common/names.h"
#include "garden/flower.h"
#include "platform/anim/limb_ik.h"
#include "platform/physics/collider.h"
#include "player/joystick.h"

namespace game {

BEEYARD_COMPONENT(PlayerController);

void PlayerController::Start() {
  currentSpeed = Speed;
  charController = gameObject().GetComponent<CharacterController>();
}

void PlayerController::Update() {
  // Without a stick the player stands.
  const Joystick* stick = FarmOf(*this).joystick.Get();
  hInput = stick ? stick->horizontalInput : 0.0f;
  vInput = stick ? stick->verticalInput : 0.0f;
  if (IsSteering(hInput, vInput)) {
    Walk();
  } else {
    Stand();
  }
  // A changed speed lasts only while working. With Speed 4, MultiplySpeed(0.5) gives 2 and holds
  // until the work stops; the next Update still steps at 2 and then restores 4.
  if (!isWorking) currentSpeed = Speed;
}

// Screen right is world +x and screen up world +z, whatever the camera does. The axes are
// not normalised: a full diagonal is √2 times as fast as one axis.
void PlayerController::Walk() {
  moveDir = {hInput, 0.0f, vInput};
  charController->Move(moveDir * currentSpeed * Time::deltaTime());
  animator->SetBool(anim::isWalking, isWorking);
  animator->SetBool(anim::isRunning, !isWorking);
  // A facing needs a direction that is not zero. Walk runs only when IsSteering holds, so at least
  // one axis is beyond 0.1 here.
  glm::quat facing = math::LookRotation({moveDir.x, 0.0f, moveDir.z}, {0.0f, 1.0f, 0.0f});
  // Turns by a share of the remaining angle: RotSpeed 10 and a frame of 0.02 s cover a fifth of
  // it.
  transform().SetRotation(math::Slerp(transform().Rotation(), facing, Time::deltaTime() * RotSpeed));
}

void PlayerController::Stand() {
  animator->SetBool(anim::isRunning, false);
  animator->SetBool(anim::isWalking, false);
}

// Scales Speed, not currentSpeed, so repeated calls do not compound: 0.5 twice is still half
// speed.
void PlayerController::MultiplySpeed(float multiply) { currentSpeed = Speed * multiply; }

void PlayerController::JumpToTool() { animator->SetTrigger(anim::jump); }

void PlayerController::EnterGarden(Garden& garden) {
  isOutside = false;
  SetGarden(&garden);
}

// Leaving any plot ends the work there, whichever plot it was.
void PlayerController::LeaveGarden() {
  isOutside = true;
  MultiplySpeed(1.0f);
  // Must come before the garden is cleared: StopIK shows the state tag again through
  // currentGarden, and in the other order the plot left behind would keep its tag hidden.
  StopIK();
  SetGarden(nullptr);
}

// A state change in some other plot must not take the tool out of the player's hands, hence the
// comparison.
void PlayerController::StopWorkIn(const Garden& garden) {
  if (currentGarden.handle() == garden.handle()) StopIK();
}

void PlayerController::OnTriggerEnter(Collider& other) { BendFlower(other); }
// Also needed while inside: a player who stood still on entering bends the flower once it starts
// to steer.
void PlayerController::OnTriggerStay(Collider& other) { BendFlower(other); }

// Only a steering player bends a flower; one standing inside it leaves it be.
void PlayerController::BendFlower(Collider& other) const {
  if (!other.gameObject().CompareTag(tags::Flower)) return;
  if (IsSteering(hInput, vInput)) Ref<Flower>(other.gameObject().GetComponent<Flower>())->Rotate(transform());
}

void PlayerController::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Flower)) return;
  Ref<Flower>(other.gameObject().GetComponent<Flower>())->ResetRotation();
}

// Switches off everything StartPlanting switches on, and the reverse holds there, so one mode can
// follow the other without StopIK between them. Both hands share one target here; planting has one
// for each.
void PlayerController::StartWatering() {
  isWorking = true;
  SeedObj->SetActive(false);
  WateringObj->SetActive(true);
  ReachFor(*wateringIkTarget, 4, *wateringIkTarget, 4);
  plant_trigger->SetActive(false);
  water_trigger->SetActive(true);
  SetTagShown(false);
}

void PlayerController::StartPlanting() {
  isWorking = true;
  WateringObj->SetActive(false);
  SeedObj->SetActive(true);
  ReachFor(*seed_IKTargt_L, 5, *seed_IKTargt_R, 4);
  plant_trigger->SetActive(true);
  water_trigger->SetActive(false);
  SetTagShown(false);
}

// The tool volumes stay as they are: the cells also need the interface's button flags.
void PlayerController::StopIK() {
  WateringObj->SetActive(false);
  SeedObj->SetActive(false);
  LeftHandIK()->SetEnabled(false);
  RightHandIK()->SetEnabled(false);
  isWorking = false;
  SetTagShown(true);
}

Ref<LimbIK> PlayerController::LeftHandIK() const { return IK_leftHand->GetComponent<LimbIK>(); }
Ref<LimbIK> PlayerController::RightHandIK() const { return IK_rigtHand->GetComponent<LimbIK>(); }

void PlayerController::ReachFor(GameObject& leftTarget, int32_t leftChain, GameObject& rightTarget,
                                int32_t rightChain) {
  LimbIK& left = *LeftHandIK();
  LimbIK& right = *RightHandIK();
  left.SetEnabled(true);
  right.SetEnabled(true);
  left.target = leftTarget.transform();
  right.target = rightTarget.transform();
  left.chainLength = leftChain;
  right.chainLength = rightChain;
}

// Does nothing without a current garden, so the work modes and StopIK can also run outside a plot.
void PlayerController::SetTagShown(bool shown) {
  if (Garden* garden = currentGarden.Get()) garden->SetTagStatus(shown);
}

// Start overwrites charController with the component on this object, so that component is checked
// and not the field.
std::string PlayerController::Validate() const {
  if (!animator) return "animator must be set";
  if (!gameObject().GetComponent<CharacterController>()) return "the player needs a CharacterController on its object";
  return {};
}

}  // namespace game
