// The game manager's fields and checks. What it does is in the files beside this one: the
// mode changes (game_manager_modes.cpp), the coins (game_manager_coins.cpp) and the tool's
// upgrades (game_manager_upgrades.cpp).
#include "progress/game_manager.h"

#include <string>

#include "harvest/collecting_tool.h"
#include "platform/anim/animator.h"
#include "platform/render/particle_burst.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"

namespace game {

BEEYARD_COMPONENT(GameManager);

// Leaves out the state that belongs to a run, such as currentTool, startPos and mode_. The header
// only declares the tool, camera, player and animator types ahead; their full definitions are
// included here.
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

// The rate affects how the moves look, since parts of them advance per frame and not per second:
// the clone's drop gains 5 % speed each frame, so at 30 frames a second it would speed up half as
// often.
void GameManager::Awake() { Time::SetTargetFrameRate(60); }

// The tools loaded later get theirs as they are loaded (LoadTool).
void GameManager::Start() {
  for (CollectingTool* tool : gameObject().scene().FindObjectsOfType<CollectingTool>()) HandPlaceOfWork(*tool);
}

// Gives every tool the same centre, ground and pair of resistances, so a tool's behaviour on honey
// is set on the manager and not on each tool.
void GameManager::HandPlaceOfWork(CollectingTool& tool) const {
  tool.WorkAt(centre_tool_T, Ground, resistance_flower_1, resistance_flower_2);
}

// The mode changes dereference the player and the camera without checks of their own. An
// upgrade_count of 1, the default, passes; 0 is refused.
std::string GameManager::Validate() const {
  if (!player || !MainCamera) return "player and MainCamera must be set";
  if (upgrade_count < 1) return "upgrade_count must be 1 or more: it numbers the next upgrade in the price table";
  return {};
}

}  // namespace game
