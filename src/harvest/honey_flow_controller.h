#pragma once
// What happens to a scraped honey cell: its drop base falls to the ground and leaves a
// growing puddle, the up base follows it down; when the up base lands the comb cell is
// handed back, the puddle goes, a honey-to-jar object is placed for the flower type and
// the honey unit is destroyed. It also shrinks away the cell's cap.
#include <vector>

#include "common/engine.h"
#include "platform/core/event.h"

namespace game {

class HoneyFlowController : public Component {
 public:
  float FloatSpeed = 0.0f;
  float deltaGrow = 0.1f;
  Ref<GameObject> Ground;
  Ref<GameObject> ScrappedHny_1;
  Ref<GameObject> ScrappedHny_2;
  Ref<GameObject> Jar_1;
  Ref<GameObject> Jar_2;
  PooledVector<Ref<GameObject>> ScrappedHoneys;
  Ref<GameObject> current_scrpdHny;
  Ref<GameObject> honey_to_jar_1;
  Ref<GameObject> honey_to_jar_2;
  // Raised with a scraped cell's place as its honey lands: the comb, a layer above, takes
  // the cell back.
  Event<glm::vec3> OnCellFreed;

  void Start_Drop_DownBase(Ref<Transform> dropBase, Ref<Transform> upBase, Ref<GameObject> flowObj,
                           glm::vec3 freedSpace);
  void Start_SmoothDestroy(Ref<Transform> target);

  // A scraped cell whose honey has not landed yet: the comb cell, the up base that lands
  // last and the honey cell, whose layer names the jar it becomes.
  struct Flow {
    glm::vec3 cell{0.0f};
    Ref<Transform> upBase;
    Ref<GameObject> flowObj;
  };
  int FlowingCount() const { return static_cast<int>(flows_.size()); }
  const PooledVector<Flow>& Flows() const { return flows_; }
  // 1 or 2, the jar a honey cell of that layer becomes; 0: none.
  static uint8_t JarKindOf(const GameObject& flowObj);
  // Where the jar of a flow will stand once its up base has landed.
  glm::vec3 JarPlace(const Transform& upBase) const;
  int HoneyToJarPlaced() const { return honeyToJarPlaced_; }
  // A honey-to-jar object of `kind` (1 or 2) standing at `at`, as a flow leaves it or as a
  // restored farm had it; false when the scene has no such jar.
  bool PlaceJar(uint8_t kind, glm::vec3 at);
  // The honey-to-jar objects placed, in the order placed; a gone one reads as null until
  // the next placement drops it.
  const PooledVector<Ref<GameObject>>& PlacedJars() const { return placedJars_; }

  static void Reflect(Fields<HoneyFlowController>& f);

 private:
  float GroundY() const;
  Routine Drop_DownBase(Ref<Transform> dropBase, Ref<Transform> upBase, Ref<GameObject> flowObj, glm::vec3 freedSpace);
  Routine Drop_UpBase(Ref<Transform> dropObj, float ground_y, Ref<GameObject> flowObj, glm::vec3 freedSpace,
                      float fl_speed, bool lerpSpeed, Ref<GameObject> scrapdHny);
  Routine Scale_Down_Obj(Ref<Transform> down_obj_T);
  Routine Scale_Up_Obj(Ref<Transform> up_obj_T);
  Routine SmoothDestroy(Ref<Transform> target);
  Ref<GameObject> PlacePuddle(const Transform& dropBase, const GameObject& flowObj);
  void GrowPuddle(Ref<GameObject> puddle) const;
  void FinishFlow(Transform& upBase, float ground_y, GameObject& flowObj, glm::vec3 freedSpace, Ref<GameObject> puddle);
  Routine StretchY(Ref<Transform> target, float limit, float step);

  PooledVector<Flow> flows_;
  int honeyToJarPlaced_ = 0;
  PooledVector<Ref<GameObject>> placedJars_;
};

}  // namespace game
