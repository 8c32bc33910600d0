// The tool in contact with honey: pressed in, it slows by the honey's resistance (less its
// power), morphs the cell under it until scraped and hands the scraped cell to the flow;
// flowing honey it touches is pushed down.
#include <cmath>

#include "common/farm.h"
#include "common/names.h"
#include "common/on_layer.h"
#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/audio/audio.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace game {
namespace {
constexpr float kFlowPush = 0.25f;  // flowing honey sinks this far per physics step in contact
constexpr int kScrapeShape = 0;
constexpr float kScraped = 100.0f;
}  // namespace

void CollectingTool::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(tags::Honey)) isScrapping = true;
}

void CollectingTool::OnTriggerStay(Collider& other) {
  if (other.gameObject().CompareTag(tags::Honey)) ScrapeCell(other);
  if (other.gameObject().CompareTag(tags::HoneyFlow)) PushFlow(other.gameObject());
}

void CollectingTool::OnTriggerExit(Collider& other) {
  const GameObject& o = other.gameObject();
  if (o.CompareTag(tags::Honey)) {
    Log("exitt");
    isTrigerred = false;
    isScrapping = false;
    currentSpeed = MoveSpeed;
  }
  if (OnLayer(o, layers::Honey) || OnLayer(o, layers::Honey2)) currentSpeed = MoveSpeed;
}

void CollectingTool::OnCollisionStay(Collider& other) {
  if (other.gameObject().CompareTag(tags::HoneyFlow)) PushFlow(other.gameObject());
}

void CollectingTool::ScrapeCell(Collider& cell) {
  other_collider = cell;
  isTrigerred = true;
  Log("scrapping");
  GameObject& o = cell.gameObject();
  const float r = Ref<CapsuleCollider>(o.GetComponent<CapsuleCollider>())->radius;
  if (vInput_Rot >= 0.0f) return;  // not pressed in: the cell is left alone
  isScrapping = true;
  SlowDown(o);
  delta = (100.0f / r) * (r - (transform().Position().y - o.transform().Position().y));
  MorphCell(o, r);
}

// Each step halves the way to MoveSpeed - resistance + power; power offsets the resistance.
void CollectingTool::SlowDown(const GameObject& cell) {
  if (OnLayer(cell, layers::Honey)) {
    currentSpeed = math::Lerp(currentSpeed, MoveSpeed - flower_1_resistance + power, 0.5f);
  } else if (OnLayer(cell, layers::Honey2)) {
    currentSpeed = math::Lerp(currentSpeed, MoveSpeed - flower_2_resistance + power, 0.5f);
    allowCoroutine = true;
    StartRoutine(FadeColor());
  }
}

// The morph only grows, and only while the tool is pressed deeper than before.
void CollectingTool::MorphCell(GameObject& cell, float r) {
  SkinnedMeshRenderer& mesh = *Ref<SkinnedMeshRenderer>(cell.GetComponent<SkinnedMeshRenderer>());
  const float w = mesh.GetBlendShapeWeight(kScrapeShape);
  if (delta <= w || delta <= hny_morph_treshold) return;
  mesh.SetBlendShapeWeight(kScrapeShape, math::Lerp(w, delta, std::fmin(1.0f, 100.0f / r)));
  Log("Move honey");
  PushCellBack(cell.transform());
  if (mesh.GetBlendShapeWeight(kScrapeShape) >= kScraped) HandCellToFlow(cell);
}

// A positive hnyFloatZ switches the push-back off.
void CollectingTool::PushCellBack(Transform& cell) {
  const float z = cell.LocalPosition().z;
  if (z < z + hnyFloatZ) return;
  cell.SetPosition(cell.Position() - cell.Forward() * (MoveSpeed / 100.0f * Time::deltaTime()));
  glm::vec3 local = cell.LocalPosition();
  if (local.z < hnyFloatZ) cell.SetLocalPosition({local.x, local.y, hnyFloatZ});
}

// The unit holds the cell, its flow group (child 1: drop base and up base below its
// child 0) and its cap (child 2).
void CollectingTool::HandCellToFlow(GameObject& cell) {
  Transform& unit = *Ref<Transform>(cell.transform().Parent());
  Transform& flowGroup = *Ref<Transform>(unit.Child(1));
  Transform& bases = *Ref<Transform>(flowGroup.Child(0));
  cell.SetActive(false);
  flowGroup.gameObject().SetActive(true);
  Sounds::Play(Sound::Scrape);
  HoneyFlowController& flow = *FarmOf(*this).flow;
  flow.Start_SmoothDestroy(unit.Child(2));
  flow.Start_Drop_DownBase(bases.Child(0), bases.Child(1), cell, unit.Position());
}

void CollectingTool::PushFlow(GameObject& flow) {
  Log("HoneyFlow");
  Transform& t = flow.transform();
  t.SetPosition(t.Position() - glm::vec3(0.0f, kFlowPush, 0.0f));
}

}  // namespace game
