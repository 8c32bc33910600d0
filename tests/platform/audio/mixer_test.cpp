#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using engine::Mixer;
using engine::Sound;

// At 1000 samples a second a sound may start again after 60 samples.
constexpr int kRate = 1000;

// Every sound a run of one value, so the output tells which voices play.
Mixer MakeMixer(float level = 0.1f, size_t length = 1000) {
  std::array<std::vector<float>, engine::kSoundCount> sounds;
  for (auto& samples : sounds) samples.assign(length, level);
  return Mixer(std::move(sounds), kRate);
}

std::vector<float> Mix(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames), 123.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, ASoundPlaysOnceThroughThenTheOutputIsSilent) {
  Mixer mixer = MakeMixer(0.25f, 100);
  EXPECT_EQ(Mix(mixer, 16), std::vector<float>(16, 0.0f));
  ASSERT_TRUE(mixer.Request(Sound::Coin));
  EXPECT_EQ(Mix(mixer, 64), std::vector<float>(64, 0.25f));
  std::vector<float> rest = Mix(mixer, 64);
  EXPECT_EQ(std::vector<float>(rest.begin(), rest.begin() + 36), std::vector<float>(36, 0.25f));
  EXPECT_EQ(std::vector<float>(rest.begin() + 36, rest.end()), std::vector<float>(28, 0.0f));
  EXPECT_EQ(mixer.PlayingVoices(), 0);
}

TEST(Mixer, OverlappingSoundsAddUpAndAreClampedToFullScale) {
  Mixer mixer = MakeMixer(0.4f);
  mixer.Request(Sound::Plant);
  mixer.Request(Sound::Water);
  EXPECT_EQ(Mix(mixer, 8), std::vector<float>(8, 0.8f));
  mixer.Request(Sound::Buzz);
  EXPECT_EQ(Mix(mixer, 8), std::vector<float>(8, 1.0f));

  Mixer negative = MakeMixer(-0.7f);
  negative.Request(Sound::Coin);
  negative.Request(Sound::Purchase);
  EXPECT_EQ(Mix(negative, 8), std::vector<float>(8, -1.0f));
}

TEST(Mixer, ASoundAskedForAgainAndAgainKeepsToTwoVoicesAndDoesNotStutter) {
  Mixer mixer = MakeMixer(0.1f);
  mixer.Request(Sound::Scrape);
  mixer.Request(Sound::Scrape);  // in the same buffer: one sound is heard
  Mix(mixer, 50);
  mixer.Request(Sound::Scrape);  // 50 samples after the start: still too soon
  Mix(mixer, 50);
  EXPECT_EQ(mixer.PlayingVoices(), 1);
  mixer.Request(Sound::Scrape);
  EXPECT_FLOAT_EQ(Mix(mixer, 100).back(), 0.2f);
  for (int i = 0; i < 5; ++i) {
    mixer.Request(Sound::Scrape);
    Mix(mixer, 100);
  }
  EXPECT_EQ(mixer.PlayingVoices(), Mixer::kVoicesPerSound);
}

TEST(Mixer, WhenEveryVoicePlaysANewSoundTakesTheOneThatHasPlayedLongest) {
  Mixer mixer = MakeMixer(0.1f, 400);
  for (size_t i = 0; i < Mixer::kVoices; ++i) {
    mixer.Request(static_cast<Sound>(i % engine::kSoundCount));
    Mix(mixer, 40);  // each sound has played 40 samples longer than the next
  }
  ASSERT_EQ(mixer.PlayingVoices(), Mixer::kVoices);
  // The first voice, 80 samples from its end, is taken over: 100 samples on all eight play.
  mixer.Request(Sound::Buzz);
  Mix(mixer, 100);
  EXPECT_EQ(mixer.PlayingVoices(), Mixer::kVoices);
  // 280 samples later every other voice has played its 400.
  std::vector<float> later = Mix(mixer, 280);
  EXPECT_EQ(mixer.PlayingVoices(), 1) << "only the new voice outlives the first ones";
  EXPECT_FLOAT_EQ(later.back(), 0.1f);
}

// A music loop of 300 samples, each its place in thousandths; the fade takes 250 samples.
TEST(Mixer, TheMusicFadesInLoopsUnderTheSoundsAndFadesOutWhereItWas) {
  std::vector<float> music(300);
  for (size_t i = 0; i < music.size(); ++i) music[i] = 0.001f * static_cast<float>(i);
  std::array<std::vector<float>, engine::kSoundCount> sounds;
  for (auto& samples : sounds) samples.assign(10, 0.5f);
  Mixer mixer(std::move(sounds), kRate, music);
  EXPECT_EQ(Mix(mixer, 16), std::vector<float>(16, 0.0f)) << "off until switched on";

  mixer.SetMusicOn(true);
  std::vector<float> fadeIn = Mix(mixer, 250);
  EXPECT_NEAR(fadeIn[100], 0.404f * music[100], 1e-6f);
  EXPECT_NEAR(fadeIn[249], music[249], 1e-6f) << "at full loudness after the fade";
  std::vector<float> on = Mix(mixer, 400);  // the loop's samples 250 to 649
  EXPECT_NEAR(on[49], music[299], 1e-6f);
  EXPECT_NEAR(on[50], music[0], 1e-6f) << "the end runs on into the start";
  EXPECT_NEAR(on[399], music[49], 1e-6f);
  mixer.Request(Sound::Coin);
  EXPECT_NEAR(Mix(mixer, 10)[0], music[50] + 0.5f, 1e-6f) << "sounds play over the music";

  mixer.SetMusicOn(false);
  std::vector<float> fadeOut = Mix(mixer, 250);
  EXPECT_NEAR(fadeOut[0], 0.996f * music[60], 1e-6f);
  EXPECT_EQ(fadeOut[249], 0.0f);
  EXPECT_EQ(Mix(mixer, 16), std::vector<float>(16, 0.0f));
  mixer.SetMusicOn(true);
  EXPECT_NEAR(Mix(mixer, 1)[0], 0.004f * music[(60 + 250) % 300], 1e-6f) << "on again from where it stopped";
}

TEST(Mixer, RequestsBeyondTheRingAreSkippedUntilTheAudioThreadCatchesUp) {
  Mixer mixer = MakeMixer();
  int accepted = 0;
  for (int i = 0; i < 100; ++i) accepted += mixer.Request(Sound::Coin) ? 1 : 0;
  EXPECT_EQ(accepted, 32);
  Mix(mixer, 8);
  EXPECT_TRUE(mixer.Request(Sound::Coin));
}

}  // namespace
