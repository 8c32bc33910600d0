// Window mode in the browser: the page's canvas is the window and the browser's frame
// callback drives the loop (a page cannot block in a loop of its own). The save is read
// from the browser's storage before the game starts, in the frames before the first.
// The page reads the game's state (the --report sections), where things are, frame
// times and the session's recording (with --record) through beeyard_report,
// beeyard_object_position, beeyard_screen_rect, beeyard_frame_stats and beeyard_recording.
// The page keeps the recording in the browser's storage, so the path given with --record
// is not written.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "app/log_route.h"
#include "app/report_sections.h"
#include "app/screen_rects.h"
#include "app/window_runner.h"
#include "platform/audio/audio.h"
#include "platform/clients/client_settings.h"
#include "platform/core/screen.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/window.h"
#include "platform/store/prefs.h"
#include "platform/store/prefs_web.h"
#include "platform/ui/drawn_texts.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"

namespace app {
namespace {

constexpr float kDefaultFrameTime = 1.0f / 60.0f;

struct FrameStats {
  long frames = 0;
  double stepMs = 0;  // game frame work, drawing included, summed
  double stepMaxMs = 0;
  double intervalMs = 0;  // from one frame callback to the next, summed
  long intervals = 0;
};

struct WebRun {
  Options options;
  std::string savePath;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<autoplay::Bot> bot;  // with --autoplay (?autoplay=1), the only finger on the farm
  std::unique_ptr<engine::SceneRenderer> renderer;
  std::unique_ptr<engine::TouchRecording> recording;
  double lastFrameAt = 0;
  FrameStats stats;
};

WebRun* running = nullptr;

// Every button under `at`, shown or not, with its path from the canvas and its size on
// the screen.
void ListButtons(const engine::Transform& at, const std::string& path, engine::Report& list) {
  const engine::GameObject& object = at.gameObject();
  const engine::UIRect* rect = object.GetComponent<engine::UIRect>();
  if (rect && object.GetComponent<engine::UIButton>()) {
    engine::Report button = list.Append("buttons");
    button.Set("path", path);
    button.Set("shown", object.ActiveInHierarchy());
    button.Set("size", rect->PixelSize());
  }
  for (const engine::Transform* child : at.Children())
    ListButtons(*child, path + "/" + child->gameObject().Name(), list);
}

std::string PathOf(const engine::Transform& at) {
  return at.Parent() ? PathOf(*at.Parent()) + "/" + at.gameObject().Name() : at.gameObject().Name();
}

// A named moment of the start in the page's performance timeline (bench/web_page_bench.mjs).
// The formatter would break the JavaScript inside.
// clang-format off
EM_JS(void, Mark, (const char* name), { performance.mark(UTF8ToString(name)); });
// clang-format on

bool Fail(const std::string& why) {
  std::fprintf(stderr, "beeyard: %s\n", why.c_str());
  return false;
}

SessionOptions OptionsFor(const WebRun& run) {
  glm::ivec2 pixels = run.window->PixelSize();
  return {run.options.scenePath, run.savePath, pixels.x, pixels.y, run.options.seed};
}

// The first launch of the page, or a new game on a save set aside.
bool StartGame(WebRun& run) {
  run.renderer.reset();
  run.bot.reset();
  engine::Result<std::unique_ptr<GameSession>> session =
      run.session ? GameSession::StartOver(std::move(run.session), OptionsFor(run))
                  : GameSession::Open(OptionsFor(run));
  if (!session) return Fail(session.Error());
  run.session = std::move(session).Value();
  Mark("beeyard-scene");
  engine::Result<std::unique_ptr<engine::SceneRenderer>> renderer =
      engine::SceneRenderer::Create(run.session->scene(), run.options.quality);
  if (!renderer) return Fail(renderer.Error());
  run.renderer = std::move(renderer).Value();
  Mark("beeyard-renderer");
  run.session->SetDrawStage(run.renderer.get());
  // A replay starts from one save, so a recording ends with the game it began in.
  if (!run.options.recordPath.empty() && !run.recording) {
    glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    run.recording = std::make_unique<engine::TouchRecording>(run.options.seed, screen);
    run.session->Record(run.recording.get());
  }
  if (run.options.autoplay) {
    engine::Result<std::unique_ptr<autoplay::Bot>> bot = autoplay::Bot::Create(run.session->scene());
    if (!bot) return Fail(bot.Error());
    run.bot = std::move(bot).Value();
  }
  engine::Window& window = *run.window;
  autoplay::Bot* bot = run.bot.get();
  run.session->SetTouchFeeder([&window, bot](long frame, engine::TouchTracker& touches) {
    window.PumpEvents(bot ? nullptr : &touches);
    if (bot) bot->Feed(frame, touches);
  });
  return true;
}

void StepFrame(WebRun& run) {
  double start = emscripten_get_now();
  float frameTime = run.options.dtGiven   ? run.options.dt
                    : run.lastFrameAt > 0 ? static_cast<float>((start - run.lastFrameAt) / 1000.0)
                                          : kDefaultFrameTime;
  if (run.lastFrameAt > 0) {
    run.stats.intervalMs += start - run.lastFrameAt;
    run.stats.intervals += 1;
  }
  run.lastFrameAt = start;
  // Before the step: the first frame back on a page that was hidden is already paused.
  if (run.window->TakeFocusLost()) run.session->PauseFromOutside();
  run.session->Step(frameTime);
  double took = emscripten_get_now() - start;
  run.stats.frames += 1;
  run.stats.stepMs += took;
  run.stats.stepMaxMs = std::max(run.stats.stepMaxMs, took);
  // The formatter would break the JavaScript inside.
  // clang-format off
  if (run.session->Frame() == 1) EM_ASM({ if (Module['onFirstFrame']) Module['onFirstFrame'](); });
  // clang-format on
}

void Frame(void* arg) {
  WebRun& run = *static_cast<WebRun*>(arg);
  if (!run.session) {
    if (!engine::SaveReady(run.savePath) || !engine::ClientSettingsReady()) return;
    Mark("beeyard-save");
    if (!StartGame(run)) {
      emscripten_cancel_main_loop();
      return;
    }
  }
  StepFrame(run);
  if (!run.session->Started()) {
    Fail(run.session->Started().Error());
    emscripten_cancel_main_loop();
    return;
  }
  if (run.session->NewGameRequested() && !StartGame(run)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (run.options.frames > 0 && run.session->Frame() >= run.options.frames) emscripten_cancel_main_loop();
}

// The scene of the game the page plays; none before its first game has opened.
engine::Scene* RunningScene() { return running && running->session ? &running->session->scene() : nullptr; }

}  // namespace

int RunWindow(const Options& options) {
  if (options.logPath.empty()) SilenceLog();  // the console shows the log only when the page asks (?log=1)
  if (!options.inputPath.empty() || !options.screenshotPath.empty()) {
    Fail("--input and --screenshot need files, which a page has not; use the desktop program");
    return 2;
  }
  auto run = std::make_unique<WebRun>();
  run->options = options;
  // The browser reads the save on its own while the canvas is set up.
  run->savePath = options.savePath.empty() ? engine::DefaultSavePath() : options.savePath;
  engine::PreloadSave(run->savePath);
  engine::PreloadClientSettings();
  engine::Result<std::unique_ptr<engine::Window>> window =
      engine::Window::Open("Beeyard", options.width, options.height);
  if (!window) {
    Fail(window.Error());
    return 2;
  }
  run->window = std::move(window).Value();
  Mark("beeyard-window");
  engine::Audio::Open(options.mute);
  running = run.release();  // the game, and its sound, last as long as the page
  // The browser paces the frames; the loop never returns here.
  emscripten_set_main_loop_arg(Frame, running, 0, true);
  return 0;
}

}  // namespace app

// What the page may ask of the running game.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* beeyard_report() {
  static std::string text;
  engine::Report report;
  if (engine::Scene* scene = app::RunningScene()) app::WriteReportSections(*scene, report);
  text = report.Dump();
  return text.c_str();
}

// An object's position by its path ("Canvas/HUD/Plant_1_Button") as "[x, y, z]", "null"
// when there is none: for the interface, screen pixels from the bottom left.
EMSCRIPTEN_KEEPALIVE const char* beeyard_object_position(const char* path) {
  static std::string text;
  engine::Scene* scene = app::RunningScene();
  engine::GameObject* object = scene ? scene->Find(path) : nullptr;
  if (!object) return "null";
  glm::vec3 at = object->transform().Position();
  char line[120];
  std::snprintf(line, sizeof line, "[%.3f, %.3f, %.3f]", at.x, at.y, at.z);
  text = line;
  return text.c_str();
}

// {"buttons": [{"path", "shown", "size": [w, h]}]}: every button of the interface, sizes
// in screen pixels, for the page's check that each is big enough for a finger.
EMSCRIPTEN_KEEPALIVE const char* beeyard_tap_targets() {
  static std::string text;
  engine::Report list;
  list.SetEmptyList("buttons");
  engine::Scene* scene = app::RunningScene();
  engine::GameObject* canvas = scene ? scene->Find("Canvas") : nullptr;
  if (canvas) app::ListButtons(canvas->transform(), canvas->Name(), list);
  text = list.Dump();
  return text.c_str();
}

// Where an object is on the screen, as {"min": [x, y], "max": [x, y], "ahead": bool} in
// screen pixels from the bottom left, "null" when there is none: the main camera's view of
// the box around its shown meshes (and those under it), else its interface rectangle.
EMSCRIPTEN_KEEPALIVE const char* beeyard_screen_rect(const char* path) {
  static std::string text;
  engine::Scene* scene = app::RunningScene();
  engine::GameObject* object = scene ? scene->Find(path) : nullptr;
  std::optional<app::ScreenRect> rect;
  if (object) rect = app::MeshScreenRect(*object);
  if (object && !rect) rect = app::InterfaceScreenRect(*object);
  if (!rect) return "null";
  char line[160];
  std::snprintf(line, sizeof line, R"({"min": [%.2f, %.2f], "max": [%.2f, %.2f], "ahead": %s})", rect->min.x,
                rect->min.y, rect->max.x, rect->max.y, rect->ahead ? "true" : "false");
  text = line;
  return text.c_str();
}

// {"texts": [{"path", "text", "min", "max", "worldLabel", "panel": {"path", "min", "max"}}]}: every word
// on the screen as drawn (world labels' boxes, canvas texts' drawn extents, and the panel
// each canvas text sits on), screen pixels from the bottom left.
EMSCRIPTEN_KEEPALIVE const char* beeyard_drawn_texts() {
  static std::string text;
  static std::vector<engine::DrawnText> drawn;
  engine::Report list;
  list.SetEmptyList("texts");
  if (engine::Scene* scene = app::RunningScene()) engine::ListDrawnTexts(*scene, drawn);
  for (const engine::DrawnText& d : drawn) {
    engine::Report entry = list.Append("texts");
    entry.Set("path", app::PathOf(d.object->transform()));
    const engine::UIText* ui = d.object->GetComponent<engine::UIText>();
    const engine::WorldLabel* label = d.object->GetComponent<engine::WorldLabel>();
    entry.Set("text", ui ? ui->text : label ? label->text : std::string());
    entry.Set("min", d.min);
    entry.Set("max", d.max);
    entry.Set("worldLabel", d.worldLabel);
    if (!d.panel) continue;
    entry.Set("panel.path", app::PathOf(d.panel->transform()));
    entry.Set("panel.min", d.panelMin);
    entry.Set("panel.max", d.panelMax);
  }
  text = list.Dump();
  return text.c_str();
}

// {"frames", "stepMs" (mean), "stepMaxMs", "intervalMs" (mean)} since the last reset.
EMSCRIPTEN_KEEPALIVE const char* beeyard_frame_stats(int reset) {
  static std::string text;
  app::FrameStats none;
  const app::FrameStats& s = app::running ? app::running->stats : none;
  char line[200];
  std::snprintf(line, sizeof line, R"({"frames": %ld, "stepMs": %.3f, "stepMaxMs": %.3f, "intervalMs": %.3f})",
                s.frames, s.stepMs / static_cast<double>(std::max(1L, s.frames)), s.stepMaxMs,
                s.intervalMs / static_cast<double>(std::max(1L, s.intervals)));
  text = line;
  if (reset && app::running) app::running->stats = {};
  return text.c_str();
}

// The recording's lines since the last call (the first call's start with the head): each
// appended to the ones before makes the touch script that replays the session. Empty
// without --record.
EMSCRIPTEN_KEEPALIVE const char* beeyard_recording() {
  static std::string text;
  text = app::running && app::running->recording ? app::running->recording->TakeLines() : "";
  return text.c_str();
}

}  // extern "C"
