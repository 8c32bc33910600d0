/*
 * Generates the samples of every sound and measures them: length, peak, average strength and the
 * values at both ends. A second test makes one sound twice to show that the result repeats.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/random.h"

namespace {
using engine::Sound;

TEST(SynthesizeSound, EverySoundIsAudibleUnclippedShortAndStartsAndEndsInSilence) {
  // Run at several rates because lengths and edges are worked out in samples: 0.1 s is 2205
  // samples at 22050 but 4800 at 48000.
  for (int rate : {22050, 44100, 48000}) {
    for (size_t i = 0; i < engine::kSoundCount; ++i) {
      const Sound sound = static_cast<Sound>(i);
      SCOPED_TRACE(std::string(engine::SoundName(sound)) + " at " + std::to_string(rate));
      const std::vector<float> samples = engine::SynthesizeSound(sound, rate);
      const double seconds = static_cast<double>(samples.size()) / rate;
      EXPECT_GE(seconds, 0.1);
      EXPECT_LE(seconds, engine::kLongestSoundSeconds);
      double energy = 0.0;
      float peak = 0.0f;
      for (float s : samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
      }
      EXPECT_GT(peak, 0.2f);
      EXPECT_LT(peak, 0.6f) << "leaves headroom for sounds that overlap";
      // The root mean square catches a sound that is one short spike in near silence, which the
      // peak check alone would pass.
      EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.03);
      // A sample far from zero at either end is heard as a click.
      EXPECT_LT(std::abs(samples.front()), 0.01f);
      EXPECT_LT(std::abs(samples.back()), 0.01f);
    }
  }
}

TEST(SynthesizeSound, IsTheSameEveryLaunchAndLeavesTheGamesRandomNumbersAlone) {
  engine::Random::Seed(5);
  const int expected = engine::Random::Range(0, 1000000);
  engine::Random::Seed(5);
  const std::vector<float> first = engine::SynthesizeSound(Sound::Scrape, 44100);
  // Had the synthesis drawn from the shared generator, this would be a later number of the
  // sequence than the expected first one.
  EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
  EXPECT_EQ(engine::SynthesizeSound(Sound::Scrape, 44100), first);
}

}  // namespace
