#pragma once
// Mixes the playing sound effects and the music loop into the output. The game thread asks
// for sounds with Request; the audio thread takes the requests and mixes the voices in Mix.
// The two meet only in a fixed ring of requests with atomic ends and the music's atomic
// switch, so neither waits for the other and neither allocates.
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

  // The music fades in and out over this long, so switching it never clicks.
  static constexpr float kMusicFadeSeconds = 0.25f;

  // `sounds` holds the samples of every sound at `sampleRate`, indexed by Sound; `music`
  // the loop (none: silence), which starts switched off.
  Mixer(std::array<std::vector<float>, kSoundCount> sounds, int sampleRate, std::vector<float> music = {});

  // Game thread. False when the ring of requests is full (the sound is skipped).
  bool Request(Sound sound);
  // Game thread: the music fades in, or out and stops where it was.
  void SetMusicOn(bool on) { musicOn_.store(on, std::memory_order_relaxed); }
  // The loop given later, from its start: only where the game and the sound take turns on
  // one thread (the page, which makes its music after the first frame).
  void SetMusic(std::vector<float> music);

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
  void MixMusic(float* out, size_t count);

  static constexpr uint32_t kRingSize = 32;
  std::array<std::vector<float>, kSoundCount> sounds_;
  size_t retriggerSamples_;
  std::array<Sound, kRingSize> requests_{};
  std::atomic<uint32_t> requested_{0};  // written by the game thread
  std::atomic<uint32_t> taken_{0};      // written by the audio thread
  std::array<Voice, kVoices> voices_{};
  std::vector<float> music_;
  size_t musicPosition_ = 0;
  float musicGain_ = 0.0f;  // 0 to 1, toward the switch
  float musicStep_;         // a sample's change of the gain while it fades
  std::atomic<bool> musicOn_{false};
};

// A mixer holding every game sound and, `withMusic`, the music, synthesised at `sampleRate`.
std::unique_ptr<Mixer> MakeSoundMixer(int sampleRate, bool withMusic = true);

}  // namespace engine
