#include "player/player_controller.h"

#include <cmath>

#include "common/names.h"
#include "player/joystick.h"

namespace game {

BEEYARD_COMPONENT(PlayerController);

Ref<PlayerController> PlayerController::instance;

namespace {
// Below this deflection on both axes the player stands still.
constexpr float kDeadZone = 0.1f;
}  // namespace

void PlayerController::Start() {
  instance = this;
  currentSpeed = Speed;
  charController = gameObject().GetComponent<CharacterController>();
}

void PlayerController::Update() {
  hInput = Joystick::horizontalInput;
  vInput = Joystick::verticalInput;
  if (std::abs(hInput) > kDeadZone || std::abs(vInput) > kDeadZone) {
    Walk();
  } else {
    Stand();
  }
  if (!isWorking) currentSpeed = Speed;
}

// Screen right is world +x and screen up world +z, whatever the camera does. The axes are
// not normalised: a full diagonal is √2 times as fast as one axis.
void PlayerController::Walk() {
  moveDir = {hInput, 0.0f, vInput};
  charController->Move(moveDir * currentSpeed * Time::deltaTime());
  animator->SetBool(anim::isWalking, isWorking);
  animator->SetBool(anim::isRunning, !isWorking);
  glm::quat facing = math::LookRotation({moveDir.x, 0.0f, moveDir.z}, {0.0f, 1.0f, 0.0f});
  transform().SetRotation(math::Slerp(transform().Rotation(), facing, Time::deltaTime() * RotSpeed));
}

void PlayerController::Stand() {
  animator->SetBool(anim::isRunning, false);
  animator->SetBool(anim::isWalking, false);
}

void PlayerController::MultiplySpeed(float multiply) { currentSpeed = Speed * multiply; }

void PlayerController::JumpToTool() { animator->SetTrigger(anim::jump); }

std::string PlayerController::Validate() const {
  if (!animator) return "animator must be set";
  if (!gameObject().GetComponent<CharacterController>()) return "the player needs a CharacterController on its object";
  return {};
}

}  // namespace game
