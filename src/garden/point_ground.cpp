#include "garden/point_ground.h"

#include "common/names.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

BEEYARD_COMPONENT(PointGround);

namespace {
// Share of the remaining colour difference a fade covers per second of frame time.
constexpr float kWetRate = 2.0f;
constexpr float kDryRate = 4.0f;
}  // namespace

void PointGround::Reflect(Fields<PointGround>& f) {
  f.Field("flower", &PointGround::flower)
      .Field("animator", &PointGround::animator)
      .Field("DryMaterial", &PointGround::DryMaterial)
      .Field("wetMaterial", &PointGround::wetMaterial)
      .Field("mat_lerp_Time", &PointGround::mat_lerp_Time);
}

// The plot has listed its cells at creation; from now on a cell lives at the scene root.
void PointGround::Start() {
  garden = gameObject().GetComponentInParent<Garden>();
  transform().SetParent(nullptr, true);
  groundObj = transform().Child(0)->gameObject();
}

void PointGround::OnTriggerEnter(Collider& other) { ToolTouch(other); }
void PointGround::OnTriggerStay(Collider& other) { ToolTouch(other); }

// Watering permission is taken before planting, so the touch that plants the last cell
// does not water it as well. Which of the two the touch does, the interface's buttons say.
void PointGround::ToolTouch(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Tool)) return;
  allowedToWater = garden->IsWateringAllowed();
  garden->OnToolTouch.Raise(*this);
}

void PointGround::Plant() {
  allowedToPlant = false;
  const Flower& seed = *flower;
  currentFlower = gameObject().scene().Instantiate(seed, transform().Position(), seed.transform().Rotation());
  currentFlower->garden = garden;
  garden->NotGrownFlowers.push_back(currentFlower);
  garden->PlantedFlowersCount += 1;
  animator->SetBool(anim::morph, true);
  Sounds::Play(Sound::Plant);
  if (garden->PlantedFlowersCount == garden->Rows * garden->Columns) garden->OnFullyPlanted.Raise();
}

// A flower that has withered away is gone; the ground still takes the water. The splash
// is heard once, as the ground turns wet.
void PointGround::Water() {
  if (Flower* planted = currentFlower.Get()) planted->Grow();
  const bool wasWet = wet_;
  StartRoutine(LerpToWetMaterial());
  if (wet_ && !wasWet) Sounds::Play(Sound::Water);
}

void PointGround::LerpToDryMat() { StartRoutine(LerpToDryMaterial()); }

void PointGround::ShowGround(bool wet) {
  wet_ = wet;
  Ref<MeshRenderer>(groundObj->GetComponent<MeshRenderer>())->SetSharedMaterial(wet ? wetMaterial : DryMaterial);
}

Routine PointGround::LerpToWetMaterial() { return FadeGround(wetMaterial, kWetRate, true); }

// A cell that is already dry still runs the whole fade.
Routine PointGround::LerpToDryMaterial() { return FadeGround(DryMaterial, kDryRate, false); }

// Each frame the colour covers the same share of what is left, so it moves fast at first
// and slows toward the target; the target's other properties come in with the swap.
Routine PointGround::FadeGround(std::shared_ptr<Material> target, float rate, bool skipIfShown) {
  if (!mat_lerp_cor_allow) co_return;
  Ref<MeshRenderer> ground = groundObj->GetComponent<MeshRenderer>();
  if (skipIfShown && ground->SharedMaterial() == target) co_return;
  float timer = mat_lerp_Time;
  mat_lerp_cor_allow = false;
  wet_ = target == wetMaterial;
  currentMaterial = Material::Copy(*ground->SharedMaterial());
  ground->SetMaterial(currentMaterial);
  while (timer > 0.0f) {
    currentMaterial->LerpColorToward(target->color(), rate * Time::deltaTime());
    timer -= Time::deltaTime();
    if (timer < 0.0f) break;
    co_await WaitFrame{};
  }
  ground->SetSharedMaterial(target);
  mat_lerp_cor_allow = true;
  currentMaterial.reset();
  co_await WaitFrame{};
}

std::string PointGround::Validate() const {
  if (!flower || !animator || !DryMaterial || !wetMaterial) {
    return "flower, animator, DryMaterial and wetMaterial must be set";
  }
  if (transform().ChildCount() == 0 || !transform().Child(0)->gameObject().GetComponent<MeshRenderer>()) {
    return "the first child must be the visible ground, with a MeshRenderer";
  }
  return {};
}

}  // namespace game
