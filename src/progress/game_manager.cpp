#include "progress/game_manager.h"

#include "player/camera_controller.h"
#include "player/player_controller.h"

namespace game {

BEEYARD_COMPONENT(GameManager);

Ref<GameManager> GameManager::instance;

void GameManager::Reflect(Fields<GameManager>& f) {
  f.Field("player", &GameManager::player).Field("MainCamera", &GameManager::MainCamera);
}

void GameManager::Awake() {
  Time::SetTargetFrameRate(60);
  instance = this;
}

void GameManager::SetPlayerActive(bool status) { player->SetEnabled(status); }

std::string GameManager::Validate() const {
  if (!player || !MainCamera) return "player and MainCamera must be set";
  return {};
}

}  // namespace game
