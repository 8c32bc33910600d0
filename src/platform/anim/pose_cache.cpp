#include "platform/anim/pose_cache.h"

#include <cstring>

#include "platform/anim/animation_clip.h"

namespace engine {
namespace {
// Room for the distinct poses of a small farm, so that play itself never has to grow it.
constexpr size_t kInitialSlots = 256;
constexpr size_t kInitialValues = 512;

size_t Hash(const AnimationClip* clip, uint32_t timeBits) {
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(clip));
  return static_cast<size_t>(((address >> 4) ^ (uint64_t{timeBits} << 20) ^ timeBits) * 0x9E3779B97F4A7C15ull >> 32);
}
}  // namespace

PoseCache::PoseCache() : slots_(kInitialSlots) { values_.reserve(kInitialValues); }

void PoseCache::NewFrame() {
  ++frame_;
  used_ = 0;
  values_.clear();
}

// Bit for bit: one time gives one pose, and no two times are taken for the same.
const glm::vec4* PoseCache::Pose(const AnimationClip& clip, float time) {
  uint32_t timeBits;
  std::memcpy(&timeBits, &time, sizeof timeBits);
  if (2 * (used_ + 1) > slots_.size()) Grow();
  Slot& slot = Find(clip, timeBits);
  if (slot.frame != frame_) {
    slot = {&clip, timeBits, frame_, static_cast<uint32_t>(values_.size())};
    ++used_;
    for (const ClipCurve& curve : clip.curves) values_.push_back(AnimationClip::Sample(curve, time));
  }
  return values_.data() + slot.first;
}

PoseCache::Slot& PoseCache::Find(const AnimationClip& clip, uint32_t timeBits) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(&clip, timeBits) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.frame != frame_ || (slot.clip == &clip && slot.timeBits == timeBits)) return slot;
  }
}

void PoseCache::Grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.frame == frame_) Find(*slot.clip, slot.timeBits) = slot;
  }
}

}  // namespace engine
