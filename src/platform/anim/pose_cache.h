#pragma once
// The poses the animation stage has sampled this frame, by clip and play time. Animators
// that entered a state in the same frame have played it equally long (bees sent out
// together flap in step), so they share one sampling of its clip.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class AnimationClip;

class PoseCache {
 public:
  PoseCache();

  // Forgets the last frame's poses and keeps their room.
  void NewFrame();
  // The value of every curve of `clip`, in curve order, for a state that has played it for
  // `playTime` seconds (see AnimationClip::LocalTime): sampled at the first ask in a frame,
  // shared after that. Valid until the next ask.
  const glm::vec4* Pose(const AnimationClip& clip, float playTime, bool looping);

 private:
  struct Slot {
    const AnimationClip* clip = nullptr;
    uint32_t timeBits = 0;
    bool looping = false;
    uint32_t frame = 0;  // the slot is free unless this is the current frame
    uint32_t first = 0;  // where the pose starts in values_
  };
  Slot& Find(const AnimationClip& clip, uint32_t timeBits, bool looping);
  void Grow();

  std::vector<Slot> slots_;        // open addressing; a power of two in size, at most half full
  std::vector<glm::vec4> values_;  // this frame's poses end to end
  size_t used_ = 0;
  uint32_t frame_ = 1;
};

}  // namespace engine
