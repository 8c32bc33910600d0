// An animator's playback: time in the current state, transitions, and the pose written to
// the objects its clips name.

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/pose_cache.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

void ApplyCurve(const ClipCurve& curve, Handle target, glm::vec4 v) {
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
    case ClipProperty::Position:
      if (!math::SameBits(glm::vec3(v), t.LocalPosition())) t.SetLocalPosition(glm::vec3(v));
      break;
    case ClipProperty::Rotation:
      if (!math::SameBits(glm::normalize(UnpackRotation(v)), t.LocalRotation())) t.SetLocalRotation(UnpackRotation(v));
      break;
    case ClipProperty::Scale:
      if (!math::SameBits(glm::vec3(v), t.LocalScale())) t.SetLocalScale(glm::vec3(v));
      break;
    case ClipProperty::Active:
      if (object->ActiveSelf() != (v.x > 0.5f)) object->SetActive(v.x > 0.5f);
      break;
    case ClipProperty::BlendShape: break;
  }
}
}  // namespace

const AnimatorState* Animator::CurrentState() const {
  return controller == boundTo_ && state_ >= 0 ? &controller->states[static_cast<size_t>(state_)] : nullptr;
}

void Animator::Tick(float deltaTime, PoseCache& poses) {
  if (controller != boundTo_) Bind();
  if (state_ < 0) return;
  if (!justEntered_) stateTime_ += deltaTime * controller->states[static_cast<size_t>(state_)].speed;
  justEntered_ = false;
  ApplyPose(poses);
  if (TakeTransition()) {
    ApplyPose(poses);
    justEntered_ = false;
  }
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  justEntered_ = true;
  poseHeld_ = false;
  conditionsChanged_ = true;
}

// Listed order; a transition from "any" state back into the current one restarts it only
// when a trigger asks for that (a bool alone would restart it every frame). While the
// state and the parameters stay as they were at the last look, only a transition that
// waits for its exit time can come to hold.
bool Animator::TakeTransition() {
  const bool onlyTimed = !conditionsChanged_;
  conditionsChanged_ = false;
  for (const AnimatorTransition& t : controller->transitions) {
    if (onlyTimed && t.exitTime < 0.0f) continue;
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

void Animator::ApplyPose(PoseCache& poses) {
  if (poseHeld_) return;
  const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
  if (!s.clip) {
    poseHeld_ = true;
    return;
  }
  const glm::vec4* pose = poses.Pose(*s.clip, stateTime_, s.loop);
  for (size_t i = 0; i < s.clip->curves.size(); ++i)
    ApplyCurve(s.clip->curves[i], targets_[s.firstBinding + i], pose[i]);
  poseHeld_ = !s.loop && stateTime_ >= s.clip->length;
}

}  // namespace engine
