/*
 * Binds an Animator to its controller and keeps it listed with the scene's AnimationSystem while
 * it is enabled. Bind resolves the path of each curve to a handle in one flat table, laid out by
 * the controller's firstBinding offsets. Validate walks the same paths but reports the first
 * failure as text, where Bind leaves the slot empty.
 */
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
    // At the last name find returns npos, which min cuts to the path's size. "Petals/Leaf1" gives
    // 0 to 6, then 7 to 12; start becomes 13 and the loop ends. Among children of the same name
    // the first wins.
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
}  // namespace

// ---- life -----------------------------------------------------------------------------

void Animator::Awake() { Bind(); }

void Animator::OnEnable() {
  // With no system yet, nothing is lost: its constructor collects the animators already enabled.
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
      // A state starting at 3 puts its second curve in slot 4. Curves without a target keep an
      // empty handle, so the others' positions hold.
      Handle& slot = targets_[state.firstBinding + i];
      if (curve.property != ClipProperty::BlendShape) {
        slot = target->gameObject().handle();
      } else if (auto* renderer = target->gameObject().GetComponent<SkinnedMeshRenderer>()) {
        slot = renderer->handle();
      }
    }
  }
  // Entering comes last, once the table is complete. The check matters because defaultState is 0
  // even without states.
  if (!controller->states.empty()) Enter(controller->defaultState);
}

void Animator::SeedDeclaredBools() {
  for (const auto& declared : controller->bools) {
    const auto& name = declared.first;  // the web compiler cannot capture structured bindings
    // A bool already in the list keeps its current value, so binding again does not reset it.
    bool known = std::any_of(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
    if (!known) bools_.emplace_back(name, declared.second);
  }
}

}  // namespace engine
