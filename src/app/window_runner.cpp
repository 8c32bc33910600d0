#include "app/window_runner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "app/log_route.h"
#include "app/report_sections.h"
#include "app/session_recording.h"
#include "app/touch_script_file.h"
#include "app/window_place.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/window.h"
#include "platform/render/screenshot.h"
#include "platform/sceneio/scene_prefetch.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;

int Fail(const std::string& why) {
  std::fprintf(stderr, "beeyard: %s\n", why.c_str());
  return 2;
}

bool WriteScreenshot(const engine::Window& window, const std::string& path) {
  std::vector<uint8_t> pixels;
  window.ReadPixels(pixels);
  glm::ivec2 size = window.PixelSize();
  engine::Result<void> written = engine::WritePng(path, size.x, size.y, pixels);
  if (!written) std::fprintf(stderr, "beeyard: %s\n", written.Error().c_str());
  return written.Ok();
}

// Without vsync (a virtual display, or a driver that ignores it) frames would race; wait
// out the rest of the frame the game asked for.
void WaitForFrame(Clock::time_point frameStart) {
  int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : kDefaultFrameRate;
  auto due = frameStart + std::chrono::microseconds(1000000 / fps - 1000);
  if (Clock::now() < due) std::this_thread::sleep_until(due);
}

// A window keeps the terminal it was started from quiet: its lines go to its log file.
void RouteLogToFile() {
  if (engine::Result<void> routed = RouteLogToOwnFile(); !routed) {
    std::fprintf(stderr, "beeyard: %s; logging to the terminal\n", routed.Error().c_str());
  }
}

// A screenshot repeats only at a fixed step: auto draws it at high.
engine::QualityMode RendererQuality(const Options& options) {
  bool screenshot = !options.screenshotPath.empty();
  return screenshot && options.quality == engine::QualityMode::Auto ? engine::QualityMode::High : options.quality;
}

// A player's window opens as it was last closed (window_place.h). Captures, scripted runs
// and a --size keep their own size and leave the kept place alone.
bool KeepsPlace(const Options& options) {
  return !options.sizeGiven && options.screenshotPath.empty() && options.inputPath.empty();
}

void TakeRememberedSize(Options& options) {
  int width = 0, height = 0;
  if (std::optional<std::string> size = RememberedWindowSize(); size && ParseSize(*size, width, height)) {
    options.width = width;
    options.height = height;
  }
}

void TakeRememberedPosition(engine::Window& window) {
  std::optional<std::string> at = RememberedWindowPosition();
  int x = 0, y = 0;
  if (at && std::sscanf(at->c_str(), "%d,%d", &x, &y) == 2) window.MoveTo({x, y});
}

void RememberPlace(const engine::Window& window) {
  glm::ivec2 size = window.WindowSize(), at = window.WindowPosition();
  if (!RememberWindowPlace(std::to_string(size.x) + "x" + std::to_string(size.y),
                           std::to_string(at.x) + "," + std::to_string(at.y))) {
    engine::LogWarning("the window's size could not be kept in " + WindowPlacePath());
  }
}

// The game's last act: the window and its GL context go with the process. Tearing them down
// first would only free what the end of the process frees anyway, and costs the driver as long
// as a frame. Everything that keeps something (the save, the log, a recording, the report) is
// closed before, as the other locals of RunWindow end before this one.
engine::Window* gWindowLeftOpen = nullptr;  // still reachable: a leak checker does not flag it

struct WindowLeftToProcessEnd {
  std::unique_ptr<engine::Window>& window;
  ~WindowLeftToProcessEnd() { gWindowLeftOpen = window.release(); }
};

}  // namespace

int RunWindow(const Options& given) {
  if (given.logPath.empty()) RouteLogToFile();
  engine::TouchScript script;
  bool scripted = !given.inputPath.empty();
  if (scripted) {
    engine::Result<engine::TouchScript> loaded = LoadTouchScript(given.inputPath);
    if (!loaded) return Fail(loaded.Error());
    script = std::move(loaded).Value();
  }
  Options options = given;
  const bool keepsPlace = KeepsPlace(given);
  if (keepsPlace) TakeRememberedSize(options);
  TakeRecordedSettings(script, options);
  // The scene's files are read and parsed while the window and its GL context are made.
  std::unique_ptr<engine::ScenePrefetch> prefetch =
      engine::ScenePrefetch::Start(options.scenePath.empty() ? DefaultScenePath() : options.scenePath);
  engine::Result<std::unique_ptr<engine::Window>> opened =
      engine::Window::Open("Beeyard", options.width, options.height);
  if (!opened) return Fail(opened.Error() + " (use --headless to play without a window, or run under xvfb-run)");
  std::unique_ptr<engine::Window> window = std::move(opened).Value();
  WindowLeftToProcessEnd leftOpen{window};
  if (keepsPlace) TakeRememberedPosition(*window);
  engine::AudioScope audio(options.mute || !options.screenshotPath.empty());  // captures stay silent

  glm::ivec2 pixels = window->PixelSize();
  SessionOptions sessionOptions{options.scenePath, options.savePath, pixels.x, pixels.y, options.seed, prefetch.get()};
  engine::Result<std::unique_ptr<GameSession>> loaded = GameSession::Open(sessionOptions);
  sessionOptions.prefetch = nullptr;  // a new game reads the files again
  prefetch.reset();
  if (!loaded) return Fail(loaded.Error());
  std::unique_ptr<GameSession> session = std::move(loaded).Value();
  engine::Result<std::unique_ptr<engine::SceneRenderer>> made =
      engine::SceneRenderer::Create(session->scene(), RendererQuality(options));
  if (!made) return Fail(made.Error());
  std::unique_ptr<engine::SceneRenderer> renderer = std::move(made).Value();
  session->SetDrawStage(renderer.get());
  std::unique_ptr<SessionRecording> recording;
  if (!options.recordPath.empty() && !(recording = SessionRecording::Start(options.recordPath, *session, options.seed)))
    return 2;

  engine::TouchScriptPlayer player(std::move(script.events), std::move(script.frameTimes));
  std::unique_ptr<autoplay::Bot> bot;
  if (options.autoplay) {
    engine::Result<std::unique_ptr<autoplay::Bot>> created = autoplay::Bot::Create(session->scene());
    if (!created) return Fail(created.Error());
    bot = std::move(created).Value();
  }
  engine::Window& w = *window;
  // The bot's finger is the only one while it plays: the mouse only watches.
  GameSession::TouchFeeder feeder = [&w, &player, &bot, scripted](long frame, engine::TouchTracker& touches) {
    w.PumpEvents(scripted || bot ? nullptr : &touches);
    if (bot) bot->Feed(frame, touches);
    if (scripted) player.Feed(frame, touches);
  };
  session->SetTouchFeeder(feeder);
  // A script or the bot plays on when the window loses its focus; a person's game pauses,
  // unless it is being recorded: a replay has no focus to lose, and would not pause there.
  const bool pausesWhenLeft = !scripted && !bot && !recording;

  Clock::time_point last = Clock::now();
  float frameTime = options.dtGiven ? options.dt : 1.0f / kDefaultFrameRate;
  while (!window->QuitRequested()) {
    Clock::time_point start = Clock::now();
    session->Step(player.FrameTimeOf(session->Frame() + 1, frameTime));
    if (!session->Started()) return Fail(session->Started().Error());
    if (recording) recording->AfterFrame();
    if (window->TakeFocusLost() && pausesWhenLeft) session->PauseFromOutside();
    if (session->NewGameRequested()) {
      // A replay starts from one save, so a recording ends with the game it began in.
      if (recording && !recording->Finish()) return 1;
      recording.reset();
      renderer.reset();  // it draws the scene that ends now
      sessionOptions.width = window->PixelSize().x;
      sessionOptions.height = window->PixelSize().y;
      loaded = GameSession::StartOver(std::move(session), sessionOptions);
      if (!loaded) return Fail(loaded.Error());
      session = std::move(loaded).Value();
      made = engine::SceneRenderer::Create(session->scene(), RendererQuality(options));
      if (!made) return Fail(made.Error());
      renderer = std::move(made).Value();
      session->SetDrawStage(renderer.get());
      session->SetTouchFeeder(feeder);
    }
    // The screenshot's frame is the run's last: the report tells what it shows.
    if (!options.screenshotPath.empty() && session->Frame() == options.screenshotFrame) {
      bool written = WriteScreenshot(*window, options.screenshotPath);
      if (!options.reportPath.empty()) written = WriteReportFile(session->scene(), options.reportPath) && written;
      return (!recording || recording->Finish()) && written ? 0 : 1;
    }
    window->Present();
    if (options.frames > 0 && session->Frame() >= options.frames) break;
    if (!options.dtGiven) {
      WaitForFrame(start);
      Clock::time_point now = Clock::now();
      frameTime = std::chrono::duration<float>(now - last).count();
      last = now;
    }
  }
  if (keepsPlace) RememberPlace(*window);
  std::fflush(stdout);
  if (recording && !recording->Finish()) return 1;
  if (!options.reportPath.empty() && !WriteReportFile(session->scene(), options.reportPath)) return 1;
  if (!options.screenshotPath.empty()) {
    return Fail("the game ended at frame " + std::to_string(session->Frame()) + ", before frame " +
                std::to_string(options.screenshotFrame) + " of the screenshot");
  }
  return 0;
}

}  // namespace app
