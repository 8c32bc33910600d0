/*
 * Checks the math helpers against values worked out by hand, mostly as tables of cases run through
 * one loop. Rotations are built from Euler degrees, applied to axis vectors or read back, and
 * compared in ways that allow for a quaternion's two signs and for angles that wrap at 360. The
 * look rotation and blend tests build their expected rotations with Euler, so a fault there shows
 * up in them as well; read the Euler results first. The vector and scalar tests add the edge
 * cases: zero vectors, opposite directions and factors outside 0 to 1.
 */
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/string_cast.hpp>

namespace engine::math {
namespace {

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};
// About 0.7071, the size of both coordinates of a unit vector at 45 degrees between two axes.
const float kHalfRoot2 = std::sqrt(0.5f);

// The tolerance bounds the distance between the two points, not the gap on each axis.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_LE(glm::length(actual - expected), tolerance)
      << glm::to_string(actual) << " expected " << glm::to_string(expected);
}

// q and -q are the same rotation.
void ExpectSameRotation(glm::quat actual, glm::quat expected, float tolerance = 1e-5f) {
  // With actual equal to -expected the difference has length 2 and the sum length 0, so the
  // smaller of the two is the real gap.
  float gap = std::min(glm::length(actual - expected), glm::length(actual + expected));
  EXPECT_LE(gap, tolerance) << glm::to_string(actual) << " expected " << glm::to_string(expected);
}

// Degrees equal modulo 360 (359.99999 reads as 0).
void ExpectSameAngles(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) {
    // For 359.9999 against 0 the gap is 359.9999, and the way round the other side, 0.0001, is the
    // one that counts.
    float gap = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    EXPECT_LE(std::min(gap, 360.0f - gap), 1e-3f)
        << "component " << i << ": " << glm::to_string(actual) << " expected " << glm::to_string(expected);
  }
}

TEST(EulerTest, TurnsAxesInRollPitchYawOrder) {
  struct Case {
    glm::vec3 degrees, from, to;
  };
  // Roll turns about z, then pitch about x, then yaw about y. With {90, 90, 0} the pitch leaves +x
  // where it is, since that is its own axis, and the yaw then carries it to -z. Positive pitch
  // tips forward downwards.
  const Case cases[] = {
      {{0, 0, 0}, kForward, kForward},
      {{90, 0, 0}, kForward, -kUp},
      {{-90, 0, 0}, kForward, kUp},
      {{0, 90, 0}, kForward, kRight},
      {{0, 180, 0}, kForward, -kForward},
      {{0, 0, 90}, kRight, kUp},
      // Pitch before yaw: the other order would send +x to +y.
      {{90, 90, 0}, kRight, -kForward},
      // Roll before pitch: the other order would send +x to +y.
      {{90, 0, 90}, kRight, kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.degrees));
    ExpectNear(Euler(c.degrees) * c.from, c.to);
  }
}

TEST(EulerTest, ReadsBackEachAngleInZeroTo360) {
  struct Case {
    glm::vec3 degrees, readBack;
  };
  // At a pitch of 90 yaw and roll turn about the same axis and only their difference matters: yaw
  // 30 and roll 20 read back as yaw 10. At -90 it is their sum, so the same pair reads back as yaw
  // 50.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      // Pitch beyond 90 comes back as the same rotation with the pitch in [-90, 90].
      {{100, 0, 0}, {80, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Straight up or down: the whole turn goes to yaw, roll 0.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.degrees));
    glm::vec3 readBack = ToEuler(Euler(c.degrees));
    for (int i = 0; i < 3; ++i) {
      // The range needs its own check, because ExpectSameAngles takes 360 and 0 for the same
      // angle.
      EXPECT_GE(readBack[i], 0.0f);
      EXPECT_LT(readBack[i], 360.0f);
    }
    ExpectSameAngles(readBack, c.readBack);
  }
}

TEST(EulerTest, ReadBackRebuildsTheSameRotation) {
  // The values crowd around 90 and -90, where yaw and roll can no longer be told apart. The angles
  // themselves may come back different, so the test compares the rotations they build.
  const float pitches[] = {-90, -89.9995f, -89.9f, -45, 0, 30, 89.99f, 90, 135, 180, 270};
  const float yaws[] = {0, 45, 180, 300};
  const float rolls[] = {0, 10, 200, -75};
  for (float pitch : pitches) {
    for (float yaw : yaws) {
      for (float roll : rolls) {
        glm::quat q = Euler({pitch, yaw, roll});
        SCOPED_TRACE(glm::to_string(glm::vec3(pitch, yaw, roll)));
        ExpectSameRotation(Euler(ToEuler(q)), q);
      }
    }
  }
  // Not built from Euler angles at all, and not of unit length.
  ExpectSameRotation(Euler(ToEuler(glm::quat(2, 1, -3, 0.5f))), glm::normalize(glm::quat(2, 1, -3, 0.5f)));
}

TEST(LookRotationTest, TurnsForwardOntoTheDirectionKeepingUp) {
  // The direction (1, 1, 1) has length sqrt(3) and rises by 1, which makes about 35.26 degrees. It
  // is negated because looking up is a negative pitch.
  const float diagonalPitch = -glm::degrees(std::asin(1 / std::sqrt(3.0f)));
  struct Case {
    glm::vec3 forward, up, expectedDegrees;
  };
  // Neither vector has to be of unit length, and up need not be at right angles to forward: {0, 1,
  // 1} gives the same result as straight up. A sideways up shows as roll: 270 degrees about z
  // carries +y to +x. A zero forward gives no rotation.
  const Case cases[] = {
      {kForward, kUp, {0, 0, 0}},
      {-kForward, kUp, {0, 180, 0}},
      {kRight, kUp, {0, 90, 0}},
      {-kRight, kUp, {0, 270, 0}},
      {{1, 0, 1}, kUp, {0, 45, 0}},
      {{1, 1, 1}, kUp, {diagonalPitch, 45, 0}},
      {{0, 0, 2}, {0, 5, 0}, {0, 0, 0}},
      {kForward, {0, 1, 1}, {0, 0, 0}},
      {kForward, {0, 1e-3f, 1}, {0, 0, 0}},
      {kForward, kRight, {0, 0, 270}},
      {{0, 0, 0}, kUp, {0, 0, 0}},
      // Forward along up: the shortest turn from +z.
      {kUp, kUp, {-90, 0, 0}},
      {-kUp, kUp, {90, 0, 0}},
      {kForward, kForward, {0, 0, 0}},
      {-kForward, -kForward, {0, 180, 0}},
      {kRight, {0, 0, 0}, {0, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.forward) + " up " + glm::to_string(c.up));
    ExpectSameRotation(LookRotation(c.forward, c.up), Euler(c.expectedDegrees));
  }
}

TEST(RotationBlendTest, FollowsTheShorterArcWithTClamped) {
  using Blend = glm::quat (*)(glm::quat, glm::quat, float);
  const Blend nlerp = NormalizedBlend;
  // Slerp also has a version for vectors, so the lambda picks the quaternion one. It captures
  // nothing and therefore converts to the plain function pointer.
  const Blend slerp = [](glm::quat a, glm::quat b, float t) { return Slerp(a, b, t); };
  struct Case {
    const char* name;
    Blend blend;
    glm::quat a, b;
    float t;
    glm::quat expected;
  };
  const glm::quat none = Euler({0, 0, 0});
  const glm::quat yaw90 = Euler({0, 90, 0});
  // From yaw 10 to yaw 350 the short way is 20 degrees through 0, not 340 through 180. The
  // constant speed row tells the two blends apart: a quarter of 120 degrees is 30, where a
  // normalised blend would reach only about 27.8.
  const Case cases[] = {
      {"nlerp halfway", nlerp, none, yaw90, 0.5f, Euler({0, 45, 0})},
      {"nlerp other sign of b", nlerp, none, -yaw90, 0.5f, Euler({0, 45, 0})},
      {"nlerp across 0", nlerp, Euler({0, 10, 0}), Euler({0, 350, 0}), 0.5f, none},
      {"nlerp t below 0", nlerp, none, yaw90, -1, none},
      {"nlerp t above 1", nlerp, none, yaw90, 2, yaw90},
      {"slerp constant speed", slerp, none, Euler({0, 120, 0}), 0.25f, Euler({0, 30, 0})},
      {"slerp other sign of b", slerp, none, -yaw90, 0.5f, Euler({0, 45, 0})},
      {"slerp across 0", slerp, Euler({0, 10, 0}), Euler({0, 350, 0}), 0.5f, none},
      {"slerp t below 0", slerp, none, yaw90, -1, none},
      {"slerp t above 1", slerp, none, yaw90, 1.5f, yaw90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glm::quat blended = c.blend(c.a, c.b, c.t);
    // The result must be a unit quaternion, held here to a tighter bound than the rotation
    // comparison gives.
    EXPECT_NEAR(glm::length(blended), 1.0f, 1e-6f);
    ExpectSameRotation(blended, c.expected);
  }
}

// From one vector towards another by an amount (a blend factor or a distance).
struct StepCase {
  glm::vec3 from, to;
  float amount;
  glm::vec3 expected;
};

TEST(VectorSlerpTest, TurnsAlongTheArcAndBlendsLength) {
  // Direction and length blend separately. From length 2 to length 4 the halfway vector has length
  // 3 at 45 degrees, so both coordinates are 3 * 0.7071. A zero vector has no direction and
  // borrows that of the other end, while its length still counts as 0.
  const StepCase cases[] = {
      {kRight, kForward, 0.5f, {kHalfRoot2, 0, kHalfRoot2}},
      {2.0f * kRight, 4.0f * kForward, 0.5f, {3 * kHalfRoot2, 0, 3 * kHalfRoot2}},
      // A third of the way: 30 degrees round, length 1 + (3 - 1) / 3.
      {kRight, 3.0f * kUp, 1.0f / 3, 5.0f / 3 * glm::vec3(std::sqrt(0.75f), 0.5f, 0)},
      {kRight, kUp, -1, kRight},
      {kRight, kUp, 2, kUp},
      {kRight, 3.0f * kRight, 0.5f, 2.0f * kRight},
      {{0, 0, 0}, 2.0f * kForward, 0.5f, kForward},
      {2.0f * kForward, {0, 0, 0}, 0.25f, 1.5f * kForward},
      {{0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 0}},
      // Opposite directions: any arc will do; horizontal ones turn about up.
      {kRight, -kRight, 0.5f, -kForward},
      {kRight, -2.0f * kRight, 1, -2.0f * kRight},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(glm::to_string(c.from) + " to " + glm::to_string(c.to) + " t " + std::to_string(c.amount));
    ExpectNear(Slerp(c.from, c.to, c.amount), c.expected);
  }
  // Opposite vertical directions still find a perpendicular.
  glm::vec3 midway = Slerp(kUp, -kUp, 0.5f);
  // Turning about up would leave a vertical vector where it is. Any horizontal direction is right
  // here, so only the length and the right angle are checked.
  EXPECT_NEAR(glm::length(midway), 1, 1e-6f);
  EXPECT_NEAR(glm::dot(midway, kUp), 0, 1e-6f);
}

TEST(MoveTowardsTest, StepsAtMostMaxDistanceAndLandsExactly) {
  // The distance from the origin to (0, 3, 4) is 5, so a step of 2.5 covers half. The row with
  // equal ends has a distance of 0, where dividing by the distance would give NaN.
  const StepCase cases[] = {
      {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}}, {{1, 1, 1}, {1, 1, 1.25f}, 5, {1, 1, 1.25f}},
      {{0, 0, 0}, {0, 3, 4}, 5, {0, 3, 4}},       {{0, 0, 0}, {0, 3, 4}, 0, {0, 0, 0}},
      {{2, 2, 2}, {2, 2, 2}, 0, {2, 2, 2}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(glm::to_string(c.from) + " to " + glm::to_string(c.to));
    glm::vec3 moved = MoveTowards(c.from, c.to, c.amount);
    ExpectNear(moved, c.expected);
    if (c.expected == c.to) {
      EXPECT_EQ(moved, c.to);  // an overshoot lands exactly
    }
  }
}

// The bound of 1e-10 on the square means a distance of 1e-5.
TEST(SamePositionTest, ComparesSquaredDistanceWith1eMinus10) {
  EXPECT_TRUE(SamePosition({1, 2, 3}, {1, 2, 3}));
  EXPECT_TRUE(SamePosition({0, 0, 0}, {0, 0, 9e-6f}));           // 8.1e-11
  EXPECT_FALSE(SamePosition({0, 0, 0}, {0, 0, 1.1e-5f}));        // 1.21e-10
  EXPECT_FALSE(SamePosition({0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}));  // 1.08e-10 over three axes
}

TEST(ScalarTest, ClampLerpSign) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp(2, 0, 3), 2);
  EXPECT_EQ(Clamp01(1.5f), 1);
  EXPECT_EQ(Clamp01(-0.5f), 0);
  // The factor is clamped as well: 2 + (6 - 2) * 0.25 is 3, while a factor of 2 stops at 6 and one
  // of -1 at 2.
  EXPECT_EQ(Lerp(2, 6, 0.25f), 3);
  EXPECT_EQ(Lerp(2, 6, 2), 6);
  EXPECT_EQ(Lerp(2, 6, -1), 2);
  EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(4), 1.5f), glm::vec3(4));
  EXPECT_EQ(Lerp(glm::vec4(0), glm::vec4(4), 0.5f), glm::vec4(2));
  EXPECT_EQ(Lerp(glm::vec4(1), glm::vec4(4), -3), glm::vec4(1));
  // Zero counts as positive, with either sign bit.
  EXPECT_EQ(Sign(0), 1);
  EXPECT_EQ(Sign(-0.0f), 1);
  EXPECT_EQ(Sign(3), 1);
  EXPECT_EQ(Sign(-1e-30f), -1);
}

TEST(PingPongTest, RisesAndFallsWithPeriodTwiceTheLength) {
  struct Case {
    float t, length, expected;
  };
  // With length 2 the period is 4. For t 6.5 that leaves 2.5, which is past the top, so the value
  // is 4 - 2.5 = 1.5; t -1 wraps to 3 and gives 1. A length of zero or below gives 0.
  const Case cases[] = {
      {0, 2, 0},  {1, 2, 1},        {2, 2, 2},          {3, 2, 1},          {4, 2, 0}, {5, 2, 1},  {6.5f, 2, 1.5f},
      {-1, 2, 1}, {-3.5f, 2, 0.5f}, {0.3f, 0.5f, 0.3f}, {0.8f, 0.5f, 0.2f}, {3, 0, 0}, {3, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PingPong(c.t, c.length), c.expected, 1e-6f) << "t " << c.t << " length " << c.length;
  }
}

}  // namespace
}  // namespace engine::math
