/*
 * Maps a state's play time to a time within the clip, and a time to a curve's value between its
 * neighbouring keys.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
float AnimationClip::LocalTime(float playTime, bool looping) const {
  // Leaving early for length 0 keeps fmod from a zero divisor. With length 0.2, play time 0.5
  // wraps to 0.1 or holds at 0.2.
  if (length <= 0.0f || playTime <= 0.0f) return 0.0f;
  return looping ? std::fmod(playTime, length) : std::min(playTime, length);
}

glm::vec4 AnimationClip::Sample(const ClipCurve& curve, float time) {
  const std::vector<ClipKey>& keys = curve.keys;
  // Finds the first key strictly after `time`, so a time exactly on a key yields that key's value.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& key) { return t < key.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const ClipKey& a = *(next - 1);
  if (curve.step || curve.property == ClipProperty::Active) return a.value;
  const ClipKey& b = *next;
  const float f = (time - a.time) / (b.time - a.time);
  if (curve.property == ClipProperty::Rotation) {
    return PackRotation(glm::slerp(UnpackRotation(a.value), UnpackRotation(b.value), f));
  }
  return glm::mix(a.value, b.value, f);
}

}  // namespace engine
