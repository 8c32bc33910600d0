#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

constexpr double kTau = 6.283185307179586;

enum class Wave : uint8_t { Sine, Triangle, Saw, Noise };

// One voice of a recipe: a tone (or noise) over a stretch of the sound, faded in linearly
// over `attack` and out over `release` along a square curve.
struct Layer {
  Wave wave;
  float start;   // seconds into the sound
  float length;  // seconds
  float fromHz;  // the pitch glides exponentially from here...
  float toHz;    // ...to here; noise ignores both
  float gain;
  float attack;
  float release;
  float cutoffHz = 0.0f;     // one-pole low-pass; 0: none
  float wobbleHz = 0.0f;     // a slow wobble of loudness and pitch (wings, grit)
  float wobbleDepth = 0.0f;  // loudness dips by up to this fraction
  float vibrato = 0.0f;      // pitch swings by this fraction
};

struct Recipe {
  float peak;  // loudest sample after mixing the layers; quieter sounds sit lower
  std::span<const Layer> layers;
};

// Fields left off the end of a row take Layer's defaults, so the first row here has no filter,
// wobble or vibrato.
constexpr Layer kPlant[] = {
    {Wave::Sine, 0.0f, 0.16f, 170.0f, 60.0f, 1.0f, 0.004f, 0.15f},
    {Wave::Noise, 0.0f, 0.09f, 0, 0, 0.5f, 0.002f, 0.085f, 1200.0f},
    {Wave::Noise, 0.05f, 0.12f, 0, 0, 0.15f, 0.01f, 0.1f, 4000.0f},
};

constexpr Layer kWater[] = {
    {Wave::Noise, 0.0f, 0.35f, 0, 0, 0.6f, 0.02f, 0.3f, 2500.0f},
    {Wave::Sine, 0.05f, 0.05f, 600.0f, 1400.0f, 0.35f, 0.005f, 0.045f},
    {Wave::Sine, 0.14f, 0.045f, 800.0f, 1800.0f, 0.3f, 0.005f, 0.04f},
    {Wave::Sine, 0.23f, 0.06f, 500.0f, 1200.0f, 0.3f, 0.005f, 0.055f},
    {Wave::Sine, 0.32f, 0.04f, 900.0f, 2000.0f, 0.25f, 0.005f, 0.035f},
};

// Two saws 3 Hz apart drift in and out of step, which makes the sum beat about three times a
// second.
constexpr Layer kBuzz[] = {
    {Wave::Saw, 0.0f, 0.6f, 220.0f, 210.0f, 0.6f, 0.08f, 0.25f, 1800.0f, 6.0f, 0.35f, 0.03f},
    {Wave::Saw, 0.0f, 0.6f, 223.0f, 213.0f, 0.4f, 0.08f, 0.25f, 1800.0f, 6.0f, 0.35f, 0.03f},
};

constexpr Layer kScrape[] = {
    {Wave::Noise, 0.0f, 0.28f, 0, 0, 1.0f, 0.02f, 0.12f, 3500.0f, 40.0f, 0.7f},
    {Wave::Saw, 0.0f, 0.25f, 95.0f, 80.0f, 0.25f, 0.02f, 0.1f, 600.0f},
};

// The second note starts at 0.075 s, before the first ends at 0.09 s, so they overlap. The quiet
// sine is an octave above the second note.
constexpr Layer kCoin[] = {
    {Wave::Triangle, 0.0f, 0.09f, 988.0f, 988.0f, 1.0f, 0.003f, 0.05f},
    {Wave::Triangle, 0.075f, 0.28f, 1319.0f, 1319.0f, 1.0f, 0.003f, 0.26f},
    {Wave::Sine, 0.075f, 0.2f, 2638.0f, 2638.0f, 0.2f, 0.003f, 0.19f},
};

// A rising major arpeggio.
constexpr Layer kPurchase[] = {
    {Wave::Triangle, 0.0f, 0.12f, 523.0f, 523.0f, 0.8f, 0.004f, 0.09f},
    {Wave::Triangle, 0.08f, 0.12f, 659.0f, 659.0f, 0.8f, 0.004f, 0.09f},
    {Wave::Triangle, 0.16f, 0.12f, 784.0f, 784.0f, 0.8f, 0.004f, 0.09f},
    {Wave::Triangle, 0.24f, 0.3f, 1047.0f, 1047.0f, 0.8f, 0.004f, 0.27f},
};

// A rising pour ending in a glassy ping.
constexpr Layer kJarFilled[] = {
    {Wave::Sine, 0.0f, 0.14f, 380.0f, 900.0f, 0.5f, 0.01f, 0.1f},
    {Wave::Triangle, 0.1f, 0.3f, 1568.0f, 1568.0f, 0.7f, 0.003f, 0.28f},
    {Wave::Sine, 0.1f, 0.22f, 3136.0f, 3136.0f, 0.15f, 0.003f, 0.2f},
};

// A soft lift and two bright notes up.
constexpr Layer kJarPickup[] = {
    {Wave::Sine, 0.0f, 0.07f, 280.0f, 620.0f, 0.7f, 0.004f, 0.06f},
    {Wave::Triangle, 0.05f, 0.14f, 784.0f, 784.0f, 0.6f, 0.004f, 0.11f},
    {Wave::Triangle, 0.12f, 0.24f, 1175.0f, 1175.0f, 0.6f, 0.004f, 0.22f},
};

Recipe RecipeOf(Sound sound) {
  switch (sound) {
    case Sound::Plant: return {0.55f, kPlant};
    case Sound::Water: return {0.45f, kWater};
    case Sound::Buzz: return {0.3f, kBuzz};
    case Sound::Scrape: return {0.4f, kScrape};
    case Sound::Coin: return {0.45f, kCoin};
    case Sound::Purchase: return {0.45f, kPurchase};
    case Sound::JarFilled: return {0.4f, kJarFilled};
    case Sound::JarPickup: return {0.4f, kJarPickup};
  }
  return {0.0f, {}};
}

// Deterministic white noise in [-1, 1], so every launch sounds the same (and leaves the
// game's random numbers alone).
float NextNoise(uint32_t& state) {
  // An xorshift step maps 0 to 0, so the state must start nonzero or the noise would be stuck at
  // -1.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// The phase is counted in cycles and must lie in [0, 1) for the triangle and saw. The triangle
// gives 1 at phase 0, 0 at 0.25 and -1 at 0.5.
float Oscillate(Wave wave, double phase, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTau * phase));
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Wave::Noise: return NextNoise(noise);
  }
  return 0.0f;
}

float Envelope(const Layer& layer, float t) {
  if (t < layer.attack) return t / layer.attack;
  // For the first coin layer the fade starts at 0.09 - 0.05 = 0.04 s; at 0.065 s half is left, and
  // squaring gives 0.25.
  float fadeStart = layer.length - layer.release;
  if (t < fadeStart) return 1.0f;
  float left = std::max(0.0f, 1.0f - (t - fadeStart) / layer.release);
  return left * left;
}

void AddLayer(const Layer& layer, int sampleRate, uint32_t noiseSeed, std::vector<float>& out) {
  const size_t first = static_cast<size_t>(layer.start * static_cast<float>(sampleRate));
  const size_t count = static_cast<size_t>(layer.length * static_cast<float>(sampleRate));
  const double rate = sampleRate;
  const float smoothing =
      layer.cutoffHz > 0.0f ? static_cast<float>(1.0 - std::exp(-kTau * layer.cutoffHz / rate)) : 1.0f;
  double phase = 0.0;
  float filtered = 0.0f;
  uint32_t noise = noiseSeed;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i / rate);
    const float wobble = layer.wobbleHz > 0.0f ? static_cast<float>(std::sin(kTau * layer.wobbleHz * t)) : 0.0f;
    filtered += smoothing * (Oscillate(layer.wave, phase, noise) - filtered);
    if (layer.wave != Wave::Noise) {
      const double glide = layer.toHz == layer.fromHz ? 1.0
                                                      : std::pow(layer.toHz / layer.fromHz,
                                                                 static_cast<double>(i) / static_cast<double>(count));
      phase += layer.fromHz * glide * (1.0 + layer.vibrato * wobble) / rate;
      phase -= std::floor(phase);
    }
    const float loudness = 1.0f - layer.wobbleDepth * 0.5f * (1.0f + wobble);
    out[first + i] += layer.gain * loudness * Envelope(layer, t) * filtered;
  }
}

void Normalize(float peakWanted, std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (peak > 0.0f) {
    for (float& s : samples) s *= peakWanted / peak;
  }
}

// The music: four bars of C, A minor, F and G, a low note holding each chord, its tones
// rising and falling in eighths, and a slow tune of two notes a bar over them.
constexpr float kBeat = kMusicSeconds / 16.0f;
constexpr float kMusicPeak = 0.12f;  // well under the sound effects
constexpr float kLowNotes[4] = {130.81f, 110.0f, 87.31f, 98.0f};
constexpr float kChordTones[4][4] = {
    {261.63f, 329.63f, 392.0f, 523.25f},
    {220.0f, 261.63f, 329.63f, 440.0f},
    {174.61f, 220.0f, 261.63f, 349.23f},
    {196.0f, 246.94f, 293.66f, 392.0f},
};
constexpr int kArpeggio[8] = {0, 1, 2, 1, 3, 2, 1, 2};  // which chord tone each eighth plays
constexpr float kTune[8] = {659.25f, 783.99f, 523.25f, 659.25f, 440.0f, 523.25f, 493.88f, 587.33f};

std::vector<Layer> MusicLayers() {
  std::vector<Layer> layers;
  for (int bar = 0; bar < 4; ++bar) {
    const float start = 4.0f * kBeat * static_cast<float>(bar);
    const float low = kLowNotes[bar];
    layers.push_back({Wave::Sine, start, 4.2f * kBeat, low, low, 0.5f, 0.03f, 2.0f * kBeat});
    for (int eighth = 0; eighth < 8; ++eighth) {
      const float tone = kChordTones[bar][kArpeggio[eighth]];
      layers.push_back({Wave::Triangle, start + 0.5f * kBeat * static_cast<float>(eighth), 0.9f * kBeat, tone, tone,
                        0.22f, 0.01f, 0.8f * kBeat, 2200.0f});
    }
    for (int half = 0; half < 2; ++half) {
      const float tone = kTune[2 * bar + half];
      layers.push_back({Wave::Sine, start + 2.0f * kBeat * static_cast<float>(half), 1.9f * kBeat, tone, tone, 0.2f,
                        0.12f, 1.0f * kBeat, 0.0f, 5.0f, 0.0f, 0.004f});
    }
  }
  return layers;
}

}  // namespace

const char* SoundName(Sound sound) {
  constexpr const char* kNames[kSoundCount] = {"Plant", "Water",    "Buzz",      "Scrape",
                                               "Coin",  "Purchase", "JarFilled", "JarPickup"};
  return kNames[static_cast<size_t>(sound)];
}

std::vector<float> SynthesizeSound(Sound sound, int sampleRate) {
  const Recipe recipe = RecipeOf(sound);
  float seconds = 0.0f;
  for (const Layer& layer : recipe.layers) seconds = std::max(seconds, layer.start + layer.length);
  seconds = std::min(seconds, kLongestSoundSeconds);
  std::vector<float> samples(static_cast<size_t>(std::ceil(seconds * static_cast<float>(sampleRate))), 0.0f);
  uint32_t seed = 0x9E3779B9u;
  for (const Layer& layer : recipe.layers) AddLayer(layer, sampleRate, seed += 0x6D2B79F5u, samples);
  Normalize(recipe.peak, samples);
  return samples;
}

// Notes that ring on past the end are folded onto the start, so the loop has no seam.
std::vector<float> SynthesizeMusic(int sampleRate) {
  const size_t loop = static_cast<size_t>(std::round(kMusicSeconds * static_cast<float>(sampleRate)));
  std::vector<float> samples(loop + static_cast<size_t>(sampleRate), 0.0f);  // a second for the tails
  for (const Layer& layer : MusicLayers()) AddLayer(layer, sampleRate, 0, samples);
  for (size_t i = loop; i < samples.size(); ++i) samples[i - loop] += samples[i];
  samples.resize(loop);
  Normalize(kMusicPeak, samples);
  return samples;
}

}  // namespace engine
