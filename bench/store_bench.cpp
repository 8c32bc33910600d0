// Commits per second of Prefs::Set on this machine, for each way of syncing the save.
// The game may change a stored value in every frame, so a Set must fit many times into
// 1/60 s: "margin_at_60Hz" is how many times over the disk keeps up with 60 Sets a second,
// "worst_ms" the slowest single Set (a log checkpoint lands in some of them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/store/prefs.h"
#include "scratch_folder.h"

namespace {
using Clock = std::chrono::steady_clock;

void SetOneValue(benchmark::State& state, engine::SaveSync sync) {
  bench_support::ScratchFolder folder;
  engine::Prefs prefs = engine::Prefs::Open(folder.File("progress.db"), sync);
  int32_t money = 0;
  double worstSeconds = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    const Clock::time_point before = Clock::now();
    if (!prefs.Set("money", ++money)) state.SkipWithError("the save could not be written");
    worstSeconds = std::max(worstSeconds, std::chrono::duration<double>(Clock::now() - before).count());
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double commitsPerSecond = static_cast<double>(state.iterations()) / seconds;
  state.counters["commits_per_s"] = commitsPerSecond;
  state.counters["margin_at_60Hz"] = commitsPerSecond / 60;
  state.counters["worst_ms"] = worstSeconds * 1000;
}

// Disk flushes take wall time, not processor time.
BENCHMARK_CAPTURE(SetOneValue, sync_normal, engine::SaveSync::Normal)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(SetOneValue, sync_full, engine::SaveSync::Full)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
