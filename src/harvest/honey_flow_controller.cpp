#include "harvest/honey_flow_controller.h"

#include <algorithm>

#include "common/names.h"
#include "common/on_layer.h"
#include "platform/audio/audio.h"

namespace game {

BEEYARD_COMPONENT(HoneyFlowController);

namespace {
constexpr float kDropLandingHeight = 2.0f;  // above the ground: the drop base lands here
constexpr float kParkingDepth = 1.0f;       // below the ground: landed bases wait here
constexpr float kPuddleDepth = 0.5f;
constexpr float kTowardFront = 1.0f;  // puddles and jars lie this far toward world -z
constexpr float kSpeedSpread = 1.5f;
constexpr float kSlowFollowShare = 3.0f;   // the up base first sinks at FloatSpeed / this
constexpr float kFastFollowGrowth = 1.0f;  // per frame
constexpr float kDropStretch = 2.0f;
constexpr float kDropStretchStep = 0.1f;  // per frame
constexpr float kUpStretch = 3.0f;
constexpr float kUpStretchStep = 0.08f;  // per frame
constexpr float kCapWait = 1.0f;
constexpr float kCapShrink = 0.1f;
constexpr float kCapFastShrink = 0.6f;  // once the cap is below half its size
constexpr float kCapLastScale = 0.1f;

// Moves an object along its own backward axis, which points down for the flow's bases.
void MoveBack(Transform& t, float distance) { t.SetPosition(t.Position() - t.Forward() * distance); }

void SetWorldY(Transform& t, float y) {
  glm::vec3 p = t.Position();
  t.SetPosition({p.x, y, p.z});
}
}  // namespace

void HoneyFlowController::Reflect(Fields<HoneyFlowController>& f) {
  f.Field("FloatSpeed", &HoneyFlowController::FloatSpeed)
      .Field("deltaGrow", &HoneyFlowController::deltaGrow)
      .Field("Ground", &HoneyFlowController::Ground)
      .Field("ScrappedHny_1", &HoneyFlowController::ScrappedHny_1)
      .Field("ScrappedHny_2", &HoneyFlowController::ScrappedHny_2)
      .Field("Jar_1", &HoneyFlowController::Jar_1)
      .Field("Jar_2", &HoneyFlowController::Jar_2)
      .Field("honey_to_jar_1", &HoneyFlowController::honey_to_jar_1)
      .Field("honey_to_jar_2", &HoneyFlowController::honey_to_jar_2);
}

float HoneyFlowController::GroundY() const { return Ground->transform().Position().y; }

void HoneyFlowController::Start_Drop_DownBase(Ref<Transform> dropBase, Ref<Transform> upBase, Ref<GameObject> flowObj,
                                              glm::vec3 freedSpace) {
  flows_.push_back({freedSpace, upBase, flowObj});
  StartRoutine(Drop_DownBase(dropBase, upBase, flowObj, freedSpace));
  StartRoutine(Scale_Down_Obj(dropBase->Child(0)));
  StartRoutine(Scale_Up_Obj(upBase->Child(0)));
}

void HoneyFlowController::Start_SmoothDestroy(Ref<Transform> target) { StartRoutine(SmoothDestroy(target)); }

// The drop base falls at a random speed, the up base slowly follows; a drop base that
// reaches the height of its landing exactly lands too.
Routine HoneyFlowController::Drop_DownBase(Ref<Transform> dropBase, Ref<Transform> upBase, Ref<GameObject> flowObj,
                                           glm::vec3 freedSpace) {
  const float y = GroundY() - kParkingDepth;
  const float rand_fl_speed = Random::Range(FloatSpeed / kSpeedSpread, FloatSpeed * kSpeedSpread);
  StartRoutine(Drop_UpBase(upBase, y, flowObj, freedSpace, FloatSpeed / kSlowFollowShare, false, nullptr));
  for (;;) {
    const float landing = GroundY() + kDropLandingHeight;
    if (dropBase->Position().y != landing) {
      MoveBack(*dropBase, rand_fl_speed * Time::deltaTime());
      if (dropBase->Position().y >= landing) {
        co_await WaitFrame{};
        continue;
      }
    }
    SetWorldY(*dropBase, y);
    Ref<GameObject> puddle = PlacePuddle(*dropBase, *flowObj);
    Ref<Transform>(dropBase->Child(0))->gameObject().SetActive(false);
    StartRoutine(Drop_UpBase(upBase, y, flowObj, freedSpace, rand_fl_speed, true, puddle));
    co_return;
  }
}

// A cell of an unknown layer takes the previous landing's template; before any landing it
// leaves no puddle.
Ref<GameObject> HoneyFlowController::PlacePuddle(const Transform& dropBase, const GameObject& flowObj) {
  if (OnLayer(flowObj, layers::Honey)) {
    current_scrpdHny = ScrappedHny_1;
  } else if (OnLayer(flowObj, layers::Honey2)) {
    current_scrpdHny = ScrappedHny_2;
  }
  if (!current_scrpdHny) return nullptr;
  const glm::vec3 at = dropBase.Position();
  const glm::vec3 place{at.x, GroundY() - kPuddleDepth, at.z - kTowardFront};
  GameObject* puddle =
      gameObject().scene().Instantiate(*current_scrpdHny, place, ScrappedHny_1->transform().Rotation());
  std::erase_if(ScrappedHoneys, [](const Ref<GameObject>& p) { return !p; });
  ScrappedHoneys.push_back(puddle);
  return puddle;
}

// Two of these run on each up base: a slow follow from the start, which ends once the unit
// is gone, and after the drop base's landing a fast follow that lands it and finishes the
// flow. An up base that reaches its landing height exactly lands too.
Routine HoneyFlowController::Drop_UpBase(Ref<Transform> dropObj, float ground_y, Ref<GameObject> flowObj,
                                         glm::vec3 freedSpace, float fl_speed, bool lerpSpeed,
                                         Ref<GameObject> scrapdHny) {
  for (;;) {
    if (!lerpSpeed) {
      if (!dropObj || dropObj->Position().y == ground_y) break;
      MoveBack(*dropObj, fl_speed * Time::deltaTime());
      GrowPuddle(scrapdHny);
      co_await WaitFrame{};
      continue;
    }
    if (dropObj->Position().y != ground_y) {
      fl_speed += kFastFollowGrowth;
      MoveBack(*dropObj, fl_speed * Time::deltaTime());
      GrowPuddle(scrapdHny);
      if (dropObj->Position().y >= ground_y) {
        co_await WaitFrame{};
        continue;
      }
    }
    FinishFlow(*dropObj, ground_y, *flowObj, freedSpace, scrapdHny);
    co_return;
  }
  co_await WaitFrame{};
}

void HoneyFlowController::GrowPuddle(Ref<GameObject> puddle) const {
  if (!puddle) return;
  Transform& t = puddle->transform();
  t.SetLocalScale(t.LocalScale() + glm::vec3(deltaGrow * Time::deltaTime()));
}

// The honey has reached the ground: the comb cell is free again, the puddle makes way for
// the honey-to-jar object of the flower type, and the unit goes. Honey placed without a comb
// (a scene for trying the tool) still runs off.
void HoneyFlowController::FinishFlow(Transform& upBase, float ground_y, GameObject& flowObj, glm::vec3 freedSpace,
                                     Ref<GameObject> puddle) {
  Scene& scene = gameObject().scene();
  SetWorldY(upBase, ground_y);
  upBase.gameObject().SetActive(false);
  OnCellFreed.Raise(freedSpace);
  if (puddle) scene.Destroy(puddle.Get());
  const uint8_t kind = JarKindOf(flowObj);
  const glm::vec3 at = upBase.Position();
  if (PlaceJar(kind, {at.x, ground_y + 1.0f, at.z - kTowardFront})) {
    ++honeyToJarPlaced_;
    Sounds::Play(Sound::JarFilled);
  }
  scene.Destroy(&Ref<Transform>(flowObj.transform().Parent())->gameObject());
  auto flow =
      std::find_if(flows_.begin(), flows_.end(), [&flowObj](const Flow& f) { return f.flowObj.Get() == &flowObj; });
  if (flow != flows_.end()) flows_.erase(flow);
}

bool HoneyFlowController::PlaceJar(uint8_t kind, glm::vec3 at) {
  const Ref<GameObject> jar = kind == 1 ? honey_to_jar_1 : kind == 2 ? honey_to_jar_2 : nullptr;
  if (!jar) return false;
  std::erase_if(placedJars_, [](const Ref<GameObject>& placed) { return !placed; });
  placedJars_.push_back(gameObject().scene().Instantiate(*jar, at, glm::identity<glm::quat>()));
  return true;
}

uint8_t HoneyFlowController::JarKindOf(const GameObject& flowObj) {
  if (OnLayer(flowObj, layers::Honey)) return 1;
  if (OnLayer(flowObj, layers::Honey2)) return 2;
  return 0;
}

// As FinishFlow places it: the up base lands at the parking depth, the jar a unit above.
glm::vec3 HoneyFlowController::JarPlace(const Transform& upBase) const {
  const glm::vec3 at = upBase.Position();
  return {at.x, GroundY() - kParkingDepth + 1.0f, at.z - kTowardFront};
}

Routine HoneyFlowController::Scale_Down_Obj(Ref<Transform> down_obj_T) {
  return StretchY(down_obj_T, kDropStretch, kDropStretchStep);
}

Routine HoneyFlowController::Scale_Up_Obj(Ref<Transform> up_obj_T) {
  return StretchY(up_obj_T, kUpStretch, kUpStretchStep);
}

// The stretch is per frame, not per second.
Routine HoneyFlowController::StretchY(Ref<Transform> target, float limit, float step) {
  while (target && target->LocalScale().y < limit) {
    glm::vec3 s = target->LocalScale();
    target->SetLocalScale({s.x, s.y + step, s.z});
    co_await WaitFrame{};
  }
  if (!target) co_return;
  glm::vec3 s = target->LocalScale();
  target->SetLocalScale({s.x, limit, s.z});
  co_await WaitFrame{};
}

// From a scale of 1 the cap shrinks by a tenth a frame, faster once below half, and goes.
Routine HoneyFlowController::SmoothDestroy(Ref<Transform> target) {
  co_await WaitSeconds{kCapWait};
  if (!target) co_return;
  float delta = kCapShrink;
  while (target && target->LocalScale().x > 0.0f) {
    target->SetLocalScale(target->LocalScale() - glm::vec3(delta));
    if (target->LocalScale().x < 0.5f) delta = kCapFastShrink;
    if (target->LocalScale().x < 0.0f) {
      target->SetLocalScale(glm::vec3(kCapLastScale));
      break;
    }
    co_await WaitFrame{};
  }
  if (target) gameObject().scene().Destroy(&target->gameObject());
  co_await WaitFrame{};
}

}  // namespace game
