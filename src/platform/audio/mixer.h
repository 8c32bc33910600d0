#pragma once
// Mixes the playing sound effects into the output. The game thread asks for sounds with
// Request; the audio thread takes the requests and mixes the voices in Mix. The two meet
// only in a fixed ring of requests with atomic ends, so neither waits for the other and
// neither allocates.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kVoices = 8;
  // A sound plays in at most this many voices at once; a further request restarts the
  // one that has played longest.
  static constexpr int kVoicesPerSound = 2;
  // Requests for a sound that started less than this long ago are dropped, so a sound
  // asked for every frame does not stutter on its first few milliseconds.
  static constexpr float kRetriggerSeconds = 0.06f;

  // `sounds` holds the samples of every sound at `sampleRate`, indexed by Sound.
  Mixer(std::array<std::vector<float>, kSoundCount> sounds, int sampleRate);

  // Game thread. False when the ring of requests is full (the sound is skipped).
  bool Request(Sound sound);

  // Audio thread: starts the requested sounds, then writes `frames` mono samples, clamped
  // to [-1, 1].
  void Mix(float* out, int frames);
  int PlayingVoices() const;  // audio thread

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    size_t position = 0;
    Sound sound{};
  };
  void StartVoice(Sound sound);
  Voice* VoiceFor(Sound sound);

  static constexpr uint32_t kRingSize = 32;
  std::array<std::vector<float>, kSoundCount> sounds_;
  size_t retriggerSamples_;
  std::array<Sound, kRingSize> requests_{};
  std::atomic<uint32_t> requested_{0};  // written by the game thread
  std::atomic<uint32_t> taken_{0};      // written by the audio thread
  std::array<Voice, kVoices> voices_{};
};

// A mixer holding every game sound, synthesised at `sampleRate`.
std::unique_ptr<Mixer> MakeSoundMixer(int sampleRate);

}  // namespace engine
