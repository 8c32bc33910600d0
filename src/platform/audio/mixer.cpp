/*
 * Sums one-shot sounds and a music loop into a buffer of mono floats. Request only queues a sound;
 * the next Mix drains the queue into voices, adds their samples and then the music, and clamps
 * last, so the parts may overshoot until then. Voices point into the sample vectors held here, so
 * starting one copies no samples.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

#include "platform/audio/synth.h"

namespace engine {

Mixer::Mixer(std::array<std::vector<float>, kSoundCount> sounds, int sampleRate, std::vector<float> music)
    : sounds_(std::move(sounds)),
      retriggerSamples_(static_cast<size_t>(kRetriggerSeconds * static_cast<float>(sampleRate))),
      music_(std::move(music)),
      musicStep_(1.0f / (kMusicFadeSeconds * static_cast<float>(sampleRate))) {}

bool Mixer::Request(Sound sound) {
  const uint32_t requested = requested_.load(std::memory_order_relaxed);
  // Both counters run on and wrap at 2^32; the unsigned difference is still the number waiting: 2
  // - 4294967290 gives 8.
  if (requested - taken_.load(std::memory_order_acquire) >= kRingSize) return false;
  requests_[requested % kRingSize] = sound;
  // Release comes after the slot is written, so Mix's acquire load never sees the count without
  // the sound.
  requested_.store(requested + 1, std::memory_order_release);
  return true;
}

void Mixer::Mix(float* out, int frames) {
  uint32_t taken = taken_.load(std::memory_order_relaxed);
  const uint32_t requested = requested_.load(std::memory_order_acquire);
  for (; taken != requested; ++taken) StartVoice(requests_[taken % kRingSize]);
  // Published only once the slots are read, or Request could overwrite one still in use.
  taken_.store(taken, std::memory_order_release);

  const size_t count = static_cast<size_t>(std::max(frames, 0));
  std::fill(out, out + count, 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.samples) continue;
    const size_t n = std::min(count, voice.samples->size() - voice.position);
    const float* source = voice.samples->data() + voice.position;
    for (size_t i = 0; i < n; ++i) out[i] += source[i];
    voice.position += n;
    // Freeing a finished voice here keeps every live position below its size, so the subtraction
    // above cannot wrap.
    if (voice.position >= voice.samples->size()) voice.samples = nullptr;
  }
  MixMusic(out, count);
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::SetMusic(std::vector<float> music) {
  music_ = std::move(music);
  // The old position could lie past the end of the new loop.
  musicPosition_ = 0;
}

void Mixer::MixMusic(float* out, size_t count) {
  const float target = musicOn_.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
  if (music_.empty() || (musicGain_ == 0.0f && target == 0.0f)) return;
  for (size_t i = 0; i < count; ++i) {
    // At 44100 Hz a full fade takes 11025 samples; min and max land exactly on the target, which
    // the test for 0 above relies on.
    musicGain_ =
        target > musicGain_ ? std::min(target, musicGain_ + musicStep_) : std::max(target, musicGain_ - musicStep_);
    out[i] += musicGain_ * music_[musicPosition_];
    if (++musicPosition_ == music_.size()) musicPosition_ = 0;
  }
}

int Mixer::PlayingVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::StartVoice(Sound sound) {
  const std::vector<float>& samples = sounds_[static_cast<size_t>(sound)];
  if (samples.empty()) return;
  if (Voice* voice = VoiceFor(sound)) *voice = Voice{&samples, 0, sound};
}

// The voice a new start of `sound` takes: a free one, else the one that has played longest
// (of this sound, once it has all the voices it may have); none while it has just started.
Mixer::Voice* Mixer::VoiceFor(Sound sound) {
  Voice* idle = nullptr;
  Voice* longest = nullptr;
  Voice* longestOfSound = nullptr;
  int ofSound = 0;
  for (Voice& voice : voices_) {
    if (!voice.samples) {
      if (!idle) idle = &voice;
      continue;
    }
    if (!longest || voice.position > longest->position) longest = &voice;
    if (voice.sound != sound) continue;
    // Two requests for one sound drained in the same Mix start one voice: the first is still at
    // position 0.
    if (voice.position < retriggerSamples_) return nullptr;
    ++ofSound;
    if (!longestOfSound || voice.position > longestOfSound->position) longestOfSound = &voice;
  }
  // Tested before idle, so a third request restarts the sound's older voice even while others are
  // free.
  if (ofSound >= kVoicesPerSound) return longestOfSound;
  return idle ? idle : longest;
}

std::unique_ptr<Mixer> MakeSoundMixer(int sampleRate, bool withMusic) {
  std::array<std::vector<float>, kSoundCount> sounds;
  for (size_t i = 0; i < kSoundCount; ++i) sounds[i] = SynthesizeSound(static_cast<Sound>(i), sampleRate);
  return std::make_unique<Mixer>(std::move(sounds), sampleRate,
                                 withMusic ? SynthesizeMusic(sampleRate) : std::vector<float>{});
}

}  // namespace engine
