// The game manager's mode changes: from walking onto the scraping tool, out to the comb,
// and back to walking.
#include "common/names.h"
#include "harvest/collecting_tool.h"
#include "platform/anim/animator.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"

namespace game {

namespace {
constexpr float kJumpDelay = 0.28f;         // the clone crouches before it leaves the ground
constexpr float kJumpTimePerUnit = 0.125f;  // flight time of the jump per unit of distance
constexpr float kSeatDistance = 0.4f;
constexpr float kSeatedPause = 0.2f;
constexpr float kSeatTilt = 45.0f;   // the rider leans forward on the tool
constexpr float kToolSpeed = 10.0f;  // the tool's travel time is distance / this
constexpr float kToolTurnRate = 10.0f;
constexpr float kToolArrival = 0.1f;
constexpr float kReverseDistance = 3.0f;  // the tool turns back this close to home
constexpr float kDropStartSpeed = 20.0f;
constexpr float kDropSpeedGrowth = 1.05f;  // per frame
constexpr float kDropTurnRate = 20.0f;
constexpr float kLandDistance = 0.1f;
constexpr float kLandedPause = 1.0f;
constexpr float kDropForward = 5.0f;  // the clone lands this far toward world -z

const glm::vec3 kFacingBack{0.0f, 180.0f, 0.0f};  // facing world -z
}  // namespace

void GameManager::SetPlayerActive(bool status) { player->SetEnabled(status); }

void GameManager::SetCollectToolActive(bool status) { currentTool->isContorllable = status; }

// ---- walking mode to scrape mode ----------------------------------------------------------

void GameManager::InitiateJump() {
  if (IsTransitionRunning()) return;
  Transform& model = player->playerModel->transform();
  Transform& clone = player_jump_clone->transform();
  clone.SetPositionAndRotation(model.Position(), model.Rotation());
  player_jump_clone->SetActive(true);
  player->SetEnabled(false);
  player->gameObject().SetActive(false);
  clone.SetRotation(math::LookRotation(currentTool->transform().Position() - clone.Position()));
  CloneAnimator()->SetTrigger(anim::jump);
  mode_ = Mode::Jumping;
  StartRoutine(move_jumpClone_to_tool(clone, currentTool->playerSitPose->Position()));
}

// The clone closes in along an arc from the world origin, faster than linearly since each
// step starts where the last ended. A flight whose time runs out before it is close enough
// (very long frames) is seated all the same, so the player is never left hidden.
Routine GameManager::move_jumpClone_to_tool(Ref<Transform> moveingObj, glm::vec3 targetPosition) {
  ++runningMoves_;
  co_await WaitSeconds{kJumpDelay};
  const float T = glm::distance(moveingObj->Position(), targetPosition) * kJumpTimePerUnit;
  float e = 0.0f;
  while (e < T || moveingObj->Position() == targetPosition) {
    const float f = T > 0.0f ? e / T : 1.0f;
    e += Time::deltaTime();
    moveingObj->SetPosition(math::Slerp(moveingObj->Position(), targetPosition, f));
    if (glm::distance(moveingObj->Position(), targetPosition) < kSeatDistance) break;
    co_await WaitFrame{};
  }
  SeatClone(*moveingObj);
  co_await WaitSeconds{kSeatedPause};
  MainCamera->ChangeViewToScrape();
  MoveTool_to_centre();
  EndMove();
}

Ref<Animator> GameManager::CloneAnimator() const { return player_jump_clone->GetComponentInChildren<Animator>(); }

void GameManager::SeatClone(Transform& clone) {
  Transform& seat = *currentTool->playerSitPose;
  glm::vec3 toolAngles = currentTool->transform().LocalEulerAngles();
  clone.SetPosition(seat.Position());
  clone.SetRotation(math::Euler({toolAngles.x + kSeatTilt, toolAngles.y, toolAngles.z}));
  clone.SetParent(&seat, true);
}

void GameManager::MoveTool_to_centre() {
  anim_current_scrap_tool->SetTrigger(anim::rotate);
  StartRoutine(MoveTool_To(centre_tool_T->Position(), centre_tool_T->Rotation(), false, true));
}

// Each step moves the share e / T of the remaining way. A move whose time runs out before
// it arrives (a short way and long frames) snaps onto the target and arrives all the same,
// so the tool never stays stuck without control.
Routine GameManager::MoveTool_To(glm::vec3 targetPosition, glm::quat targetRot, bool isReverse, bool tool_status) {
  ++runningMoves_;
  Ref<Transform> tool = currentTool->transform();
  const float T = glm::distance(tool->Position(), targetPosition) / kToolSpeed;
  float e = 0.0f;
  for (;;) {
    const float dt = Time::deltaTime();
    const bool inTime = e < T || tool->Position() == targetPosition;
    if (inTime) {
      tool->SetRotation(math::NormalizedBlend(tool->Rotation(), targetRot, dt * kToolTurnRate));
      const float f = T > 0.0f ? math::Clamp01(e / T) : 1.0f;
      e += dt;
      tool->SetPosition(tool->Position() + (targetPosition - tool->Position()) * f);
    } else {
      tool->SetPositionAndRotation(targetPosition, targetRot);
    }
    const float distance = glm::distance(tool->Position(), targetPosition);
    if (distance < kReverseDistance && isReverse) {
      anim_current_scrap_tool->SetTrigger(anim::reverse_rot);
      isReverse = false;
    }
    if (distance < kToolArrival || !inTime) break;
    co_await WaitFrame{};
  }
  ArriveTool(*tool, targetPosition, tool_status);
  co_await WaitFrame{};
  EndMove();
}

void GameManager::ArriveTool(Transform& tool, glm::vec3 targetPosition, bool tool_status) {
  SetCollectToolActive(tool_status);
  tool.SetPosition(targetPosition);
  Log("arrived");
}

// ---- scrape mode back to walking mode -----------------------------------------------------

void GameManager::MoveTool_to_start() {
  if (IsTransitionRunning()) return;
  mode_ = Mode::Returning;
  StartRoutine(MoveTool_To(startPos, startRot, true, false));
  Transform& clone = player_jump_clone->transform();
  clone.SetParent(nullptr, true);
  CloneAnimator()->SetTrigger(anim::drop);
  const glm::vec3 from = clone.Position();
  StartRoutine(move_jumpClone_to_ground(clone, {from.x, Ground->Position().y, from.z - kDropForward}));
}

// The fall speeds up by 5 % a frame, so it always lands well within its time; should the
// time run out first all the same, the clone is put on the ground and lands.
Routine GameManager::move_jumpClone_to_ground(Ref<Transform> movingObj, glm::vec3 targetPosition) {
  ++runningMoves_;
  SetCollectToolActive(false);
  const glm::quat facing = math::Euler(kFacingBack);
  float s = kDropStartSpeed;
  const float T = glm::distance(movingObj->Position(), targetPosition) / kToolSpeed;
  float e = 0.0f;
  for (;;) {
    const float dt = Time::deltaTime();
    const bool inTime = e < T || movingObj->Position() == targetPosition;
    if (inTime) {
      movingObj->SetRotation(math::NormalizedBlend(movingObj->Rotation(), facing, dt * kDropTurnRate));
      e += dt;
      s *= kDropSpeedGrowth;
      movingObj->SetPosition(math::MoveTowards(movingObj->Position(), targetPosition, s * dt));
    } else {
      movingObj->SetPositionAndRotation(targetPosition, facing);
    }
    if (glm::distance(movingObj->Position(), targetPosition) < kLandDistance || !inTime) break;
    co_await WaitFrame{};
  }
  FollowWithCamera(movingObj);
  co_await WaitSeconds{kLandedPause};
  PutPlayerWhereCloneLanded(*movingObj);
  FollowWithCamera(player->playerModel->transform());
  EndMove();
}

void GameManager::FollowWithCamera(Ref<Transform> target) {
  MainCamera->FollowPlayer();
  MainCamera->SetFollowTarget(target);
}

void GameManager::PutPlayerWhereCloneLanded(Transform& clone) {
  player_jump_clone->SetActive(false);
  SetPlayerActive(true);
  Transform& body = player->transform();
  body.SetRotation(clone.Rotation());
  body.SetPosition({clone.Position().x, body.Position().y, clone.Position().z});
  player->gameObject().SetActive(true);
}

// The scrape and back buttons may show while a move still runs; a transition ends when its
// last move has ended.
void GameManager::EndMove() {
  if (--runningMoves_ > 0) return;
  mode_ = mode_ == Mode::Jumping ? Mode::Scraping : Mode::Walking;
}

}  // namespace game
