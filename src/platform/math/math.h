#pragma once
// Engine maths on GLM, in the world's conventions: left-handed, y up, +z forward, +x right.
// Euler angles are degrees applied roll (z), then pitch (x), then yaw (y): q = qy * qx * qz.
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

// Bit for bit: a zero's sign counts (it can turn an atan2 by half a turn), and a value set
// again as it is compares the same, whatever it holds.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two positions count as the same place when their squared distance is below this.
inline constexpr float kPositionEpsilonSq = 1e-10f;

glm::quat Euler(glm::vec3 degrees);
// Each component in [0, 360); the pitch is taken from [-90, 90] before wrapping.
glm::vec3 ToEuler(glm::quat q);

// Turns +z onto `forward`, keeping `up` as close as possible; a zero forward gives identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

// Component lerp along the shorter arc, then normalised; t clamped to [0, 1].
glm::quat NormalizedBlend(glm::quat a, glm::quat b, float t);
// Spherical interpolation of rotations; t clamped to [0, 1].
glm::quat Slerp(glm::quat a, glm::quat b, float t);
// Direction turned along the great arc, length blended linearly; t clamped to [0, 1].
glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t);

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
bool SamePosition(glm::vec3 a, glm::vec3 b);  // squared distance below kPositionEpsilonSq

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t);
float Sign(float v);  // +1 for zero and positive values, -1 for negative ones
// Triangle wave: rises from 0 to length over `length`, falls back to 0 over the next.
float PingPong(float t, float length);

}  // namespace engine::math
