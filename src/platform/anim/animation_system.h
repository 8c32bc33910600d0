#pragma once
// The animation system: a scene service and the frame's animation stage, after the tweens
// and before the routines. It advances every active, enabled Animator once a frame, in
// the order they were enabled.
#include <cstddef>
#include <vector>

#include "platform/anim/pose_cache.h"
#include "platform/loop/frame_loop.h"

namespace engine {

class Animator;
class Scene;

class AnimationSystem : public FrameStage {
 public:
  // Takes in the animators already enabled in `scene`; later ones join as they are enabled.
  explicit AnimationSystem(Scene& scene);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void RunStage() override;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const;

 private:
  Scene& scene_;
  // Entries of animators disabled while the stage runs become null and are dropped after it.
  std::vector<Animator*> animators_;
  PoseCache poses_;
  bool running_ = false;
};

}  // namespace engine
