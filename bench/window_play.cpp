// Real play in a window: the autoplay bot plays the farm from a first launch in a
// 1080x1920 window for a number of game minutes, and every frame's draw calls and times
// are kept: the game's step without its draw stage, and the draw stage (the renderer with
// the GL calls it makes, before the driver is waited for). Prints the highest of each game
// minute and of the run.
// Needs a display, e.g.
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/bench-release/bench/bench_window_play 10 high
// Arguments: game minutes (default 10) and the quality (auto, the default, or high).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "platform/core/log.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/window.h"
#include "scratch_folder.h"

namespace {
using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr long kGameMinute = 3600;
constexpr float kFrame = 1.0f / 60;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The renderer's stage, timed.
class TimedDraw : public FrameStage {
 public:
  explicit TimedDraw(FrameStage& draw) : draw_(draw) {}
  void RunStage() override {
    const Clock::time_point start = Clock::now();
    draw_.RunStage();
    ms = MsSince(start);
  }
  double ms = 0.0;

 private:
  FrameStage& draw_;
};

struct Highest {
  int drawCalls = 0;
  double gameMs = 0.0, drawMs = 0.0;
  void Take(int calls, double game, double draw) {
    drawCalls = std::max(drawCalls, calls);
    gameMs = std::max(gameMs, game);
    drawMs = std::max(drawMs, draw);
  }
};

// Plays `minutes` game minutes and prints the figures.
int Play(Window& window, app::GameSession& session, app::autoplay::Bot& bot, SceneRenderer& renderer, long minutes,
         bool high) {
  TimedDraw draw(renderer);
  session.SetDrawStage(&draw);
  session.SetTouchFeeder([&](long frame, TouchTracker& touches) { bot.Feed(frame, touches); });

  Highest run, minute;
  long over40 = 0, gameOver1Ms = 0;
  for (long i = 1; i <= minutes * kGameMinute; ++i) {
    const Clock::time_point start = Clock::now();
    session.Step(kFrame);
    const double game = MsSince(start) - draw.ms;
    glFinish();
    window.Present();
    const int calls = renderer.Stats().drawCalls;
    over40 += calls > 40;
    gameOver1Ms += game > 1.0;
    minute.Take(calls, game, draw.ms);
    run.Take(calls, game, draw.ms);
    if (i % kGameMinute == 0) {
      std::printf("minute %2ld: highest draw calls %2d; longest game step %.2f ms, draw stage %.2f ms\n",
                  i / kGameMinute, minute.drawCalls, minute.gameMs, minute.drawMs);
      std::fflush(stdout);
      minute = {};
    }
  }
  std::printf(
      "run (%s): highest draw calls %d, frames over 40: %ld; longest game step %.2f ms (over 1 ms: %ld),"
      " longest draw stage %.2f ms\n",
      high ? "high" : "auto", run.drawCalls, over40, run.gameMs, gameOver1Ms, run.drawMs);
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
