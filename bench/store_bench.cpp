// Commits per second of Prefs::Set on this machine, for each way of syncing the save.
// The game may change a stored value in every frame, so a Set must fit many times into
// 1/60 s: "margin_at_60Hz" is how many times over the disk keeps up with 60 Sets a second,
// "worst_ms" the slowest single Set (a log checkpoint lands in some of them).
// FarmSave is the farm kept in the save: a 16 KiB record with two integers in one batch, as
// often as the farm changes; "allocs/call" counts the game's heap allocations per batch
// (SQLite's own go through malloc and are not counted), "over_0.2ms" the share of batches
// slower than that, "save_KiB" the save file and "log_KiB" its write-ahead log at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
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

double FileKiB(const std::string& path) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<double>(bytes) / 1024;
}

void FarmSave(benchmark::State& state) {
  bench_support::ScratchFolder folder;
  const std::string path = folder.File("progress.db");
  engine::Prefs prefs = engine::Prefs::Open(path);
  std::string farm(16 << 10, '\0');
  for (size_t i = 0; i < farm.size(); ++i) farm[i] = static_cast<char>(i * 131 % 251);
  // The first writes make the keys and the record's table.
  prefs.SetBytes("farm", farm);
  prefs.Set("money", 0);
  prefs.Set("jars", 0);
  int32_t money = 0;
  double worstSeconds = 0;
  int64_t slow = 0;
  const size_t before = bench_support::gAllocations;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ++money;
    farm[static_cast<size_t>(money) % farm.size()] ^= 1;  // a cell changed
    {
      engine::Prefs::Batch batch(prefs);
      prefs.Set("money", money);
      prefs.SetBytes("farm", farm);
      prefs.Set("jars", money / 3);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worstSeconds = std::max(worstSeconds, seconds);
    slow += seconds > 0.2e-3;
  }
  state.counters["allocs/call"] =
      static_cast<double>(bench_support::gAllocations - before) / static_cast<double>(state.iterations());
  state.counters["worst_ms"] = worstSeconds * 1000;
  state.counters["over_0.2ms"] = static_cast<double>(slow) / static_cast<double>(state.iterations());
  state.counters["save_KiB"] = FileKiB(path);
  state.counters["log_KiB"] = FileKiB(path + "-wal");
  if (prefs.GetBytes("farm") != farm) state.SkipWithError("the record was not kept");
}

// Disk flushes take wall time, not processor time.
BENCHMARK_CAPTURE(SetOneValue, sync_normal, engine::SaveSync::Normal)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(SetOneValue, sync_full, engine::SaveSync::Full)->UseRealTime()->MinTime(2);
BENCHMARK(FarmSave)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
