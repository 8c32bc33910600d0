// Cost of the sound effects: a Play request from the game thread and one audio buffer of
// the mixer with the voices busy, with heap allocations per call (expected: none); and the
// one-off synthesis of every sound at start-up.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace {
using namespace engine;

constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;

std::array<std::vector<float>, kSoundCount> AllSounds() {
  std::array<std::vector<float>, kSoundCount> sounds;
  for (size_t i = 0; i < kSoundCount; ++i) sounds[i] = SynthesizeSound(static_cast<Sound>(i), kRate);
  return sounds;
}

void AllocationsPerCall(benchmark::State& state, size_t before, size_t calls) {
  state.counters["allocs/call"] =
      static_cast<double>(bench_support::gAllocations - before) / static_cast<double>(calls);
}

// A request and the buffer that takes it, as when every game frame asks for a sound: with
// each sound asked for every sixth buffer, the voices stay (nearly) all busy.
void BM_PlayAndMix(benchmark::State& state) {
  Mixer mixer(AllSounds(), kRate);
  std::vector<float> out(kBufferFrames);
  const size_t before = bench_support::gAllocations;
  size_t calls = 0, voices = 0;
  for (auto _ : state) {
    mixer.Request(static_cast<Sound>(calls++ % kSoundCount));
    mixer.Mix(out.data(), kBufferFrames);
    benchmark::DoNotOptimize(out.data());
    voices += static_cast<size_t>(mixer.PlayingVoices());
  }
  AllocationsPerCall(state, before, calls);
  state.counters["voices"] = static_cast<double>(voices) / static_cast<double>(calls);
  state.counters["buffer ms"] = 1000.0 * kBufferFrames / kRate;
}
BENCHMARK(BM_PlayAndMix);

void BM_SynthesizeEverySound(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AllSounds());
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
