#include "garden/flower.h"

#include "common/names.h"
#include "common/on_layer.h"
#include "garden/garden.h"
#include "platform/anim/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

BEEYARD_COMPONENT(Flower);

namespace {
constexpr int kSprout = 0;
constexpr int kGrown = 1;
constexpr int kDry = 2;

// Dry-form parts: a "Flower1" flower has 5 petals, then leaves; a "Flower2" flower has 6
// petals, a part that keeps its colour, leaves, and a last part that keeps its colour.
constexpr int kFlower1Petals = 5;
constexpr int kFlower2Petals = 6;

// How much of the remaining gap one bend or one upright step closes.
constexpr float kBendBlend = 0.1f;
constexpr float kUprightSpeed = 0.1f;

// Euler angles come back in [0, 360); a lean is halved on the signed angle, so a slight
// tilt the other way (reported near 360) stays slight instead of flipping the flower over.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
}  // namespace

void Flower::Reflect(Fields<Flower>& f) {
  f.Field("Honey", &Flower::Honey)
      .Field("animator", &Flower::animator)
      .Field("Mat_Flower", &Flower::Mat_Flower)
      .Field("Mat_Flower_Dry", &Flower::Mat_Flower_Dry)
      .Field("Mat_Flower_Leaf", &Flower::Mat_Flower_Leaf)
      .Field("Mat_Flower_Leaf_dry", &Flower::Mat_Flower_Leaf_dry)
      .Field("mat_lerp_Time", &Flower::mat_lerp_Time);
}

// A restored flower keeps the speed it had.
void Flower::Start() {
  if (restored_) return;
  GrowSpeed = static_cast<float>(Random::Range(20, 25));
  deltaGrow = GrowSpeed / 1000.0f;
}

GameObject& Flower::Form(int index) const { return transform().Child(index)->gameObject(); }

bool Flower::IsDry() const { return Form(kDry).ActiveSelf(); }

void Flower::Grow() {
  if (hasGrown) return;
  if (!Form(kGrown).ActiveSelf()) {
    Form(kSprout).SetActive(false);
    Form(kGrown).SetActive(true);
  }
  animator->SetTrigger(anim::grow);
  isCollectable = true;
  hasGrown = true;
  // The flags are set first: the hive's handler must find this flower collectable.
  garden->AddFlower(*this);
}

void Flower::RemoveFlower() {
  garden->RemoveActiveFlower(*this);
  Form(kGrown).SetActive(false);
  Form(kDry).SetActive(true);
  animator->SetTrigger(anim::wither);
  StartMatLerping(mat_lerp_Time);
}

void Flower::Restore(bool grown, bool dry, bool withering, float scale, float speed) {
  restored_ = true;
  deltaGrow = speed;
  GrowSpeed = speed * 1000.0f;
  hasGrown = grown;
  isCollectable = grown && !dry;
  if (grown || dry) Form(kSprout).SetActive(false);
  if (grown && !dry) {
    Form(kGrown).SetActive(true);
    animator->SetTrigger(anim::grow);
  }
  if (dry) {
    Form(kGrown).SetActive(false);
    Form(kDry).SetActive(true);
    animator->SetTrigger(anim::wither);
    StartMatLerping(0.0f);  // the dry colours at once
  }
  if (!withering) return;
  transform().SetLocalScale(glm::vec3(scale));
  StartWither();
}

void Flower::StartMatLerping(float time) {
  const Transform& dry = Form(kDry).transform();
  const int parts = dry.ChildCount();
  if (OnLayer(gameObject(), layers::Flower1)) {
    FadeParts(dry, 0, kFlower1Petals, Mat_Flower_Dry, Mat_Flower, time);
    FadeParts(dry, kFlower1Petals, parts, Mat_Flower_Leaf_dry, Mat_Flower_Leaf, time);
  } else if (OnLayer(gameObject(), layers::Flower2)) {
    FadeParts(dry, 0, kFlower2Petals, Mat_Flower_Dry, Mat_Flower, time);
    FadeParts(dry, kFlower2Petals + 1, parts - 1, Mat_Flower_Leaf_dry, Mat_Flower_Leaf, time);
  }
}

void Flower::FadeParts(const Transform& dry, int first, int end, const std::shared_ptr<Material>& endMaterial,
                       const std::shared_ptr<Material>& startMaterial, float time) {
  for (int i = first; i < end; ++i) {
    StartRoutine(LerpToMat(dry.Child(i)->gameObject(), endMaterial, startMaterial, time));
  }
}

// The blend factor grows from 0 toward 1, so the colour starts slowly and speeds up.
Routine Flower::LerpToMat(Ref<GameObject> part, std::shared_ptr<Material> endMaterial,
                          std::shared_ptr<Material> startMaterial, float time) {
  float timer = time;
  Ref<MeshRenderer> renderer = part->GetComponent<MeshRenderer>();
  std::shared_ptr<Material> working = Material::Copy(*startMaterial);
  renderer->SetMaterial(working);
  while (timer > 0.0f) {
    working->LerpColorToward(endMaterial->color(), 1.0f - timer / time);
    timer -= Time::deltaTime();
    co_await WaitFrame{};
  }
  renderer->SetSharedMaterial(endMaterial);
}

void Flower::StartWither() {
  withering_ = true;
  StartRoutine(Wither());
}

// The shrink step is per frame. The plot hears of the flower's end while it still
// exists; the object goes a frame later.
Routine Flower::Wither() {
  Form(kGrown).SetActive(false);
  Form(kDry).SetActive(true);
  while (transform().LocalScale().x > 0.0f) {
    glm::vec3 scale = transform().LocalScale() - glm::vec3(deltaGrow);
    // Reaching exactly 0 counts as gone too, or the plot would never hear of this flower.
    if (scale.x <= 0.0f) {
      transform().SetLocalScale(glm::vec3(0.0f));
      garden->DestroyFlower(*this);
    } else {
      transform().SetLocalScale(scale);
    }
    co_await WaitFrame{};
  }
  gameObject().scene().Destroy(&gameObject());
  co_await WaitFrame{};
}

// Leans away from the effector by half its pitch, turned to face away from it; each call
// closes a tenth of the gap. The flower has no parent, so world and local rotation agree.
void Flower::Rotate(const Transform& effector) {
  resetRotCorAllowed = false;
  const glm::vec3 away = transform().Position() - effector.Position();
  const glm::vec3 look = math::ToEuler(math::LookRotation(away, {0.0f, 1.0f, 0.0f}));
  const glm::quat target = math::Euler({Signed(look.x) * 0.5f, look.y, Signed(look.z) * 0.5f});
  transform().SetRotation(math::NormalizedBlend(transform().Rotation(), target, kBendBlend));
}

void Flower::ResetRotation() {
  resetRotCorAllowed = true;
  StartRoutine(ResetRot(kUprightSpeed));
}

// Level: no pitch or roll left to take out; the yaw is the flower's own and stays.
bool Flower::IsLevel() const {
  const glm::vec3 angles = transform().EulerAngles();
  return math::SamePosition({Signed(angles.x), 0.0f, Signed(angles.z)}, glm::vec3(0.0f));
}

// Stands the flower up while keeping its yaw, until it is level or a new bend begins.
Routine Flower::ResetRot(float speed) {
  if (!resetRotCorAllowed) co_return;
  while (!IsLevel()) {
    if (!resetRotCorAllowed) co_return;
    const glm::quat upright = math::Euler({0.0f, transform().LocalEulerAngles().y, 0.0f});
    transform().SetRotation(math::NormalizedBlend(transform().Rotation(), upright, speed));
    co_await WaitFrame{};
  }
  co_await WaitFrame{};
}

std::string Flower::Validate() const {
  if (!animator) return "animator must be set";
  if (transform().ChildCount() < 3) return "a flower needs its sprout, grown and dry forms as children 0, 1 and 2";
  const int parts = transform().Child(kDry)->ChildCount();
  if (OnLayer(gameObject(), layers::Flower1) && parts < kFlower1Petals)
    return "a Flower1 dry form needs at least 5 parts";
  if (OnLayer(gameObject(), layers::Flower2) && parts < kFlower2Petals)
    return "a Flower2 dry form needs at least 6 parts";
  return {};
}

}  // namespace game
