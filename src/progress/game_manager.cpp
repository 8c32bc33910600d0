#include "progress/game_manager.h"

#include "harvest/collecting_tool.h"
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

void GameManager::LoadTool(Ref<CollectingTool> tool) {
  const Component* original = tool.Get();
  if (!original) return;
  gameObject().scene().Instantiate(original->gameObject(), original->transform().Position(),
                                   original->transform().Rotation());
}

std::string GameManager::Validate() const {
  if (!player || !MainCamera) return "player and MainCamera must be set";
  return {};
}

}  // namespace game
