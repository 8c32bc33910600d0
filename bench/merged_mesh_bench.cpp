// The CPU side of merging meshes in real play: the autoplay bot plays from a first launch
// (headless, two game minutes first), and each timed frame the farm's draw list is built as
// the camera sees it and the shadow casters (all of them, as if the sun's box held the whole
// farm) and the rarely shown opaque meshes are merged. "whole" merges everything afresh
// each frame, as the renderer did before merged meshes were kept; "kept" updates the
// merged meshes in place. The game's step is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/merged_mesh.h"
#include "scratch_folder.h"

namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr long kWarmUp = 2 * 3600;

void Merges(benchmark::State& state, bool kept) {
  SetLogEnabled(false);
  const bench_support::ScratchFolder folder;
  app::SessionOptions options;
  options.width = 1080;
  options.height = 1920;
  options.savePath = folder.File("progress.db");
  Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open(options);
  Result<std::unique_ptr<app::autoplay::Bot>> made =
      opened ? app::autoplay::Bot::Create((*opened)->scene()) : Failure{opened.Error()};
  if (!made) {
    state.SkipWithError(made.Error().c_str());
    return;
  }
  std::unique_ptr<app::GameSession> session = std::move(opened).Value();
  std::unique_ptr<app::autoplay::Bot> bot = std::move(made).Value();
  session->SetTouchFeeder([&](long frame, TouchTracker& touches) { bot->Feed(frame, touches); });
  for (long i = 0; i < kWarmUp; ++i) session->Step(kFrame);

  DrawList list;
  MergedMesh casters(MergedMesh::Kind::Positions), few(MergedMesh::Kind::Shaded);
  std::vector<DrawBatch> rare;
  for (auto _ : state) {
    state.PauseTiming();
    session->Step(kFrame);
    const Camera* camera = Camera::main();
    DrawView view;
    if (camera) {
      view.eye = camera->transform().Position();
      view.forward = camera->transform().Forward();
      view.camera = camera->ProjectionMatrix(1080.0f / 1920.0f) * camera->ViewMatrix();
    }
    list.Build(session->scene(), view);
    rare.clear();
    for (const DrawBatch& b : list.Opaque()) {
      if (MergedMesh::Few(b)) rare.push_back(b);
    }
    if (!kept) casters = MergedMesh(MergedMesh::Kind::Positions), few = MergedMesh(MergedMesh::Kind::Shaded);
    state.ResumeTiming();
    casters.Update(list.ShadowCasters(), list.Instances());
    few.Update(rare, list.Instances());
    benchmark::DoNotOptimize(casters.Positions().data());
    benchmark::DoNotOptimize(few.Positions().data());
  }
  state.counters["caster_vertices"] = static_cast<double>(casters.Positions().size());
  state.counters["few_vertices"] = static_cast<double>(few.Positions().size());
  SetLogEnabled(true);
}

void BM_MergeWhole(benchmark::State& state) { Merges(state, false); }
void BM_MergeKept(benchmark::State& state) { Merges(state, true); }
BENCHMARK(BM_MergeWhole)->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeKept)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
