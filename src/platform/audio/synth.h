#pragma once
// Procedural synthesis of the sound effects: mono samples in [-1, 1] at a given rate,
// starting and ending at silence so that no voice clicks in or out.
#include <vector>

#include "platform/audio/sound.h"

namespace engine {

inline constexpr float kLongestSoundSeconds = 1.0f;

std::vector<float> SynthesizeSound(Sound sound, int sampleRate);

}  // namespace engine
