#pragma once
// A planted flower: sprout until watered, grown and offered to the bees, dry once
// collected, and shrinking away when its plot's cycle ends. It leans away from the
// walking player and stands up again.
#include <memory>
#include <string>

#include "common/engine.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace game {

class Garden;

class Flower : public Component {
 public:
  float GrowSpeed = 0.0f;
  float deltaGrow = 0.0f;
  Ref<Garden> garden;
  bool isCollectable = false;
  bool hasGrown = false;
  bool resetRotCorAllowed = true;
  Ref<GameObject> Honey;  // the honey template a bee carries away
  Ref<Animator> animator;
  std::shared_ptr<Material> Mat_Flower;
  std::shared_ptr<Material> Mat_Flower_Dry;
  std::shared_ptr<Material> Mat_Flower_Leaf;
  std::shared_ptr<Material> Mat_Flower_Leaf_dry;
  float mat_lerp_Time = 0.0f;

  void Start() override;
  void Grow();
  void RemoveFlower();
  void StartWither();
  bool IsDry() const;  // collected: the dry form shows
  bool IsWithering() const { return withering_; }
  // A flower of a restored farm takes the form and speed it had, without the events of
  // getting there: a grown one is ready to collect again, a withering one shrinks on.
  void Restore(bool grown, bool dry, bool withering, float scale, float speed);
  void Rotate(const Transform& effector);
  void ResetRotation();
  Ref<GameObject> GetHoney() const { return Honey; }
  std::string Validate() const override;

  static void Reflect(Fields<Flower>& f);

 private:
  GameObject& Form(int index) const;  // 0 sprout, 1 grown, 2 dry
  bool IsLevel() const;               // standing up, whatever its yaw
  void StartMatLerping(float time);
  // Fades the dry form's parts `first` to `end` (exclusive) from one material to another.
  void FadeParts(const Transform& dry, int first, int end, const std::shared_ptr<Material>& endMaterial,
                 const std::shared_ptr<Material>& startMaterial, float time);
  Routine LerpToMat(Ref<GameObject> part, std::shared_ptr<Material> endMaterial,
                    std::shared_ptr<Material> startMaterial, float time);
  Routine Wither();
  Routine ResetRot(float speed);

  bool restored_ = false;
  bool withering_ = false;
};

}  // namespace game
