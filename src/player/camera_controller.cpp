#include "player/camera_controller.h"

namespace game {

BEEYARD_COMPONENT(CameraController);

namespace {
constexpr float kFollowTurnRate = 10.0f;  // the follow eases its orientation back this fast
constexpr float kCameraArrivalDistance = 0.15f;
}  // namespace

void CameraController::Start() {
  StartRot = transform().EulerAngles();
  offset = FollowTarget->Position() - transform().Position();
}

// The follow blend is per frame, not per second: it depends on the frame rate.
void CameraController::LateUpdate() {
  if (!followPlayer || !isInSceneView) return;
  Transform& t = transform();
  glm::vec3 desired = FollowTarget->Position() - offset;
  t.SetPosition(t.Position() + (desired - t.Position()) * math::Clamp01(smoothSpeed));
  t.SetRotation(math::NormalizedBlend(t.Rotation(), math::Euler(StartRot), Time::deltaTime() * kFollowTurnRate));
}

void CameraController::ChangeViewToScrape() {
  OnLeavingFollowView.Raise();
  followPlayer = false;
  StartRoutine(SmoothMoveTo(CombPos, DesiredRot));
}

void CameraController::FollowPlayer() {
  followPlayer = true;
  isInSceneView = true;
  OnFollowing.Raise();
}

// A glide that starts on the target arrives at once rather than leaving the camera
// stuck with the follow off and every later glide refused.
Routine CameraController::SmoothMoveTo(glm::vec3 targetPosition, glm::vec3 targetRotation) {
  if (!coroutineAllowed) co_return;  // another glide is running
  coroutineAllowed = false;
  const glm::quat target = math::Euler(targetRotation);
  for (;;) {
    Transform& t = transform();
    float dt = Time::deltaTime();
    t.SetPosition(t.Position() + (targetPosition - t.Position()) * math::Clamp01(MoveSpeed * dt));
    t.SetRotation(math::NormalizedBlend(t.Rotation(), target, MoveSpeed * 2.0f * dt));
    if (glm::distance(t.Position(), targetPosition) < kCameraArrivalDistance) {
      Arrive(targetPosition, target);
      co_return;
    }
    co_await WaitFrame{};
  }
}

void CameraController::Arrive(glm::vec3 targetPosition, glm::quat targetRotation) {
  Log("arrived");
  transform().SetPositionAndRotation(targetPosition, targetRotation);
  isInSceneView = !isInSceneView;
  followPlayer = isInSceneView;
  OnViewReached.Raise(isInSceneView);
  coroutineAllowed = true;
}

std::string CameraController::Validate() const {
  if (!FollowTarget) return "FollowTarget must be set";
  return {};
}

}  // namespace game
