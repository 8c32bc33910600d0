#include "platform/math/math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {
namespace {

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

// Below this cosine of the pitch, yaw and roll turn about one axis and cannot be told
// apart (a quaternion built at exactly ±90° reads about 1e-7).
constexpr double kGimbalCos = 1e-5;
// Vectors shorter than this carry no usable direction.
constexpr float kNoDirection = 1e-10f;

float WrapDegrees(double radians) {
  float degrees = std::fmod(static_cast<float>(glm::degrees(radians)), 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees >= 360.0f ? 0.0f : degrees;  // a tiny negative wraps to exactly 360
}

// A unit axis perpendicular to `direction` (unit): the up axis where it can be, so that
// turns between horizontal opposites stay horizontal.
glm::vec3 AnyPerpendicular(glm::vec3 direction) {
  glm::vec3 axis = kUp - direction * glm::dot(direction, kUp);
  if (glm::length2(axis) < 1e-6f) axis = kRight - direction * glm::dot(direction, kRight);
  return glm::normalize(axis);
}

}  // namespace

glm::quat Euler(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 ToEuler(glm::quat q) {
  // In double: the pitch near ±90° is read from matrix entries close to 1.
  glm::dmat4 m = glm::mat4_cast(glm::normalize(glm::dquat(q)));
  double yaw, pitch, roll;
  glm::extractEulerAngleYXZ(m, yaw, pitch, roll);
  if (std::cos(pitch) < kGimbalCos) {
    // Looking straight up or down: yaw and roll share one axis, so the whole turn goes to
    // yaw, read from where +x went.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < kNoDirection) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  // Up along forward (or zero) leaves the roll open: take the shortest turn from +z.
  if (glm::length2(right) <= 1e-12f * glm::length2(up)) return glm::rotation(kForward, forward);
  // quatLookAtLH only normalises a right vector longer than about 3e-3, so hand it an up
  // exactly perpendicular to forward.
  return glm::quatLookAtLH(forward, glm::cross(forward, glm::normalize(right)));
}

glm::quat NormalizedBlend(glm::quat a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::lerp(a, b, Clamp01(t)));
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t) {
  t = Clamp01(t);
  float lengthA = glm::length(a);
  float lengthB = glm::length(b);
  // Without a direction at one end there is no arc: the length blend is the whole move.
  if (lengthA < kNoDirection || lengthB < kNoDirection) return Lerp(a, b, t);
  glm::vec3 from = a / lengthA;
  glm::vec3 to = b / lengthB;
  // glm's vector slerp divides by the sine of the arc; turning about the axis works for
  // equal and opposite directions too.
  glm::vec3 axis = glm::cross(from, to);
  float sine = glm::length(axis);
  float arc = std::atan2(sine, glm::dot(from, to));
  axis = sine > 1e-12f ? axis / sine : AnyPerpendicular(from);
  return glm::angleAxis(arc * t, axis) * from * glm::mix(lengthA, lengthB, t);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
  glm::vec3 offset = target - current;
  float distance = glm::length(offset);
  if (distance <= maxDistance || distance == 0) return target;
  return current + offset * (maxDistance / distance);
}

bool SamePosition(glm::vec3 a, glm::vec3 b) { return glm::distance2(a, b) < kPositionEpsilonSq; }

float Clamp(float v, float lo, float hi) { return glm::clamp(v, lo, hi); }
float Clamp01(float v) { return glm::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return glm::mix(a, b, Clamp01(t)); }
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return glm::mix(a, b, Clamp01(t)); }
glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) { return glm::mix(a, b, Clamp01(t)); }
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

float PingPong(float t, float length) {
  if (length <= 0) return 0;
  float phase = std::fmod(t, 2 * length);
  if (phase < 0) phase += 2 * length;
  return length - std::abs(phase - length);
}

}  // namespace engine::math
