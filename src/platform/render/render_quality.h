#pragma once
// How finely the window draws the 3D scene, and the governor that picks it from the
// renderer's own frame times. Steps from the top: 4x multisampling; none; then the scene
// at three quarters and at half the screen's resolution with a shadow map of half the
// size, looked up once a pixel instead of four times (the interface is always drawn at
// full resolution, so text stays sharp).
//
// In auto mode the governor steps down when frames keep taking longer than the display's
// interval (the median of a window of frames, so a single hitch does not count; a margin
// of a few percent keeps frames paced by a vsync'd display, which arrive at the interval
// give or take the timer's jitter, from counting as slow), and tries one step up after a
// calm spell; a step up that does not hold is undone at once and the next try waits twice
// as long, so the picture does not flicker between two steps.
#include <string_view>

namespace engine {

enum class QualityMode { Auto, High, Low };

// "auto", "high" or "low"; false for anything else.
bool ParseQualityMode(std::string_view text, QualityMode& out);

struct QualityLevel {
  int samples = 4;           // multisampling of the scene (0: none)
  float sceneScale = 1.0f;   // of the screen's resolution, for the scene only
  int shadowMapSize = 2048;  // texels along each side
  bool fineShadows = true;   // four shadow lookups a pixel for soft edges (else one)
};

class QualityGovernor {
 public:
  static constexpr int kLevels = 4;  // 0 is the top

  explicit QualityGovernor(QualityMode mode);

  // One frame took `seconds` from the start of the one before; the display shows a frame
  // every `interval` seconds. Returns whether the level changed.
  bool FrameTook(float seconds, float interval);

  int LevelIndex() const { return level_; }
  QualityLevel Level() const;

 private:
  static constexpr int kWindow = 10;         // frames judged together (their median)
  static constexpr float kSlow = 1.05f;      // a window slower than this many intervals steps down
  static constexpr float kFirstCalm = 4.0f;  // seconds at a level before trying one up
  static constexpr float kLongestCalm = 64.0f;

  void Step(int to);

  QualityMode mode_;
  int level_ = 0;
  float window_[kWindow] = {};
  int filled_ = 0;
  float calmFor_ = 0.0f;           // seconds without a slow window at this level
  float calmNeeded_ = kFirstCalm;  // before the next try up
  bool trying_ = false;            // the level was raised and has not yet held for a calm spell
};

}  // namespace engine
