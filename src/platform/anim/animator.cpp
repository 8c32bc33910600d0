#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {

BEEYARD_COMPONENT(Animator);

namespace {
// The descendant at a path of child names ("" is `root` itself); null when there is none.
Transform* FindBelow(const Transform& root, std::string_view path) {
  Transform* at = const_cast<Transform*>(&root);
  size_t start = 0;
  while (at && start < path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view name = path.substr(start, end - start);
    Transform* next = nullptr;
    for (Transform* child : at->Children()) {
      if (child->gameObject().Name() == name) {
        next = child;
        break;
      }
    }
    at = next;
    start = end + 1;
  }
  return at;
}

void ApplyCurve(const ClipCurve& curve, Handle target, float time) {
  const glm::vec4 v = AnimationClip::Sample(curve, time);
  if (curve.property == ClipProperty::BlendShape) {
    if (auto* renderer = Ref<SkinnedMeshRenderer>::FromHandle(target).Get()) {
      renderer->SetBlendShapeWeight(curve.blendShape, v.x);
    }
    return;
  }
  GameObject* object = Ref<GameObject>::FromHandle(target).Get();
  if (!object) return;
  Transform& t = object->transform();
  switch (curve.property) {
    case ClipProperty::Position: t.SetLocalPosition(glm::vec3(v)); break;
    case ClipProperty::Rotation: t.SetLocalRotation(UnpackRotation(v)); break;
    case ClipProperty::Scale: t.SetLocalScale(glm::vec3(v)); break;
    case ClipProperty::Active:
      if (object->ActiveSelf() != (v.x > 0.5f)) object->SetActive(v.x > 0.5f);
      break;
    case ClipProperty::BlendShape: break;
  }
}
}  // namespace

// ---- parameters -----------------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [key, v] : bools_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [key, v] : bools_) {
    if (key == name) return v;
  }
  return controller && controller->DefaultOf(name);
}

void Animator::SetTrigger(std::string_view name) {
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// ---- life -----------------------------------------------------------------------------

void Animator::Awake() { Bind(); }

void Animator::OnEnable() {
  if (auto* system = gameObject().scene().Service<AnimationSystem>()) system->Add(*this);
}

void Animator::OnDisable() {
  if (auto* system = gameObject().scene().Service<AnimationSystem>()) system->Remove(*this);
}

std::string Animator::Validate() const {
  if (!controller) return {};
  for (const AnimatorState& state : controller->states) {
    if (!state.clip) continue;
    for (const ClipCurve& curve : state.clip->curves) {
      Transform* target = FindBelow(transform(), curve.path);
      if (!target) return "state '" + state.name + "' animates '" + curve.path + "', which is not below this object";
      if (curve.property == ClipProperty::BlendShape && !target->gameObject().GetComponent<SkinnedMeshRenderer>()) {
        return "state '" + state.name + "' morphs '" + curve.path + "', which has no SkinnedMeshRenderer";
      }
    }
  }
  return {};
}

// The controller's curves are matched to objects once, when it is first seen.
void Animator::Bind() {
  boundTo_ = controller;
  targets_.assign(controller ? controller->bindingCount : 0, Handle{});
  state_ = -1;
  if (!controller) return;
  SeedDeclaredBools();
  for (const AnimatorState& state : controller->states) {
    if (!state.clip) continue;
    for (size_t i = 0; i < state.clip->curves.size(); ++i) {
      const ClipCurve& curve = state.clip->curves[i];
      Transform* target = FindBelow(transform(), curve.path);
      if (!target) continue;
      Handle& slot = targets_[state.firstBinding + i];
      if (curve.property != ClipProperty::BlendShape) {
        slot = target->gameObject().handle();
      } else if (auto* renderer = target->gameObject().GetComponent<SkinnedMeshRenderer>()) {
        slot = renderer->handle();
      }
    }
  }
  if (!controller->states.empty()) Enter(controller->defaultState);
}

void Animator::SeedDeclaredBools() {
  for (const auto& declared : controller->bools) {
    const auto& name = declared.first;  // the web compiler cannot capture structured bindings
    bool known = std::any_of(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
    if (!known) bools_.emplace_back(name, declared.second);
  }
}

// ---- playback -------------------------------------------------------------------------

const AnimatorState* Animator::CurrentState() const {
  return controller == boundTo_ && state_ >= 0 ? &controller->states[static_cast<size_t>(state_)] : nullptr;
}

void Animator::Tick(float deltaTime) {
  if (controller != boundTo_) Bind();
  if (state_ < 0) return;
  if (!justEntered_) stateTime_ += deltaTime * controller->states[static_cast<size_t>(state_)].speed;
  justEntered_ = false;
  ApplyPose();
  if (TakeTransition()) {
    ApplyPose();
    justEntered_ = false;
  }
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  justEntered_ = true;
  poseHeld_ = false;
}

// Listed order; a transition from "any" state back into the current one restarts it only
// when a trigger asks for that (a bool alone would restart it every frame).
bool Animator::TakeTransition() {
  for (const AnimatorTransition& t : controller->transitions) {
    if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && t.trigger.empty()) continue;
    if (!Allows(t)) continue;
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    Enter(t.to);
    return true;
  }
  return false;
}

bool Animator::Allows(const AnimatorTransition& t) const {
  for (const BoolCondition& b : t.bools) {
    if (GetBool(b.parameter) != b.value) return false;
  }
  if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
  if (t.exitTime >= 0.0f) {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    // A state without a clip has nothing to wait for.
    if (s.clip && stateTime_ < t.exitTime * s.clip->length) return false;
  }
  return true;
}

void Animator::ApplyPose() {
  if (poseHeld_) return;
  const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
  if (!s.clip) {
    poseHeld_ = true;
    return;
  }
  const float time = s.clip->LocalTime(stateTime_, s.loop);
  for (size_t i = 0; i < s.clip->curves.size(); ++i) ApplyCurve(s.clip->curves[i], targets_[s.firstBinding + i], time);
  poseHeld_ = !s.loop && stateTime_ >= s.clip->length;
}

}  // namespace engine
