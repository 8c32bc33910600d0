// Frame cost of working bees on the farm: the shop's ten bees on the farm's comb, and a
// thousand bees on a comb of 100 x 100 cells, each with the game's log lines written to a
// file and with the log switched off. The bees log a line every frame of a flight to a
// flower or to the comb and every frame of collecting, so a working swarm writes about one
// line per bee per frame. Baselines run the same farm and flowers without bees.
//
// Every bee always finds a flower: flowers it has collected grow again between frames (not
// timed), and the comb is large enough not to fill up during the run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/game_session.h"
#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "scratch_folder.h"

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 300;  // five seconds: the bees spread over flights and visits

struct YardSize {
  int bees;
  int flowers;
  int rows, columns;
};

struct Case {
  YardSize size;
  bool logOn;
  bool animated = true;  // false: the bees' animators are switched off, to tell their share
};

// The farm with a plot of its own holding `flowers` grown flowers spread over the farm's
// ground, the comb resized and `bees` restored bees.
class BusyFarm {
 public:
  BusyFarm(const YardSize& size, bool animated, const std::string& savePath) {
    app::SessionOptions options;
    options.savePath = savePath;
    engine::Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open(options);
    if (!opened) {
      std::fprintf(stderr, "%s\n", opened.Error().c_str());
      std::abort();
    }
    session_ = std::move(opened).Value();
    engine::Scene& scene = session_->scene();
    game::HoneyComb& comb = *scene.FindObjectOfType<game::HoneyComb>();
    comb.Rows = size.rows;
    comb.Columns = size.columns;
    plot_ = scene.CreateObject("BenchPlot")->AddComponent<game::Garden>();
    plot_->Rows = 1;
    plot_->Columns = size.flowers;                           // never fully planted, so its flowers never wither
    plot_->currentTag = scene.CreateObject("BenchPlotTag");  // where the interface puts its state tag
    for (int i = 0; i < size.flowers; ++i) flowers_.push_back(NewFlower(scene, i, *comb.combObj));
    game::FarmOf(scene).hive->RestoreBees(size.bees);
    session_->Step(kFrame);
    if (!animated) {
      for (const engine::Ref<game::Bee>& bee : game::FarmOf(scene).hive->ActiveBees) bee->animator->SetEnabled(false);
    }
    for (game::Flower* flower : flowers_) flower->Grow();
  }

  void Step() { session_->Step(kFrame); }

  // Collected flowers grow again, so every bee that looks for work finds some. The hive's
  // dispatch lines for these regrown flowers are not part of a frame, so they are not
  // written.
  void RegrowCollected(bool logOn) {
    engine::SetLogEnabled(false);
    for (const engine::Ref<game::Flower>& flower : plot_->CollectedFlowers) {
      flower->hasGrown = false;
      flower->Grow();
    }
    plot_->CollectedFlowers.clear();
    engine::SetLogEnabled(logOn);
  }

 private:
  // A flower as a cell plants it, on a grid of 1.5 units around the farm's centre; its
  // honey is a copy of the comb cell.
  game::Flower* NewFlower(engine::Scene& scene, int index, engine::GameObject& honey) {
    engine::GameObject* object = scene.CreateObject("BenchFlower");
    object->transform().SetPosition(
        {-12.0f + 1.5f * static_cast<float>(index % 17), 0.0f, -8.0f + 1.5f * static_cast<float>(index / 17 % 12)});
    for (const char* form : {"Sprout", "Grown", "Dry"}) scene.CreateObject(form, &object->transform());
    object->transform().Child(1)->gameObject().SetActive(false);
    object->transform().Child(2)->gameObject().SetActive(false);
    auto* flower = object->AddComponent<game::Flower>();
    flower->animator = object->AddComponent<engine::Animator>();
    flower->garden = plot_;
    flower->Honey = honey;
    return flower;
  }

  std::unique_ptr<app::GameSession> session_;
  game::Garden* plot_ = nullptr;
  std::vector<game::Flower*> flowers_;
};

// Points standard output at a file for the run, so log lines cost what a redirected run
// pays, and counts what was written.
class LogToFile {
 public:
  explicit LogToFile(const std::string& path) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    close(file);
    path_ = path;
  }
  ~LogToFile() { Restore(); }
  // Back to the real standard output; returns the lines written meanwhile.
  size_t Restore() {
    if (saved_ < 0) return lines_;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
    if (FILE* f = std::fopen(path_.c_str(), "r")) {
      for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) lines_ += c == '\n';
      std::fclose(f);
    }
    return lines_;
  }

 private:
  std::string path_;
  int saved_ = -1;
  size_t lines_ = 0;
};

void BM_BeeFrame(benchmark::State& state, Case c) {
  const bool logOn = c.logOn;
  const bench_support::ScratchFolder folder;
  const std::string save = folder.File("progress.db"), logFile = folder.File("game.log");
  engine::SetLogEnabled(logOn);
  size_t lines = 0;
  {
    std::unique_ptr<LogToFile> log;
    if (logOn) log = std::make_unique<LogToFile>(logFile);
    BusyFarm farm(c.size, c.animated, save);
    for (int i = 0; i < kWarmUpFrames; ++i) {
      farm.Step();
      farm.RegrowCollected(logOn);
    }
    if (log) lines = log->Restore(), log = std::make_unique<LogToFile>(logFile);
    size_t allocations = 0;
    for (auto _ : state) {
      const size_t before = bench_support::gAllocations;
      farm.Step();
      allocations += bench_support::gAllocations - before;
      state.PauseTiming();
      farm.RegrowCollected(logOn);
      state.ResumeTiming();
    }
    if (log) lines = log->Restore();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    if (logOn) state.counters["lines/frame"] = static_cast<double>(lines) / frames;
  }
  engine::SetLogEnabled(true);
}

constexpr YardSize kNoBeesFarm{0, 10, 10, 8};
constexpr YardSize kShopsTen{10, 10, 10, 8};
constexpr YardSize kNoBeesSwarm{0, 1000, 100, 100};
constexpr YardSize kHundred{100, 1000, 100, 100};
constexpr YardSize kThousand{1000, 1000, 100, 100};
constexpr YardSize kThreeThousand{3000, 1000, 100, 100};
constexpr YardSize kTenThousand{10000, 1000, 100, 100};

#define BEE_FRAME(name, ...) \
  BENCHMARK_CAPTURE(BM_BeeFrame, name, Case{__VA_ARGS__})->Iterations(600)->Unit(benchmark::kMicrosecond)

BEE_FRAME(farm_no_bees, kNoBeesFarm, false);
BEE_FRAME(ten_bees_log_off, kShopsTen, false);
BEE_FRAME(ten_bees_log_on, kShopsTen, true);
BEE_FRAME(comb100x100_no_bees, kNoBeesSwarm, false);
BEE_FRAME(hundred_bees_log_off, kHundred, false);
BEE_FRAME(hundred_bees_log_on, kHundred, true);
BEE_FRAME(thousand_bees_log_off, kThousand, false);
BEE_FRAME(thousand_bees_log_on, kThousand, true);
BEE_FRAME(thousand_bees_log_off_not_animated, kThousand, false, false);
BEE_FRAME(three_thousand_bees_log_off, kThreeThousand, false);
BEE_FRAME(ten_thousand_bees_log_off, kTenThousand, false);

// One of the bees' lines into a file, and with the log switched off.
void BM_LogLine(benchmark::State& state, bool logOn) {
  engine::SetLogEnabled(logOn);
  const bench_support::ScratchFolder folder;
  {
    LogToFile log(folder.File("game.log"));
    for (auto _ : state) engine::Log("Moving towards flower");
  }
  engine::SetLogEnabled(true);
}
BENCHMARK_CAPTURE(BM_LogLine, to_file, true);
BENCHMARK_CAPTURE(BM_LogLine, off, false);

}  // namespace

BENCHMARK_MAIN();
