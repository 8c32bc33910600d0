/*
 * Moves a quality level up or down a fixed table from measured frame times. FrameTook fills a
 * window and judges it only when full; Step starts every new level with an empty window and no
 * calm time.
 */
#include "platform/render/render_quality.h"

#include <algorithm>

namespace engine {
namespace {

constexpr QualityLevel kSteps[QualityGovernor::kLevels] = {
    {4, 1.0f, 2048, true}, {0, 1.0f, 2048, true}, {0, 0.75f, 1024, false}, {0, 0.5f, 1024, false}};

}  // namespace

bool ParseQualityMode(std::string_view text, QualityMode& out) {
  if (text == "auto")
    out = QualityMode::Auto;
  else if (text == "high")
    out = QualityMode::High;
  else if (text == "low")
    out = QualityMode::Low;
  else
    return false;
  return true;
}

QualityGovernor::QualityGovernor(QualityMode mode) : mode_(mode), level_(mode == QualityMode::Low ? kLevels - 1 : 0) {}

QualityLevel QualityGovernor::Level() const { return kSteps[level_]; }

bool QualityGovernor::FrameTook(float seconds, float interval) {
  if (mode_ != QualityMode::Auto) return false;
  window_[filled_++] = seconds;
  calmFor_ += seconds;
  if (filled_ < kWindow) return false;
  filled_ = 0;
  // Index 5 of ten in sorted order: at least five frames must be slow for the window to count as
  // slow.
  std::nth_element(window_, window_ + kWindow / 2, window_ + kWindow);
  bool slow = window_[kWindow / 2] > kSlow * interval;
  if (slow) {
    if (level_ == kLevels - 1) {
      calmFor_ = 0.0f;
      return false;
    }
    // Read before Step clears trying_; failed tries lengthen the wait from 4 to 8, 16, 32 and at
    // most 64 seconds.
    if (trying_) calmNeeded_ = std::min(calmNeeded_ * 2.0f, kLongestCalm);
    Step(level_ + 1);
    return true;
  }
  if (calmFor_ < calmNeeded_) return false;
  if (trying_) calmNeeded_ = kFirstCalm;  // the raised level held for a whole calm spell
  trying_ = false;
  if (level_ == 0) return false;
  Step(level_ - 1);
  // Set after Step, which clears it.
  trying_ = true;
  return true;
}

void QualityGovernor::Step(int to) {
  level_ = to;
  calmFor_ = 0.0f;
  trying_ = false;
  filled_ = 0;
}

}  // namespace engine
