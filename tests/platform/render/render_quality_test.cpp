// The quality governor: steps down while frames keep missing the display's interval,
// climbs back after a calm spell, and a device that only keeps up at one step settles
// there instead of flickering between two.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/render_quality.h"

namespace {
using namespace engine;

constexpr float kInterval = 1.0f / 60.0f;

// Feeds frames for `seconds` of wall time, each as long as `frameAt(level)` says; returns
// the number of level changes.
int PlayFor(QualityGovernor& g, float seconds, const std::function<float(int)>& frameAt) {
  int changes = 0;
  for (float t = 0.0f; t < seconds;) {
    float frame = frameAt(g.LevelIndex());
    changes += g.FrameTook(frame, kInterval);
    t += frame;
  }
  return changes;
}

TEST(RenderQuality, ModesAreReadFromTheirNames) {
  struct Case {
    const char* text;
    bool ok;
    QualityMode mode;
  };
  for (const Case& c :
       {Case{"auto", true, QualityMode::Auto}, Case{"high", true, QualityMode::High},
        Case{"low", true, QualityMode::Low}, Case{"High", false, {}}, Case{"", false, {}}, Case{"medium", false, {}}}) {
    QualityMode mode = QualityMode::Auto;
    EXPECT_EQ(ParseQualityMode(c.text, mode), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(mode, c.mode) << c.text;
    }
  }
}

TEST(RenderQuality, FixedModesKeepTheirStepWhateverTheFrames) {
  QualityGovernor high(QualityMode::High), low(QualityMode::Low);
  EXPECT_EQ(PlayFor(high, 30, [](int) { return 0.2f; }), 0);
  EXPECT_EQ(PlayFor(low, 30, [](int) { return 0.001f; }), 0);
  EXPECT_EQ(high.LevelIndex(), 0);
  EXPECT_EQ(high.Level().samples, 4);
  EXPECT_EQ(low.LevelIndex(), QualityGovernor::kLevels - 1);
  EXPECT_EQ(low.Level().samples, 0);
  EXPECT_EQ(low.Level().sceneScale, 0.5f);
}

TEST(RenderQuality, SlowFramesStepDownInOrderAndFastOnesClimbBack) {
  QualityGovernor g(QualityMode::Auto);
  EXPECT_EQ(g.LevelIndex(), 0);
  // Multisampling goes first, then the resolution, one step per judged window.
  float lastScale = 2.0f;
  for (int step = 1; step < QualityGovernor::kLevels; ++step) {
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(g.FrameTook(0.08f, kInterval));
    EXPECT_TRUE(g.FrameTook(0.08f, kInterval));
    EXPECT_EQ(g.LevelIndex(), step);
    EXPECT_EQ(g.Level().samples, 0);
    EXPECT_LE(g.Level().sceneScale, lastScale);
    lastScale = g.Level().sceneScale;
  }
  EXPECT_EQ(PlayFor(g, 10, [](int) { return 0.08f; }), 0) << "the bottom step holds";
  // Frames within the interval: one step up after each calm spell, back to the top.
  EXPECT_EQ(PlayFor(g, 3.5f, [](int) { return kInterval; }), 0) << "not before a calm spell";
  PlayFor(g, 30, [](int) { return kInterval; });
  EXPECT_EQ(g.LevelIndex(), 0);
}

TEST(RenderQuality, FramesJustOverTheIntervalStepDownThosePacedAtItDoNot) {
  struct Case {
    const char* what;
    float frame[2];  // frames alternate between the two
    bool stepsDown;
  };
  for (const Case& c : {
           Case{"a frame an eighth over the interval", {1.13f * kInterval, 1.13f * kInterval}, true},
           Case{"a frame a tenth over, with jitter", {1.08f * kInterval, 1.12f * kInterval}, true},
           Case{"paced by vsync, with the timer's jitter", {0.97f * kInterval, 1.03f * kInterval}, false},
           Case{"well within the interval", {0.5f * kInterval, 0.5f * kInterval}, false},
       }) {
    QualityGovernor g(QualityMode::Auto);
    for (int i = 0; i < 10; ++i) g.FrameTook(c.frame[i % 2], kInterval);
    EXPECT_EQ(g.LevelIndex(), c.stepsDown ? 1 : 0) << c.what;
  }
}

TEST(RenderQuality, OneHitchInAWindowDoesNotStepDown) {
  QualityGovernor g(QualityMode::Auto);
  for (int i = 0; i < 100; ++i) g.FrameTook(i % 10 == 3 ? 0.5f : kInterval, kInterval);
  EXPECT_EQ(g.LevelIndex(), 0);
}

TEST(RenderQuality, ADeviceThatKeepsUpOnlyLowerSettlesThereWithoutFlicker) {
  // Steps 0 and 1 are too slow, step 2 keeps up: tries up are undone, ever more rarely.
  QualityGovernor g(QualityMode::Auto);
  auto device = [](int level) { return level < 2 ? 0.03f : kInterval; };
  PlayFor(g, 60, device);
  EXPECT_EQ(g.LevelIndex(), 2);
  int changes = PlayFor(g, 600, device);
  EXPECT_LE(changes, 2 * 11) << "at most a try (up and back down) every 64 s in ten minutes";
  int framesAtTwo = 0, frames = 0;
  PlayFor(g, 120, [&](int level) {
    ++frames;
    framesAtTwo += level == 2;
    return device(level);
  });
  EXPECT_GT(framesAtTwo, frames * 95 / 100);
}

}  // namespace
