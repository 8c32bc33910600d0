#include "platform/anim/pose_cache.h"

#include <cstring>

#include "platform/anim/animation_clip.h"

namespace engine {
namespace {
// Room for the distinct poses of a small farm, so that play itself never has to grow it.
constexpr size_t kInitialSlots = 256;
constexpr size_t kInitialValues = 512;

size_t Hash(const AnimationClip* clip, uint32_t timeBits, bool looping) {
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(clip));
  const uint64_t key = (address >> 3 << 1 | uint64_t{looping}) ^ (uint64_t{timeBits} << 32);
  return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 32);
}
}  // namespace

PoseCache::PoseCache() : slots_(kInitialSlots) { values_.reserve(kInitialValues); }

void PoseCache::NewFrame() {
  ++frame_;
  used_ = 0;
  values_.clear();
}

// Bit for bit: one play time gives one pose, and no two are taken for the same.
const glm::vec4* PoseCache::Pose(const AnimationClip& clip, float playTime, bool looping) {
  uint32_t timeBits;
  std::memcpy(&timeBits, &playTime, sizeof timeBits);
  if (2 * (used_ + 1) > slots_.size()) Grow();
  Slot& slot = Find(clip, timeBits, looping);
  if (slot.frame != frame_) {
    slot = {&clip, timeBits, looping, frame_, static_cast<uint32_t>(values_.size())};
    ++used_;
    const float time = clip.LocalTime(playTime, looping);
    for (const ClipCurve& curve : clip.curves) values_.push_back(AnimationClip::Sample(curve, time));
  }
  return values_.data() + slot.first;
}

PoseCache::Slot& PoseCache::Find(const AnimationClip& clip, uint32_t timeBits, bool looping) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(&clip, timeBits, looping) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.frame != frame_ || (slot.clip == &clip && slot.timeBits == timeBits && slot.looping == looping))
      return slot;
  }
}

void PoseCache::Grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.frame == frame_) Find(*slot.clip, slot.timeBits, slot.looping) = slot;
  }
}

}  // namespace engine
