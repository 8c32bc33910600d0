// The farm kept in the save, as the game keeps it: FarmSave gathering the farm from its
// parts, encoding it into its reused record and committing it in one batch, on the default
// farm with both plots grown, all 80 comb cells full and 20 jars standing (restored from a
// save that holds that farm). "allocs/save" counts the game's heap allocations per save
// (SQLite's own go through malloc and are not counted), "over_0.2ms" the share of saves
// slower than that, "record_bytes" the record and "save_KiB" the save file with it.
// "big_record_KiB" is the record of a bigger farm (two plots of 500 flowers, 10,000 comb
// cells, 100 jars), encoded only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/game_session.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "garden/garden.h"
#include "garden/point_ground.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "resume/farm_record.h"
#include "resume/farm_save.h"
#include "scratch_folder.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;

std::string SavePath() {
  static const bench_support::ScratchFolder folder;
  return folder.File("progress.db");
}

// A plot grown in full: every cell planted and watered, every flower ready for the bees.
game::PlotRecord GrownPlot(const std::vector<glm::vec3>& cells, uint8_t kind) {
  game::PlotRecord plot;
  plot.planted = static_cast<int32_t>(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    plot.cellFlags.push_back(game::PlotRecord::Wet);
    plot.cellFlower.push_back(static_cast<uint16_t>(i));
    plot.flowers.push_back({game::FlowerRecord::Grown, kind, cells[i], 1.0f, 0.022f});
    plot.lists[game::PlotRecord::NotGrown].push_back(static_cast<uint16_t>(i));
    plot.lists[game::PlotRecord::Active].push_back(static_cast<uint16_t>(i));
  }
  return plot;
}

// The farm of the default scene, full: read off a first launch of it.
std::string FullFarm() {
  std::filesystem::remove(SavePath());
  std::unique_ptr<app::GameSession> session = app::GameSession::Open({"", SavePath()}).ValueOr(nullptr);
  session->Step(kFrame);
  game::FarmRecord farm;
  std::vector<game::Garden*> plots = session->scene().FindObjectsOfType<game::Garden>();
  std::sort(plots.begin(), plots.end(), [](auto* a, auto* b) { return a->gameObject().Tag() < b->gameObject().Tag(); });
  for (size_t p = 0; p < plots.size(); ++p) {
    std::vector<glm::vec3> cells;
    for (const auto& cell : plots[p]->Cells()) cells.push_back(cell->transform().Position());
    farm.plots.push_back(GrownPlot(cells, static_cast<uint8_t>(p)));
  }
  const game::HoneyComb& comb = *session->scene().FindObjectOfType<game::HoneyComb>();
  for (size_t k = 0; k < comb.HoneyPositions.size(); ++k) farm.comb.push_back(static_cast<uint8_t>(1 + k % 2));
  for (int j = 0; j < 20; ++j) farm.jars.push_back({static_cast<uint8_t>(1 + j % 2), {-6.0f + j * 0.6f, 0.0f, -8.0f}});
  std::string bytes;
  game::EncodeFarm(farm, bytes);
  return bytes;
}

double BigRecordKiB() {
  game::FarmRecord farm;
  std::vector<glm::vec3> cells(500, glm::vec3(1.0f));
  farm.plots = {GrownPlot(cells, 0), GrownPlot(cells, 1)};
  farm.comb.assign(10000, 1);
  farm.jars.assign(100, {1, {0.0f, 0.0f, 0.0f}});
  std::string bytes;
  game::EncodeFarm(farm, bytes);
  return static_cast<double>(bytes.size()) / 1024;
}

void BM_FarmSaveFull(benchmark::State& state) {
  engine::SetLogEnabled(false);
  const std::string full = FullFarm();
  {
    engine::Prefs prefs = engine::Prefs::Open(SavePath());
    prefs.Set("bee_count", 10);
    prefs.SetBytes(game::FarmSave::kKey, full);
  }
  std::unique_ptr<app::GameSession> session = app::GameSession::Open({"", SavePath()}).ValueOr(nullptr);
  if (!session) return state.SkipWithError("the farm did not open");
  session->Step(kFrame);
  game::FarmSave& save = *game::FarmOf(session->scene()).save;
  save.SaveNow();  // the buffers grow to the farm's size once
  double worst = 0;
  int64_t slow = 0;
  const size_t before = bench_support::gAllocations;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    save.SaveNow();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, seconds);
    slow += seconds > 0.2e-3;
  }
  const double saves = static_cast<double>(state.iterations());
  state.counters["allocs/save"] = static_cast<double>(bench_support::gAllocations - before) / saves;
  state.counters["worst_ms"] = worst * 1000;
  state.counters["over_0.2ms"] = static_cast<double>(slow) / saves;
  const engine::Prefs& prefs = *session->scene().Service<engine::Prefs>();
  state.counters["record_bytes"] = static_cast<double>(prefs.GetBytes(game::FarmSave::kKey).size());
  state.counters["save_KiB"] = static_cast<double>(std::filesystem::file_size(SavePath())) / 1024;
  state.counters["big_record_KiB"] = BigRecordKiB();
}
BENCHMARK(BM_FarmSaveFull)->UseRealTime()->MinTime(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
