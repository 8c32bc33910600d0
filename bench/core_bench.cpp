// Cost of the engine's frame on many idle objects and many waiting routines, with the
// heap allocations per steady-state frame (expected: none).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/loop/frame_loop.h"

namespace {
using namespace engine;

// The smallest possible Update, so the time measured is mostly the engine's cost of reaching each
// component.
class Idle : public Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Waiter : public Component {
 public:
  // Never finishes: each resume goes once round the loop and suspends again. The coroutine is
  // created once during set-up, so later frames only resume it.
  Routine Wait() {
    for (;;) co_await WaitFrame{};
  }
};

// No stage is filled in, so the frame covers just the scene's own work. The allocation count is
// read after ten frames, which keeps set-up and first-frame growth out of it.
void Frames(benchmark::State& state, Scene& scene) {
  FrameStages stages;
  for (int i = 0; i < 10; ++i) RunFrame(scene, stages, 1.0f / 60);  // warm up
  size_t before = bench_support::gAllocations;
  size_t frames = 0;
  for (auto _ : state) {
    RunFrame(scene, stages, 1.0f / 60);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench_support::gAllocations - before) / static_cast<double>(frames);
  // kIsRate divides the frame count by the measured time, giving frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_IdleObjects(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  for (int i = 0; i < state.range(0); ++i) scene.CreateObject("idle")->AddComponent<Idle>();
  Frames(state, scene);
}
BENCHMARK(BM_IdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    auto* w = scene.CreateObject("waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->Wait());
  }
  Frames(state, scene);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
