/*
 * Checks that the device's open state follows Open and Close, and that sounds may be requested
 * before opening, while open and after closing.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {
using engine::Audio;
using engine::Sound;
using engine::Sounds;

void PlayEverySound() {
  for (size_t i = 0; i < engine::kSoundCount; ++i) Sounds::Play(static_cast<Sound>(i));
}

TEST(Audio, PlayWithoutADeviceDoesNothing) {
  ASSERT_FALSE(Audio::IsOpen());
  PlayEverySound();
  EXPECT_FALSE(Audio::IsOpen());
  Audio::Close();
}

// SDL's dummy driver stands in for a sound card: a device that really opens.
TEST(Audio, MutedOpensNothingWhereADeviceWouldOpen) {
  testing_support::ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  // The dummy driver could open here, so a false result comes from the mute flag and not from a
  // lack of hardware.
  EXPECT_FALSE(Audio::Open(true));
  EXPECT_FALSE(Audio::IsOpen());

  ASSERT_TRUE(Audio::Open(false));
  EXPECT_TRUE(Audio::IsOpen());
  EXPECT_TRUE(Audio::Open(false)) << "a second open keeps the device";
  PlayEverySound();
  Audio::Close();
  EXPECT_FALSE(Audio::IsOpen());
  PlayEverySound();
}

}  // namespace
