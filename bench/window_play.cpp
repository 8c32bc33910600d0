// Real play in a window: the autoplay bot plays the farm from a first launch in a
// 1080x1920 window for a number of game minutes, and every frame's draw calls and CPU side
// are kept. The CPU side of a frame is the wall-clock time of the game's step (the bot's
// touches, the game, physics, animation, and the renderer building its lists and issuing
// its GL calls) less the time spent inside GL calls (gl_driver_time.h); glFinish and the
// buffer swap, which wait for the driver, are the driver's too. Being wall-clock time, it
// also holds any time the thread waited for a core (the software rasterizer's threads and
// other programs share them), so the frames over 1 ms are counted apart where the thread
// was not once made to wait for a core during the step. Prints the highest of each game
// minute, and for the run the distribution and the costliest frames.
// Needs a display, e.g.
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/bench-release/bench/bench_window_play 10 high
// Arguments: game minutes (default 10) and the quality (auto, the default, or high).
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "gl_driver_time.h"
#include "platform/core/log.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/window.h"
#include "scratch_folder.h"

namespace {
using namespace engine;
using bench_support::DriverTime;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr long kGameMinute = 3600;
constexpr float kFrame = 1.0f / 60;
constexpr double kCpuBudgetMs = 1.0;
constexpr int kCostliest = 5;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How often the system has taken the main thread off its core for another.
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

double DriverMs() { return static_cast<double>(DriverTime::Nanoseconds()) * 1e-6; }

// The renderer's stage: its CPU side (the stage less its GL calls).
class TimedDraw : public FrameStage {
 public:
  explicit TimedDraw(FrameStage& draw) : draw_(draw) {}
  void RunStage() override {
    const double driverBefore = DriverMs();
    const Clock::time_point start = Clock::now();
    draw_.RunStage();
    cpuMs = MsSince(start) - (DriverMs() - driverBefore);
  }
  double cpuMs = 0.0;

 private:
  FrameStage& draw_;
};

// One frame: its CPU side, the renderer's share of it, the driver's time, the quality step
// the scene was drawn at, and whether the thread waited for a core during the step.
struct FrameTimes {
  float cpuMs, drawCpuMs, driverMs;
  int qualityLevel;
  bool preempted;
};

struct Highest {
  int drawCalls = 0;
  double cpuMs = 0.0;
  void Take(int calls, double cpu) {
    drawCalls = std::max(drawCalls, calls);
    cpuMs = std::max(cpuMs, cpu);
  }
};

double Percentile(std::vector<float> values, double share) {
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

// The kCostliest frames with the longest CPU side, of all or of those never taken off their
// core during the step.
void PrintCostliest(const char* what, const std::vector<FrameTimes>& frames, bool unpreemptedOnly) {
  std::vector<size_t> order;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!unpreemptedOnly || !frames[i].preempted) order.push_back(i);
  }
  const size_t shown = std::min<size_t>(kCostliest, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<long>(shown), order.end(),
                    [&](size_t a, size_t b) { return frames[a].cpuMs > frames[b].cpuMs; });
  std::printf("%s:", what);
  for (size_t k = 0; k < shown; ++k) {
    const FrameTimes& f = frames[order[k]];
    std::printf(" frame %zu %.3f ms (renderer %.3f, step %d%s);", order[k] + 1, f.cpuMs, f.drawCpuMs, f.qualityLevel,
                f.preempted ? ", taken off its core" : "");
  }
  std::printf("\n");
}

void PrintRun(const std::vector<FrameTimes>& frames, int drawCalls, long over40, long glCalls, bool high) {
  std::vector<float> cpu(frames.size()), driver(frames.size());
  long over = 0, overUnpreempted = 0;
  double unpreemptedMax = 0.0;
  for (size_t i = 0; i < frames.size(); ++i) {
    cpu[i] = frames[i].cpuMs;
    driver[i] = frames[i].driverMs;
    over += cpu[i] > kCpuBudgetMs;
    if (frames[i].preempted) continue;
    overUnpreempted += cpu[i] > kCpuBudgetMs;
    unpreemptedMax = std::max(unpreemptedMax, static_cast<double>(cpu[i]));
  }
  std::printf("run (%s), %zu frames: highest draw calls %d, frames over 40: %ld; GL calls a frame %.0f\n",
              high ? "high" : "auto", frames.size(), drawCalls, over40,
              static_cast<double>(glCalls) / static_cast<double>(frames.size()));
  std::printf("CPU side ms: p50 %.3f, p99 %.3f, p99.9 %.3f, max %.3f; frames over %.0f ms: %ld\n", Percentile(cpu, 0.5),
              Percentile(cpu, 0.99), Percentile(cpu, 0.999), *std::max_element(cpu.begin(), cpu.end()), kCpuBudgetMs,
              over);
  std::printf("  frames never taken off their core in the step: max %.3f ms, over %.0f ms: %ld\n", unpreemptedMax,
              kCpuBudgetMs, overUnpreempted);
  std::printf("driver ms (GL calls, finish, swap): p50 %.3f, max %.3f\n", Percentile(driver, 0.5),
              *std::max_element(driver.begin(), driver.end()));
  PrintCostliest("costliest CPU sides", frames, false);
  PrintCostliest("costliest never taken off their core", frames, true);
}

// Plays `minutes` game minutes and prints the figures.
int Play(Window& window, app::GameSession& session, app::autoplay::Bot& bot, SceneRenderer& renderer, long minutes,
         bool high) {
  TimedDraw draw(renderer);
  session.SetDrawStage(&draw);
  session.SetTouchFeeder([&](long frame, TouchTracker& touches) { bot.Feed(frame, touches); });

  std::vector<FrameTimes> frames;
  frames.reserve(static_cast<size_t>(minutes * kGameMinute));
  Highest run, minute;
  long over40 = 0, glCalls = 0;
  DriverTime::Install();
  for (long i = 1; i <= minutes * kGameMinute; ++i) {
    DriverTime::Reset();
    const long preemptions = Preemptions();
    const Clock::time_point start = Clock::now();
    session.Step(kFrame);
    const double cpu = MsSince(start) - DriverMs();
    const bool preempted = Preemptions() != preemptions;
    const Clock::time_point waited = Clock::now();
    glFinish();
    window.Present();
    frames.push_back({static_cast<float>(cpu), static_cast<float>(draw.cpuMs),
                      static_cast<float>(DriverMs() + MsSince(waited)), renderer.Stats().qualityLevel, preempted});
    glCalls += DriverTime::Calls();
    const int calls = renderer.Stats().drawCalls;
    over40 += calls > 40;
    minute.Take(calls, cpu);
    run.Take(calls, cpu);
    if (i % kGameMinute == 0) {
      std::printf("minute %2ld: highest draw calls %2d; longest CPU side %.3f ms\n", i / kGameMinute, minute.drawCalls,
                  minute.cpuMs);
      std::fflush(stdout);
      minute = {};
    }
  }
  PrintRun(frames, run.drawCalls, over40, glCalls, high);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const long minutes = argc > 1 ? std::atol(argv[1]) : 10;
  const bool high = argc > 2 && std::strcmp(argv[2], "high") == 0;
  if (minutes <= 0 || (argc > 2 && !high && std::strcmp(argv[2], "auto") != 0)) {
    std::fprintf(stderr, "usage: bench_window_play [GAME_MINUTES] [auto|high]\n");
    return 2;
  }
  Result<std::unique_ptr<Window>> opened = Window::Open("Beeyard real play", kWidth, kHeight);
  if (!opened) {
    std::fprintf(stderr, "bench_window_play: %s\n", opened.Error().c_str());
    return 1;
  }
  std::unique_ptr<Window> window = std::move(opened).Value();
  SetLogEnabled(false);
  const bench_support::ScratchFolder folder;
  app::SessionOptions options;
  options.width = window->PixelSize().x;
  options.height = window->PixelSize().y;
  options.savePath = folder.File("progress.db");
  Result<std::unique_ptr<app::GameSession>> session = app::GameSession::Open(options);
  Result<std::unique_ptr<app::autoplay::Bot>> bot =
      session ? app::autoplay::Bot::Create((*session)->scene()) : Failure{session.Error()};
  Result<std::unique_ptr<SceneRenderer>> renderer =
      bot ? SceneRenderer::Create((*session)->scene(), high ? QualityMode::High : QualityMode::Auto)
          : Failure{bot.Error()};
  if (!renderer) {
    std::fprintf(stderr, "bench_window_play: %s\n", renderer.Error().c_str());
    return 1;
  }
  return Play(*window, **session, **bot, **renderer, minutes, high);
}
