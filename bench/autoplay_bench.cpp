// Heap allocations of the whole game loop as the autoplay bot plays it from a first launch:
// eleven game minutes, counted after the first (the warm-up), with the game's log switched
// off. The bot's own allocations (its view of the farm, its plans) are counted apart, as
// "bot_allocs"; "allocs" is everything else, the game and the engine. Bullet takes its
// memory apart from operator new: "bullet_allocs" counts the times it went to the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "scratch_folder.h"

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr long kGameMinute = 3600;
constexpr long kMeasuredMinutes = 10;

void BM_AutoplayAllocations(benchmark::State& state) {
  engine::SetLogEnabled(false);
  const bench_support::ScratchFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open({"", folder.File("progress.db")});
    engine::Result<std::unique_ptr<app::autoplay::Bot>> made =
        opened ? app::autoplay::Bot::Create((*opened)->scene()) : engine::Failure{opened.Error()};
    if (!made) {
      state.SkipWithError(made.Error().c_str());
      break;
    }
    std::unique_ptr<app::GameSession> session = std::move(opened).Value();
    std::unique_ptr<app::autoplay::Bot> bot = std::move(made).Value();
    size_t botAllocations = 0;
    session->SetTouchFeeder([&](long frame, engine::TouchTracker& touches) {
      const size_t before = bench_support::gAllocations;
      bot->Feed(frame, touches);
      botAllocations += bench_support::gAllocations - before;
    });
    for (long i = 0; i < kGameMinute; ++i) session->Step(kFrame);
    state.ResumeTiming();
    const size_t before = bench_support::gAllocations, botBefore = botAllocations;
    const size_t bulletBefore = engine::PhysicsWorld::BulletHeapAllocations();
    size_t allocatingFrames = 0;
    for (long i = 0; i < kMeasuredMinutes * kGameMinute; ++i) {
      const size_t frameStart = bench_support::gAllocations, botStart = botAllocations;
      session->Step(kFrame);
      allocatingFrames += bench_support::gAllocations - frameStart != botAllocations - botStart;
    }
    state.PauseTiming();
    const size_t bullet = engine::PhysicsWorld::BulletHeapAllocations() - bulletBefore;
    const size_t bot_ = botAllocations - botBefore;
    const double game = static_cast<double>(bench_support::gAllocations - before - bot_);
    state.counters["allocs"] = game;
    state.counters["allocs/frame"] = game / (kMeasuredMinutes * kGameMinute);
    state.counters["bot_allocs"] = static_cast<double>(bot_);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["bullet_allocs"] = static_cast<double>(bullet);
    bot.reset();
    session.reset();
    state.ResumeTiming();
  }
  engine::SetLogEnabled(true);
}
BENCHMARK(BM_AutoplayAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
