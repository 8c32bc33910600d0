// Cost of the animation, tween and arm-IK stages in a frame, with the heap allocations per
// steady-state frame (expected: none). The tween case also starts a fresh fade-like tween
// every frame and lets it run out, as the scraping tool's overweight check does, so the
// pool of tween records must recycle.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/limb_ik.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/loop/frame_loop.h"
#include "platform/math/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace {
using namespace engine;

// A fixed step keeps the simulated time the same however fast the machine runs the frames.
constexpr float kFrame = 1.0f / 60;

// Runs eachFrame and then RunFrame, so a change made in the callback is seen by that same frame.
// The callback's own allocations and time count towards the result.
template <class EachFrame>
void Frames(benchmark::State& state, Scene& scene, const FrameStages& stages, EachFrame eachFrame) {
  for (int i = 0; i < 120; ++i) {  // two seconds: every pool and list at its working size
    eachFrame(i);
    RunFrame(scene, stages, kFrame);
  }
  // Read only after the warm-up, so building the scene and growing the pools stay out of the
  // figure.
  const size_t before = bench_support::gAllocations;
  // The index handed to eachFrame starts again at 0 here, while the scene keeps the state the
  // warm-up left.
  size_t frames = 0;
  for (auto _ : state) {
    eachFrame(static_cast<int>(frames));
    RunFrame(scene, stages, kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench_support::gAllocations - before) / static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// A swaying flower: a looping turn of its body, and a bool that switches to a bounce.
std::shared_ptr<AnimatorController> FlowerController() {
  auto sway = std::make_shared<AnimationClip>();
  sway->length = 2.0f;
  sway->loop = true;
  ClipCurve turn;
  turn.path = "Body";
  turn.property = ClipProperty::Rotation;
  // The first and last keys hold the same rotation, so the loop wraps from 2 s to 0 without a
  // jump.
  for (float t : {0.0f, 1.0f, 2.0f}) {
    glm::quat q = math::Euler({0, t == 1.0f ? 30.0f : 0.0f, 0});
    turn.keys.push_back({t, {q.x, q.y, q.z, q.w}});
  }
  sway->curves.push_back(turn);
  auto bounce = std::make_shared<AnimationClip>();
  bounce->length = 0.5f;
  bounce->loop = true;
  ClipCurve lift;
  lift.property = ClipProperty::Position;
  lift.keys = {{0.0f, glm::vec4(0)}, {0.25f, glm::vec4(0, 0.2f, 0, 0)}, {0.5f, glm::vec4(0)}};
  bounce->curves.push_back(lift);

  auto c = std::make_shared<AnimatorController>();
  c->bools = {{"bouncing", false}};
  c->states = {{"Sway", sway, 1.0f, true, 0}, {"Bounce", bounce, 1.0f, true, 1}};
  c->bindingCount = 2;
  // The leading numbers are positions in states: 0 (Sway) goes to 1 (Bounce) while the bool is
  // true, and the next line leads back. Reordering the states means renumbering these.
  c->transitions.push_back({0, 1, {{"bouncing", true}}, "", -1});
  c->transitions.push_back({1, 0, {{"bouncing", false}}, "", -1});
  return c;
}

void BM_Animators(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  AnimationSystem animation(scene);
  FrameStages stages;
  stages.animation = &animation;
  // One controller serves all the animators through a plain pointer, so this local must live until
  // the frames are done.
  auto controller = FlowerController();
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* flower = scene.CreateObject("Flower");
    // The name has to match the path of the sway clip's curve.
    scene.CreateObject("Body", &flower->transform());
    Animator* a = flower->AddComponent<Animator>();
    a->controller = controller.get();
    animators.push_back(a);
  }
  Frames(state, scene, stages, [&](int frame) {
    // Flips every half second (30 / 60). The warm-up flips at frames 0, 30, 60 and 90, which ends
    // on false, so timed frame 0 switches to the bounce again and both directions have already run
    // once.
    if (frame % 30 == 0) {
      for (Animator* a : animators) a->SetBool("bouncing", !a->GetBool("bouncing"));
    }
  });
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  TweenRunner tweens(scene);
  FrameStages stages;
  stages.tweens = &tweens;
  for (int i = 0; i < state.range(0); ++i) {
    Transform& coin = scene.CreateObject("Coin")->transform();
    // Endless loops keep the number of coin tweens constant for the whole run.
    Tweens::LocalRotate(coin, {30, 200, 10}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  }
  Transform& plane = scene.CreateObject("Plane")->transform();
  // A 0.5 s tween lasts about 30 frames, so around 30 of them overlap on the plane. The 120
  // warm-up frames cover four such lifetimes, enough for records to be in reuse before counting
  // begins.
  Frames(state, scene, stages, [&](int) { Tweens::ScaleX(plane, 0.0f, 0.5f); });
}
BENCHMARK(BM_Tweens)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ArmIK(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  FrameStages stages;
  std::vector<Transform*> goals;
  for (int i = 0; i < state.range(0); ++i) {
    Transform* bone = &scene.CreateObject("Shoulder")->transform();
    // Each bone hangs from the one before, so the loop leaves bone at the tip, which gets the
    // solver. Four links of 0.3 reach 1.2, and chainLength below must match their number.
    for (int b = 0; b < 4; ++b) {
      bone = &scene.CreateObject("Bone", bone)->transform();
      bone->SetLocalPosition({0.3f, 0, 0});
    }
    Transform& goal = scene.CreateObject("Goal")->transform();
    LimbIK* ik = bone->gameObject().AddComponent<LimbIK>();
    ik->target = Ref<Transform>(goal);
    ik->chainLength = 4;
    goals.push_back(&goal);
  }
  Frames(state, scene, stages, [&](int frame) {
    float t = static_cast<float>(frame) * kFrame;
    // Moving the goals every frame gives the solver new work each time. They stay between about
    // 0.36 and 0.92 from the origin, within the arm's reach of 1.2.
    for (Transform* g : goals) g->SetPosition({0.6f + 0.3f * std::sin(t), 0.4f * std::cos(t), 0.2f});
  });
}
BENCHMARK(BM_ArmIK)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
