#pragma once
// A ground cell of a plot: a tool touching it plants its flower in planting mode and, once
// the plot is fully planted, grows the flower and fades the ground from dry to wet in
// watering mode. The plot fades it back to dry at the end of a cycle.
#include <memory>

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
  void LerpToDryMat();

  static void Reflect(Fields<PointGround>& f);

 private:
  void ToolTouch(Collider& other);
  Routine LerpToWetMaterial();
  Routine LerpToDryMaterial();
};

}  // namespace game
