// Cost of one physics step with n static trigger volumes on a grid and one character
// walking a circle among them (its move and the step, as in a frame), with the reports it
// gets and the heap allocations per step. The volumes never pair with each other and stay
// out of the simulation, so the cost must grow no faster than n log n; "BigO" shows the
// best fitting growth.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace {
using namespace engine;

constexpr float kSpacing = 2.0f;  // between volume centres; the volumes are 1 wide
constexpr float kCircle = 6.0f;   // radius of the character's walk
constexpr float kStride = 0.1f;   // distance walked per step (5 units per second)

class ReportCounter : public Component {
 public:
  size_t reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

void BM_StepWithStaticTriggers(benchmark::State& state) {
  SetLogEnabled(false);
  Time::Reset();
  Scene scene;
  PhysicsWorld world(scene);
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    GameObject* volume = scene.CreateObject("volume");
    volume->transform().SetPosition(
        {kSpacing * static_cast<float>(i % side), 0.5f, kSpacing * static_cast<float>(i / side)});
    volume->AddComponent<BoxCollider>()->isTrigger = true;
  }
  const glm::vec3 middle(kSpacing * static_cast<float>(side) * 0.5f, 0.0f, kSpacing * static_cast<float>(side) * 0.5f);
  GameObject* walker = scene.CreateObject("walker");
  walker->transform().SetPosition(middle + glm::vec3(kCircle, 0, 0));
  auto* character = walker->AddComponent<CharacterController>();
  character->center = {0, 1, 0};
  auto* counter = walker->AddComponent<ReportCounter>();

  float angle = 0.0f;
  auto walk = [&] {
    angle += kStride / kCircle;
    glm::vec3 next = middle + kCircle * glm::vec3(std::cos(angle), 0, std::sin(angle));
    character->Move(next - walker->transform().Position());
    world.Step();
  };
  for (int i = 0; i < 200; ++i) walk();  // warm up: every pair the circle meets has been made once
  const size_t allocationsBefore = bench_support::gAllocations;
  const size_t reportsBefore = counter->reports;
  size_t steps = 0;
  for (auto _ : state) {
    walk();
    ++steps;
  }
  state.SetComplexityN(n);
  const double perStep = 1.0 / static_cast<double>(steps);
  state.counters["allocs/step"] = static_cast<double>(bench_support::gAllocations - allocationsBefore) * perStep;
  state.counters["reports/step"] = static_cast<double>(counter->reports - reportsBefore) * perStep;
  SetLogEnabled(true);
}
BENCHMARK(BM_StepWithStaticTriggers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
