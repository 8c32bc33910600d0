#include "progress/game_manager.h"

#include <string>

#include "common/farm.h"
#include "common/names.h"
#include "harvest/collecting_tool.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/particle_burst.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "progress/player_stats.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(GameManager);

namespace {
constexpr int kCheatFingers = 3;  // this many fingers on the screen add coins every frame
constexpr int32_t kCheatCoins = 5000;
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
constexpr float kDropForward = 5.0f;       // the clone lands this far toward world -z
constexpr int32_t kMaxUpgrades = 10;       // per run
constexpr int32_t kFirstSwappedLevel = 6;  // from this level on an upgrade swaps the tool
constexpr int32_t kLastPoweredLevel = 4;

const glm::vec3 kFacingBack{0.0f, 180.0f, 0.0f};  // facing world -z
}  // namespace

const std::map<int32_t, int32_t> GameManager::upgradeLvl_price = {
    {1, 10}, {2, 30}, {3, 50}, {4, 100}, {5, 250}, {6, 500}, {7, 1000}, {8, 1500}, {9, 2000}, {10, 5000},
};

void GameManager::Reflect(Fields<GameManager>& f) {
  f.Field("player", &GameManager::player)
      .Field("MainCamera", &GameManager::MainCamera)
      .Field("sizeMultipl", &GameManager::sizeMultipl)
      .Field("upgrade_power_count", &GameManager::upgrade_power_count)
      .Field("coll_tool_1", &GameManager::coll_tool_1)
      .Field("coll_tool_2", &GameManager::coll_tool_2)
      .Field("centre_tool_T", &GameManager::centre_tool_T)
      .Field("Ground", &GameManager::Ground)
      .Field("parent_tools", &GameManager::parent_tools)
      .Field("upgrade_count", &GameManager::upgrade_count)
      .Field("player_jump_clone", &GameManager::player_jump_clone)
      .Field("anim_scrap_tool_1", &GameManager::anim_scrap_tool_1)
      .Field("anim_scrap_tool_2", &GameManager::anim_scrap_tool_2)
      .Field("anim_current_scrap_tool", &GameManager::anim_current_scrap_tool)
      .Field("resistance_flower_1", &GameManager::resistance_flower_1)
      .Field("resistance_flower_2", &GameManager::resistance_flower_2)
      .Field("particle_upgrade", &GameManager::particle_upgrade)
      .Handler("UpgradeCollectingTool", &GameManager::UpgradeCollectingTool);
}

void GameManager::Awake() { Time::SetTargetFrameRate(60); }

void GameManager::Update() {
  if (Input::touchCount() >= kCheatFingers) FarmOf(*this).stats->AddMoney(kCheatCoins);
}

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

// ---- tool upgrades --------------------------------------------------------------------

int32_t GameManager::GetUpgradePrice() const {
  return upgradeLvl_price.at(upgrade_count <= kMaxUpgrades - 1 ? upgrade_count : kMaxUpgrades);
}

void GameManager::UpgradeCollectingTool() {
  const int32_t price = GetUpgradePrice();
  PlayerStats& stats = *FarmOf(*this).stats;
  if (stats.GetMoneyCount() < price) return;
  if (upgrade_count > kMaxUpgrades) return;
  const int32_t level = stats.upgrdLvl;
  // A swap needs the template of the level reached; without one nothing is bought.
  if (level >= kFirstSwappedLevel && !HasToolOfLevel(level + 1)) return;
  Prefs::Batch purchase = stats.Purchase();
  stats.AddMoney(-price);
  if (level < kFirstSwappedLevel) {
    currentTool->Upgrade(sizeMultipl);
    if (level <= kLastPoweredLevel) currentTool->power += upgrade_power_count;
  } else {
    currentTool->gameObject().SetActive(false);
    LoadTool(stats.ToolStates[static_cast<size_t>(level)]);
  }
  upgrade_count += 1;
  FarmOf(*this).ui->UpdateUpgradePrice_txt(std::to_string(GetUpgradePrice()));
  stats.AddLevel(1);
  particle_upgrade->Play();
  Sounds::Play(Sound::Purchase);
}

bool GameManager::HasToolOfLevel(int32_t level) const {
  const std::vector<Ref<CollectingTool>>& tools = FarmOf(*this).stats->ToolStates;
  return level >= 1 && static_cast<size_t>(level) <= tools.size() && tools[static_cast<size_t>(level - 1)];
}

void GameManager::LoadTool(Ref<CollectingTool> tool) {
  const Transform& from = tool->transform();
  CollectingTool* clone = gameObject().scene().Instantiate(*tool, from.Position(), from.Rotation(), parent_tools.Get());
  clone->transform().SetLocalPosition(from.LocalPosition());
  currentTool = clone;
  anim_current_scrap_tool = clone->gameObject().GetComponent<Animator>();
  startPos = clone->transform().Position();
  startRot = clone->transform().Rotation();
  FarmOf(*this).ui->UpdateUpgradePrice_txt(std::to_string(GetUpgradePrice()));
}

std::string GameManager::Validate() const {
  if (!player || !MainCamera) return "player and MainCamera must be set";
  if (upgrade_count < 1) return "upgrade_count must be 1 or more: it numbers the next upgrade in the price table";
  return {};
}

}  // namespace game
