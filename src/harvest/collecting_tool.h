#pragma once
// The scraping tool the player rides in scrape mode: one finger steers it over the comb,
// a downward drag presses it in, contact with honey switches it to drive movement slowed
// by the honey's resistance, honey cells under it morph until scraped, and upgrades grow
// it with an overshooting tween.
#include <memory>

#include "common/engine.h"

namespace engine {
class BoxCollider;
class Camera;
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CollectingTool : public Component {
 public:
  float MoveSpeed = 0.0f;
  float RotAngle = -10.0f;
  float deltaZ = 0.0f;
  float currentSpeed = 0.0f;
  float hInput = 0.0f;
  float vInput = 0.0f;
  float vInput_Rot = 0.0f;
  float startZ = 0.0f;
  Touch touch;
  glm::vec3 desiredRot{0.0f};
  Ref<Camera> MainCamera;
  glm::vec3 screenCenter{0.0f};
  glm::vec3 onScreenPos{0.0f};
  float delta = 0.0f;
  float hnyFloatZ = -0.55f;
  Ref<GameObject> Rope;
  int32_t UpgradeLevel = 0;
  float hny_morph_treshold = 2.0f;
  bool isContorllable = false;
  Ref<Transform> playerSitPose;
  float power = 0.0f;
  float flower_1_resistance = 0.0f;
  float flower_2_resistance = 0.0f;
  bool isScrapping = false;
  Ref<Collider> other_collider;
  bool isTrigerred = false;
  Ref<GameObject> ScrapeBone;
  Ref<GameObject> overweight_plane;
  std::shared_ptr<Material> M_overweight_plane;
  bool allowCoroutine = true;

  void Start() override;
  void Update() override;
  void LateUpdate() override;  // screen bounds
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionStay(Collider& other) override;
  std::string Validate() const override;

  // Where the tool works, handed by the game manager that drives it before the tool starts:
  // the comb's centre (its depth is the tool's resting depth), the ground the tool stays
  // above, and the speed the honey of each flower type takes from it.
  void WorkAt(Ref<Transform> combCentre, Ref<Transform> ground, float resistance1, float resistance2);

  void Upgrade(float multiplayer);
  void UpgradeToolPower(float count) { power += count; }
  int32_t GetUpgradeLevel() const { return UpgradeLevel; }

  static void Reflect(Fields<CollectingTool>& f);

 private:
  void FollowTouch();
  void Drive();
  void TakePose();
  void MoveToPose(bool pressed, glm::quat rotation, float z);
  void ScrapeCell(Collider& cell);
  void SlowDown(const GameObject& cell);
  void MorphCell(GameObject& cell, float r);
  void PushCellBack(Transform& cell);
  void HandCellToFlow(GameObject& cell);
  void PushFlow(GameObject& flow);
  float SlowShare() const;
  Routine FadeColor();
  void CheckOverweight();
  Ref<MeshRenderer> OverweightRenderer() const;

  Ref<Transform> combCentre_;
  Ref<Transform> ground_;
  Ref<BoxCollider> blade_;      // the contact with honey, on in the pressed pose only
  bool boundsStarted_ = false;  // onScreenPos has been taken since control was turned on
};

}  // namespace game
