// Frame time and draw calls of the window's renderer at 1080x1920: the farm at first
// launch, the farm mid-game (ten bees collecting from a plot just planted and watered), and
// the farm with 1,000 extra comb cells and 100 bees (stand-ins sharing meshes and
// materials; the bees fly round every frame). Draw calls must stay flat as objects of one kind
// multiply. Needs a display: run it under a virtual one big enough for the window, e.g.
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/dev/bench/bench_render_bench
// where Mesa's software renderer draws. Steady-state frames should allocate nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "alloc_counter.h"
#include "app/game_session.h"
#include "farm_route.h"
#include "platform/core/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/window.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "scratch_folder.h"

namespace {
using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;

Window* SharedWindow() {
  static std::unique_ptr<Window> window = [] {
    Result<std::unique_ptr<Window>> w = Window::Open("Beeyard render benchmark", kWidth, kHeight);
    if (!w) std::fprintf(stderr, "render benchmark: %s\n", w.Error().c_str());
    return std::move(w).ValueOr(nullptr);
  }();
  return window.get();
}

GameObject* Part(Scene& scene, const char* name, Transform* parent, const char* mesh, const char* material,
                 glm::vec3 position, glm::vec3 scale) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(scale);
  MeshRenderer* r = o->AddComponent<MeshRenderer>();
  r->mesh = scene.Assets().Find<Mesh>(mesh).get();
  r->SetSharedMaterial(scene.Assets().Find<Material>(material));
  return o;
}

void AddCombCells(Scene& scene, int count) {
  const int columns = 40;
  for (int i = 0; i < count; ++i) {
    int row = i / columns, column = i % columns;
    float x = -5.0f + column * 0.26f + (row % 2 ? 0.0f : 0.13f);
    Part(scene, "Cell", nullptr, "HexCell", "CombWax", {x, 0.8f + row * 0.2f, 11.8f}, glm::vec3(0.45f));
  }
}

std::vector<Transform*> AddBees(Scene& scene, int count) {
  std::vector<Transform*> bees;
  for (int i = 0; i < count; ++i) {
    GameObject* bee = scene.CreateObject("Bee");
    Part(scene, "Body", &bee->transform(), "Sphere", "BeeYellow", {0, 0, 0}, {0.3f, 0.26f, 0.4f});
    Part(scene, "Stripe", &bee->transform(), "Cube", "BeeBlack", {0, 0, 0}, {0.31f, 0.27f, 0.08f});
    Part(scene, "WingL", &bee->transform(), "Sphere", "Glass", {-0.15f, 0.15f, 0}, {0.25f, 0.04f, 0.15f});
    Part(scene, "WingR", &bee->transform(), "Sphere", "Glass", {0.15f, 0.15f, 0}, {0.25f, 0.04f, 0.15f});
    bees.push_back(&bee->transform());
  }
  return bees;
}

void Fly(const std::vector<Transform*>& bees, int frame) {
  for (size_t i = 0; i < bees.size(); ++i) {
    float a = 0.02f * frame + 0.37f * static_cast<float>(i);
    float r = 3.0f + static_cast<float>(i % 7);
    bees[i]->SetPosition({r * std::cos(a), 1.5f + 0.3f * static_cast<float>(i % 5), 5.0f + r * std::sin(a)});
  }
}

// What a benchmark adds to the farm before its frames are timed.
struct Extras {
  int savedBees = 0;     // bees in the save the farm starts from
  bool midLoop = false;  // plant and water Garden_1, so the bees go collecting
  int cells = 0, flyers = 0;
  QualityMode quality = QualityMode::High;
};

void Frames(benchmark::State& state, const Extras& extras) {
  Window* window = SharedWindow();
  if (!window) {
    state.SkipWithError("no window (run under xvfb-run with a screen of at least 1080x1920)");
    return;
  }
  SetLogEnabled(false);
  app::SessionOptions options;
  options.width = window->PixelSize().x;
  options.height = window->PixelSize().y;
  const bench_support::ScratchFolder folder;
  options.savePath = folder.File("progress.db");
  if (extras.savedBees > 0) Prefs::Open(options.savePath).Set("bee_count", extras.savedBees);
  Result<std::unique_ptr<app::GameSession>> opened = app::GameSession::Open(options);
  Result<std::unique_ptr<SceneRenderer>> made =
      opened ? SceneRenderer::Create((*opened)->scene(), extras.quality) : Failure{opened.Error()};
  if (!made) {
    state.SkipWithError(made.Error().c_str());
    return;
  }
  std::unique_ptr<app::GameSession> session = std::move(opened).Value();
  std::unique_ptr<SceneRenderer> renderer = std::move(made).Value();
  session->SetDrawStage(renderer.get());
  if (extras.midLoop) bench_support::PlantAndWaterGarden1(*session);
  AddCombCells(session->scene(), extras.cells);
  std::vector<Transform*> flyers = AddBees(session->scene(), extras.flyers);

  auto frame = [&](int i) {
    Fly(flyers, i);
    session->Step(1.0f / 60.0f);
    glFinish();  // the software renderer's work counts into the frame
    window->Present();
  };
  // Long enough for the auto quality to settle from the top step.
  for (int i = 0; i < 60; ++i) frame(i);
  const size_t before = bench_support::gAllocations;
  int frames = 0;
  for (auto _ : state) frame(30 + frames++);
  const size_t allocations = bench_support::gAllocations - before;  // before the counters' own
  const RenderStats& stats = renderer->Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["batches"] = stats.batches;
  state.counters["instances"] = stats.instances;
  state.counters["quality_level"] = stats.qualityLevel;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_Farm(benchmark::State& state) { Frames(state, {}); }
void BM_FarmAutoQuality(benchmark::State& state) { Frames(state, {.quality = QualityMode::Auto}); }
void BM_FarmMidLoop(benchmark::State& state) { Frames(state, {.savedBees = 10, .midLoop = true}); }
void BM_FarmWithCombAndBees(benchmark::State& state) { Frames(state, {.cells = 1000, .flyers = 100}); }

BENCHMARK(BM_Farm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FarmAutoQuality)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FarmMidLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FarmWithCombAndBees)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
