#pragma once
// A ground cell of a plot: a tool touching it plants its flower in planting mode and, once
// the plot is fully planted, grows the flower and fades the ground from dry to wet in
// watering mode. The plot fades it back to dry at the end of a cycle.
#include <memory>
#include <string>

#include "common/engine.h"

namespace engine {
class Animator;
class Collider;
class Material;
}  // namespace engine

namespace game {

class Flower;
class Garden;

class PointGround : public Component {
 public:
  Ref<Flower> flower;  // the flower template this cell plants
  bool allowedToPlant = true;
  Ref<Garden> garden;
  bool allowedToWater = false;
  Ref<Flower> currentFlower;
  Ref<Animator> animator;
  std::shared_ptr<Material> currentMaterial;
  std::shared_ptr<Material> DryMaterial;
  std::shared_ptr<Material> wetMaterial;
  float mat_lerp_Time = 0.0f;
  bool mat_lerp_cor_allow = true;
  Ref<GameObject> groundObj;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  // What a tool's touch does while the plant or the water button is on (Garden::OnToolTouch).
  void Plant();
  void Water();
  void LerpToDryMat();
  // The ground shows (or is fading to) the wet look.
  bool IsWet() const { return wet_; }
  // A restored farm's ground, at once.
  void ShowGround(bool wet);
  std::string Validate() const override;

  static void Reflect(Fields<PointGround>& f);

 private:
  void ToolTouch(Collider& other);
  Routine LerpToWetMaterial();
  Routine LerpToDryMaterial();
  // Fades the ground's colour toward `target` by `rate` x frame time a frame, then shows
  // `target` itself; with `skipIfShown` a ground that already shows it is left alone.
  Routine FadeGround(std::shared_ptr<Material> target, float rate, bool skipIfShown);

  bool wet_ = false;
};

}  // namespace game
