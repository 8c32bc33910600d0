// The farm as the game plays it: loaded from assets/farm.scene.json through the game
// session, with the game's log switched off.
// - start-up: opening the session (save, scene, services) and its first frame, on a first
//   launch and on a save that brings back ten bees;
// - idle: a first launch where nobody touches the screen;
// - mid-loop: ten bees (from the save) at work on the flowers the player has just planted
//   and watered in "Garden_1": nine fly to flowers, collect and fill comb cells. They do so
//   for about four seconds, so each repetition measures the first three of them afresh.
// Steady-state frames should allocate nothing ("allocs/frame"); in the mid-loop a collected
// flower's withering allocates in the frame it starts ("allocating_frames" counts those).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "common/farm.h"
#include "farm_route.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "scratch_folder.h"

namespace {
using bench_support::kFrame;

constexpr int kMidLoopFrames = 180;

std::string SavePath() {
  static const bench_support::ScratchFolder folder;
  return folder.File("progress.db");
}

// A save that holds `bees` bees, or no save at all for 0 (a first launch).
void FreshSave(int bees) {
  std::filesystem::remove(SavePath());
  if (bees > 0) engine::Prefs::Open(SavePath()).Set("bee_count", bees);
}

// A session on a fresh save with `bees` bees.
std::unique_ptr<app::GameSession> OpenFarm(int bees, benchmark::State& state) {
  FreshSave(bees);
  engine::Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open({"", SavePath()});
  if (!opened) state.SkipWithError(opened.Error().c_str());
  return std::move(opened).ValueOr(nullptr);
}

int BusyBees() {
  int busy = 0;
  for (const engine::Ref<game::Bee>& bee : game::FarmOf(*engine::Scene::Current()).hive->ActiveBees)
    busy += bee && !bee->isIdle;
  return busy;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  engine::SetLogEnabled(false);
  const int bees = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    FreshSave(bees);
    state.ResumeTiming();
    engine::Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open({"", SavePath()});
    if (!opened) {
      state.SkipWithError(opened.Error().c_str());
      break;
    }
    std::unique_ptr<app::GameSession> session = std::move(opened).Value();
    session->Step(kFrame);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->ArgName("bees")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// Counts the allocations of the timed frames, the frames that allocate at all, and the
// bees at work.
template <class Frame>
void TimedFrames(benchmark::State& state, Frame frame) {
  size_t allocations = 0, allocatingFrames = 0, busy = 0;
  for (auto _ : state) {
    const size_t before = bench_support::gAllocations;
    frame();
    allocations += bench_support::gAllocations - before;
    allocatingFrames += bench_support::gAllocations != before;
    busy += static_cast<size_t>(BusyBees());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["busy_bees"] = static_cast<double>(busy) / frames;
}

void BM_FarmIdle(benchmark::State& state) {
  engine::SetLogEnabled(false);
  std::unique_ptr<app::GameSession> session = OpenFarm(0, state);
  if (!session) return;
  for (int i = 0; i < 120; ++i) session->Step(kFrame);
  TimedFrames(state, [&session] { session->Step(kFrame); });
}
BENCHMARK(BM_FarmIdle)->Unit(benchmark::kMicrosecond);

void BM_FarmMidLoop(benchmark::State& state) {
  engine::SetLogEnabled(false);
  std::unique_ptr<app::GameSession> session = OpenFarm(10, state);
  if (!session) return;
  bench_support::PlantAndWaterGarden1(*session);
  if (BusyBees() == 0) state.SkipWithError("no bee is at work after the plot was watered");
  TimedFrames(state, [&session] { bench_support::Hold(*session, 0, 0, 1); });
}
BENCHMARK(BM_FarmMidLoop)->Iterations(kMidLoopFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
