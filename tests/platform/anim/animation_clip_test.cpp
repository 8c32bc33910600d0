// Sampling clip curves: before, on, between and after keys, stepped curves, rotations
// blended as rotations, and where a state's play time falls in a looping or held clip.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/math/math.h"

namespace {
using namespace engine;

// The step flag defaults to off, so a curve built without it blends between its keys unless its
// property rules that out.
ClipCurve Curve(ClipProperty property, std::vector<ClipKey> keys, bool step = false) {
  ClipCurve c;
  c.property = property;
  c.step = step;
  c.keys = std::move(keys);
  return c;
}

// Packs a rotation given in degrees the way rotation keys hold it, x, y, z, w. The glm::quat
// constructor takes w first, so reading a sample back has to reorder the parts.
glm::vec4 Rotation(glm::vec3 euler) {
  glm::quat q = math::Euler(euler);
  return {q.x, q.y, q.z, q.w};
}

TEST(AnimationClipTest, CurvesHoldTheirEndsAndBlendOrStepBetweenKeys) {
  // The first key sits at 0.5 so that time 0 falls before it. The keys are one second apart, so at
  // 1.25 the blend is 0.75 and x is 2 * 0.75 = 1.5.
  const ClipCurve linear = Curve(ClipProperty::Position, {{0.5f, glm::vec4(0)}, {1.5f, glm::vec4(2, 4, 6, 0)}});
  const ClipCurve stepped = Curve(ClipProperty::Scale, linear.keys, true);
  // No step flag is passed here, yet 0.5 must still give 1 and not a blended 0.5: an active curve
  // steps because of its property.
  const ClipCurve active = Curve(ClipProperty::Active, {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(0)}});
  struct Case {
    float time;
    float linearX, steppedX, activeX;
  } cases[] = {{0.0f, 0, 0, 1},     {0.5f, 0, 0, 1}, {1.0f, 1, 0, 0},
               {1.25f, 1.5f, 0, 0}, {1.5f, 2, 2, 0}, {9.0f, 2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(linear, c.time).x, c.linearX);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(stepped, c.time).x, c.steppedX);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(active, c.time).x, c.activeX);
  }
  EXPECT_FLOAT_EQ(AnimationClip::Sample(linear, 1.0f).z, 3.0f);
}

TEST(AnimationClipTest, RotationKeysBlendAlongTheArcBetweenThem) {
  const ClipCurve turn = Curve(ClipProperty::Rotation, {{0.0f, Rotation({0, 0, 0})}, {1.0f, Rotation({0, 90, 0})}});
  glm::vec4 v = AnimationClip::Sample(turn, 0.5f);
  glm::vec3 euler = math::ToEuler(glm::quat(v.w, v.x, v.y, v.z));
  EXPECT_NEAR(euler.y, 45.0f, 1e-3f);
  // Averaging the four numbers of the two keys would leave a length of about 0.92, which is no
  // longer a rotation.
  EXPECT_NEAR(glm::length(v), 1.0f, 1e-6f);
}

TEST(AnimationClipTest, PlayTimeWrapsInLoopsAndHoldsAtTheEndOtherwise) {
  AnimationClip clip;
  clip.length = 2.0f;
  struct Case {
    // With a length of 2, a play time of 7 has three whole loops behind it and lands at 1, while
    // the held clip stays at 2.
    float playTime, looping, held;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.5f}, {2.5f, 0.5f, 2.0f}, {7.0f, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(clip.LocalTime(c.playTime, true), c.looping) << c.playTime;
    EXPECT_FLOAT_EQ(clip.LocalTime(c.playTime, false), c.held) << c.playTime;
  }
  // A clip with nothing in it must still give a plain number: a remainder by a zero length would
  // be NaN, which equals nothing.
  AnimationClip empty;
  EXPECT_EQ(empty.LocalTime(3.0f, true), 0.0f);
}

}  // namespace
