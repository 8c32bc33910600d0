#pragma once
// The game flow, reached through the farm (common/farm.h). It carries the player between
// walking mode and scrape mode (a jump clone flies onto the scraping tool, the tool goes to
// the comb and back: game_manager_modes.cpp), adds coins while three fingers touch the
// screen (game_manager_coins.cpp), and loads and upgrades the scraping tool at the prices
// of its table (game_manager_upgrades.cpp).
#include <map>

#include "common/engine.h"
#include "platform/core/event.h"

namespace engine {
class Animator;
class ParticleBurst;
}  // namespace engine

namespace game {

class CameraController;
class CollectingTool;
class PlayerController;

class GameManager : public Component {
 public:
  Ref<PlayerController> player;
  Ref<CameraController> MainCamera;
  float sizeMultipl = 0.0f;          // size factor of one tool upgrade
  float upgrade_power_count = 0.0f;  // power added by one tool upgrade
  Ref<CollectingTool> coll_tool_1;
  Ref<CollectingTool> coll_tool_2;
  Ref<Transform> centre_tool_T;  // the tool's place at the centre of the comb
  Ref<Transform> Ground;         // its world y is the ground level
  Ref<Transform> parent_tools;   // parent of the live tool clone
  int32_t upgrade_count = 1;     // number of the next upgrade in this run
  static const std::map<int32_t, int32_t> upgradeLvl_price;
  Ref<CollectingTool> currentTool;
  Ref<GameObject> player_jump_clone;  // a copy of the player figure that does the jumps
  Ref<Animator> anim_scrap_tool_1;
  Ref<Animator> anim_scrap_tool_2;
  Ref<Animator> anim_current_scrap_tool;
  glm::vec3 startPos{0.0f};  // the live tool's home
  glm::quat startRot = glm::identity<glm::quat>();
  float resistance_flower_1 = 0.0f;  // speed loss of the tool on honey of each flower type
  float resistance_flower_2 = 0.0f;
  Ref<ParticleBurst> particle_upgrade;
  // The price of the next upgrade, as a tool is loaded or upgraded: the interface shows it
  // (app/farm_wiring.cpp).
  Event<int32_t> OnUpgradePriceChanged;

  void Awake() override;
  void Start() override;   // hands the scene's tools where they work
  void Update() override;  // three fingers add coins
  std::string Validate() const override;

  void InitiateJump();
  void MoveTool_to_centre();
  void MoveTool_to_start();
  // Enables or disables the player's movement component.
  void SetPlayerActive(bool status);
  void SetCollectToolActive(bool status);

  int32_t GetUpgradePrice() const;
  // Whether another upgrade is for sale (the run's upgrades are not all bought).
  bool UpgradeForSale() const;
  void UpgradeCollectingTool();
  void LoadTool(Ref<CollectingTool> tool);

  // Where the player is: walking, jumping onto the tool (until the tool has reached the
  // comb), scraping, or returning (until the player walks again and the tool is home).
  enum class Mode { Walking, Jumping, Scraping, Returning };
  Mode mode() const { return mode_; }
  // Presses of the scrape and back buttons are ignored while a transition still moves the
  // clone or the tool.
  bool IsTransitionRunning() const { return runningMoves_ > 0; }

  static void Reflect(Fields<GameManager>& f);

 private:
  Routine move_jumpClone_to_tool(Ref<Transform> moveingObj, glm::vec3 targetPosition);
  Routine MoveTool_To(glm::vec3 targetPosition, glm::quat targetRot, bool isReverse, bool tool_status);
  Routine move_jumpClone_to_ground(Ref<Transform> movingObj, glm::vec3 targetPosition);
  Ref<Animator> CloneAnimator() const;
  void SeatClone(Transform& clone);
  void ArriveTool(Transform& tool, glm::vec3 targetPosition, bool tool_status);
  void FollowWithCamera(Ref<Transform> target);
  void PutPlayerWhereCloneLanded(Transform& clone);
  void EndMove();
  bool HasToolOfLevel(int32_t level) const;
  void HandPlaceOfWork(CollectingTool& tool) const;

  int runningMoves_ = 0;  // jump, tool moves and landing that have not ended yet
  Mode mode_ = Mode::Walking;
};

}  // namespace game
