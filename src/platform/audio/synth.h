#pragma once
// Procedural synthesis of the sound effects: mono samples in [-1, 1] at a given rate,
// starting and ending at silence so that no voice clicks in or out; and of the music, a
// quiet loop whose end runs on into its start.
#include <vector>

#include "platform/audio/sound.h"

namespace engine {

inline constexpr float kLongestSoundSeconds = 1.0f;

inline constexpr float kMusicSeconds = 9.6f;  // four bars at 100 beats a minute

std::vector<float> SynthesizeSound(Sound sound, int sampleRate);
std::vector<float> SynthesizeMusic(int sampleRate);

}  // namespace engine
