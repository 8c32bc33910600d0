#pragma once
// An animation clip (scene section "clips"): curves of keyframes over a length of time.
// Each curve drives one property of the animated object or of a descendant named by its
// path of child names ("" = the object itself, "Petals/Leaf1" = a grandchild).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class ClipProperty : uint8_t {
  Position,    // local position
  Rotation,    // local rotation, keyed as Euler degrees, blended as rotations
  Scale,       // local scale
  Active,      // the object's own active flag; always stepped
  BlendShape,  // weight 0..100 of blend shape `blendShape` on the object's SkinnedMeshRenderer
};

struct ClipKey {
  float time = 0.0f;
  glm::vec4 value{0.0f};  // position, scale: xyz; rotation: quaternion xyzw; active, weight: x
};

// A rotation key's value holds the quaternion as x, y, z, w; glm's constructor takes w first.
inline glm::vec4 PackRotation(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat UnpackRotation(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  int32_t blendShape = 0;
  bool step = false;          // each key holds until the next instead of blending toward it
  std::vector<ClipKey> keys;  // at least one, times increasing
};

class AnimationClip {
 public:
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<ClipCurve> curves;

  // Where in the clip a state `playTime` seconds old stands: wrapped when looping,
  // held at the end otherwise.
  float LocalTime(float playTime, bool looping) const;
  // Before the first key: the first key's value; after the last: the last one's.
  static glm::vec4 Sample(const ClipCurve& curve, float time);
};

}  // namespace engine
