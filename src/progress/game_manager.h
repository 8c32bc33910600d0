#pragma once
// The game flow: reached through `instance`, it switches the player's movement on and off
// between walking mode and scrape mode.
#include "common/engine.h"

namespace game {

class CameraController;
class CollectingTool;
class PlayerController;

class GameManager : public Component {
 public:
  Ref<PlayerController> player;
  Ref<CameraController> MainCamera;
  static Ref<GameManager> instance;

  void Awake() override;
  std::string Validate() const override;

  // Enables or disables the player's movement component.
  void SetPlayerActive(bool status);
  // Puts a clone of the tool template in the scene as the live scraping tool.
  void LoadTool(Ref<CollectingTool> tool);

  static void Reflect(Fields<GameManager>& f);
};

}  // namespace game
