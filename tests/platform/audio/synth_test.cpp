// The synthesised sounds: each short, starting and ending at silence; the music a quiet
// loop whose end meets its start without a jump.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using engine::Sound;

constexpr int kSampleRate = 44100;

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The largest change from one sample to the next, the loop's seam included.
float LargestStep(const std::vector<float>& samples) {
  float step = std::abs(samples.front() - samples.back());
  for (size_t i = 1; i < samples.size(); ++i) step = std::max(step, std::abs(samples[i] - samples[i - 1]));
  return step;
}

TEST(Synth, EverySoundIsShortAndStartsAndEndsAtSilence) {
  for (size_t i = 0; i < engine::kSoundCount; ++i) {
    const auto sound = static_cast<Sound>(i);
    SCOPED_TRACE(engine::SoundName(sound));
    const std::vector<float> samples = engine::SynthesizeSound(sound, kSampleRate);
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(samples.size(), static_cast<size_t>(engine::kLongestSoundSeconds * kSampleRate));
    EXPECT_GT(Peak(samples), 0.2f) << "heard";
    EXPECT_LT(std::abs(samples.front()), 0.02f);
    EXPECT_LT(std::abs(samples.back()), 0.02f);
  }
}

TEST(Synth, TheMusicIsAQuietLoopWithoutASeam) {
  const std::vector<float> music = engine::SynthesizeMusic(kSampleRate);
  EXPECT_EQ(music.size(), static_cast<size_t>(std::round(engine::kMusicSeconds * kSampleRate)));
  const float peak = Peak(music);
  EXPECT_NEAR(peak, 0.12f, 1e-4f);
  for (size_t i = 0; i < engine::kSoundCount; ++i) {
    EXPECT_LT(peak, Peak(engine::SynthesizeSound(static_cast<Sound>(i), kSampleRate)) / 2.0f) << "under every sound";
  }
  // Notes cut off at the end, not folded onto the start, would click at the seam.
  EXPECT_LT(std::abs(music.front() - music.back()), 0.01f);
  EXPECT_LT(LargestStep(music), 0.02f) << "no clicks inside either";
}

}  // namespace
