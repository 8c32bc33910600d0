// Frames of the farm while the player works a planted plot: the plot's evaluation, the
// tool volumes staying on cells every physics step (a fade asked for on wet cells, which
// ends at once) and flowers bent and straightened as the player runs through them. Reports
// the heap allocations per steady-state frame (expected: none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "common/farm.h"
#include "farm_route.h"
#include "garden/garden.h"
#include "platform/core/log.h"
#include "scratch_folder.h"

namespace {
using bench_support::Hold;

void BM_WorkedPlot(benchmark::State& state) {
  engine::SetLogEnabled(false);
  const bench_support::ScratchFolder folder;
  engine::Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open({"", folder.File("progress.db")});
  if (!opened) {
    state.SkipWithError(opened.Error().c_str());
    return;
  }
  std::unique_ptr<app::GameSession> session = std::move(opened).Value();
  bench_support::PlantAndWaterGarden1(*session);
  Hold(*session, 0, 0, 120);  // the wet fades end
  const game::PlayerController& player = *game::FarmOf(session->scene()).player;
  if (!player.GetGarden() || player.GetGarden()->currentState != game::GardenState::Collecting) {
    state.SkipWithError("the route did not leave the player in a watered plot");
    return;
  }
  // Watering stays chosen after the mode ends, so the can's volume keeps touching wet cells.
  game::FarmOf(session->scene()).player->StartWatering();
  auto runBackAndForth = [&session](size_t frame) {
    Hold(*session, ((frame + 10) / 20) % 2 == 0 ? 0.6f : -0.6f, 0, 1);  // across the middle column
  };
  for (size_t i = 0; i < 160; ++i) runBackAndForth(i);
  const size_t before = bench_support::gAllocations;
  size_t frames = 0;
  for (auto _ : state) runBackAndForth(frames++);
  if (!player.GetGarden()) state.SkipWithError("the player ran out of the plot");
  state.counters["allocs/frame"] =
      static_cast<double>(bench_support::gAllocations - before) / static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkedPlot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
