// The sound and music switches and the count of what played, the same on every backend.
#include <array>

#include "platform/audio/audio.h"

namespace engine {
namespace {
bool gSoundsEnabled = true;
bool gMusicEnabled = true;
std::array<int, kSoundCount> gPlayed{};
}  // namespace

void Sounds::SetEnabled(bool enabled) {
  gSoundsEnabled = enabled;
  ApplySwitches();
}

bool Sounds::Enabled() { return gSoundsEnabled; }

void Sounds::SetMusicEnabled(bool enabled) {
  gMusicEnabled = enabled;
  ApplySwitches();
}

bool Sounds::MusicEnabled() { return gMusicEnabled; }

bool Sounds::MusicPlaying() { return Audio::IsOpen() && gSoundsEnabled && gMusicEnabled; }

int Sounds::Played(Sound sound) { return gPlayed[static_cast<size_t>(sound)]; }

void Sounds::Count(Sound sound) { ++gPlayed[static_cast<size_t>(sound)]; }

}  // namespace engine
