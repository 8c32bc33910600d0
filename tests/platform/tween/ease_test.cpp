// The ease curves against their formulas, and the overshoot of the back curve that the
// tool upgrade relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

namespace {
using engine::Ease;
using engine::EaseValue;

// Holds reference formulas in double precision and compares EaseValue, which works in float, with
// them at sample points, then at the two ends and at the peak of the back curve. The ends are
// compared exactly, because a tween has to land on its target without a rounding remainder. Left
// out, the overshoot argument has to act as 1.70158.
double OutQuad(double p) { return -p * (p - 2); }
double OutCirc(double p) { return std::sqrt(1 - (p - 1) * (p - 1)); }
double OutBack(double p, double s) { return 1 + (p - 1) * (p - 1) * (s + (s + 1) * (p - 1)); }

TEST(EaseTest, CurvesFollowTheirFormulas) {
  for (double p : {0.0, 0.1, 0.25, 0.394, 0.5, 0.75, 0.9, 1.0}) {
    SCOPED_TRACE(p);
    const float f = static_cast<float>(p);
    EXPECT_NEAR(EaseValue(Ease::Linear, f), p, 1e-6);
    EXPECT_NEAR(EaseValue(Ease::OutQuad, f), OutQuad(p), 1e-6);
    EXPECT_NEAR(EaseValue(Ease::OutCirc, f), OutCirc(p), 1e-6);
    EXPECT_NEAR(EaseValue(Ease::OutBack, f), OutBack(p, 1.70158), 1e-5);
    EXPECT_NEAR(EaseValue(Ease::OutBack, f, 10.0f), OutBack(p, 10.0), 1e-5);
  }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutCirc, Ease::OutBack}) {
    EXPECT_EQ(EaseValue(e, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f, 10.0f), 1.0f);
  }
}

TEST(EaseTest, BackCurveWithOvershootTenPeaksAtAbout2point224TimesTheChangeAt39point4Percent) {
  float peak = 0.0f, peakAt = 0.0f;
  // With u = p - 1 and overshoot 10 the curve is 1 + 10u² + 11u³. Its slope is zero at u = -20/33,
  // which is p = 0.394 and a value of 2.2245.
  for (int i = 0; i <= 10000; ++i) {
    float p = static_cast<float>(i) / 10000.0f;
    if (float v = EaseValue(Ease::OutBack, p, 10.0f); v > peak) {
      peak = v;
      peakAt = p;
    }
  }
  EXPECT_NEAR(peak, 2.2245f, 0.001f);
  EXPECT_NEAR(peakAt, 0.394f, 0.001f);
}

}  // namespace
