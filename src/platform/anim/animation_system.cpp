/*
 * Keeps the scene's list of enabled animators and ticks them in list order, all drawing on one
 * pose cache. The list can change while it is walked. Additions go on the end, removals only blank
 * their slot, and RunStage drops the blanks once the walk is over.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace engine {

AnimationSystem::AnimationSystem(Scene& scene) : scene_(scene) {
  scene_.SetService<AnimationSystem>(this);
  for (Animator* a : scene_.FindObjectsOfType<Animator>()) {
    if (a->IsActiveAndEnabled()) Add(*a);
  }
}

AnimationSystem::~AnimationSystem() {
  // A system that has since taken over the service stays registered.
  if (scene_.Service<AnimationSystem>() == this) scene_.SetService<AnimationSystem>(nullptr);
}

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing during the walk would shift later entries down, so the next animator would miss its
  // tick and the last index would overrun.
  if (running_) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

size_t AnimationSystem::Count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::RunStage() {
  const float deltaTime = Time::deltaTime();
  running_ = true;
  poses_.NewFrame();
  // By index and up to the count at the start: a pose that switches objects on may
  // enable more animators, which start next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    if (Animator* a = animators_[i]) a->Tick(deltaTime, poses_);
  }
  running_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace engine
