/*
 * Builds a playable scene from its file, steps it frame by frame, and writes the farm back when
 * the game is paused from outside or ends. Open sets the screen size, random seed and clock before
 * it constructs the session, and Load then wires the farm and opens the save in a callback of the
 * scene loader. Each Step runs the frame stages, where InputStage puts touches in before the
 * canvas handles them. A failure kept in started_ ends all saving of the farm, through FarmToSave.
 * StartOver fully destroys one session before it opens the next on the same save path.
 */
#include "app/game_session.h"

#include "app/farm_wiring.h"

#include "analytics/product_events.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "platform/sceneio/scene_loader.h"
#include "platform/ui/canvas.h"
#include "resume/farm_save.h"

namespace app {

std::string DefaultScenePath() { return std::string(BEEYARD_ASSET_DIR) + "/farm.scene.json"; }

GameSession::GameSession() : scene_(std::make_unique<engine::Scene>()) {
  // The stages, the touch tracker hook and the scene keep plain pointers to members of this
  // object, so a session must stay at one address; Open creates it on the heap.
  stages_.input = &input_;
  stages_.physics = &physics_;
  stages_.tweens = &tweens_;
  stages_.animation = &animation_;
  engine::SetActiveTouchTracker(&touches_);
  scene_->SetService<engine::GameControl>(&control_);
}

GameSession::~GameSession() {
  SaveFarm();  // the game quits
  engine::EndClientsSession();
  engine::SetActiveTouchTracker(nullptr);
  // prefs_ and control_ are declared after scene_ and so are destroyed before it. Clearing both
  // services here keeps the scene from holding dangling pointers while it is torn down.
  scene_->SetService<engine::Prefs>(nullptr);
  scene_->SetService<engine::GameControl>(nullptr);
}

engine::Result<std::unique_ptr<GameSession>> GameSession::Open(const SessionOptions& options) {
  engine::Screen::SetSize(options.width, options.height);
  engine::Random::Seed(options.seed);
  engine::Time::Reset();
  std::unique_ptr<GameSession> session(new GameSession());
  // On failure the half-loaded session is destroyed here. Its destructor saves no farm, because
  // firstFrameRun_ is still false.
  if (engine::Result<void> loaded = session->Load(options); !loaded) return engine::Failure{loaded.Error()};
  return session;
}

engine::Result<std::unique_ptr<GameSession>> GameSession::StartOver(std::unique_ptr<GameSession> old,
                                                                    const SessionOptions& options) {
  std::vector<std::pair<std::string, int32_t>> kept;
  // Copied out while the old save is still open, since prefs_ goes away with the session. A key
  // the save lacks is skipped, so the new save does not gain a zero for it.
  for (const std::string& key : old->control_.KeptKeys()) {
    if (old->prefs_->HasKey(key)) kept.emplace_back(key, old->prefs_->Get(key, 0));
  }
  const long frame = old->frame_;
  old.reset();  // the save is closed before it moves
  const std::string path = options.savePath.empty() ? engine::DefaultSavePath() : options.savePath;
  if (engine::Result<std::string> aside = engine::SetSaveAsideForNewGame(path); !aside) {
    engine::LogWarning("cannot set save file " + path + " aside for a new game (" + aside.Error() +
                       "); playing on with it");
  }
  {
    // In the save before the scene loads: the game reads them at creation.
    engine::Prefs fresh = engine::Prefs::Open(path);
    // fresh is destroyed at the end of this block, before Open opens the same path again.
    for (const auto& [key, value] : kept) fresh.Set(key, value);
  }
  engine::Result<std::unique_ptr<GameSession>> session = Open(options);
  // Step counts up before it runs, so if the old game ended on frame 100 the new one starts with
  // 101.
  if (session) (*session)->frame_ = frame;
  return session;
}

// The save is opened only once the whole scene has loaded and its parts are wired: a run
// that stops on a broken scene has not touched it.
engine::Result<void> GameSession::Load(const SessionOptions& options) {
  std::string path = options.scenePath.empty() ? DefaultScenePath() : options.scenePath;
  auto beforeCreation = [this, &options, &path]() -> engine::Result<void> {
    if (engine::Result<void> wired = WireFarm(*scene_, farm_); !wired)
      return engine::Failure{path + ": " + wired.Error()};
    std::string savePath = options.savePath.empty() ? engine::DefaultSavePath() : options.savePath;
    prefs_ = engine::Prefs::Open(savePath);
    engine::BeginClientsSession(savePath);
    scene_->SetService<engine::Prefs>(&*prefs_);
    // An empty reason means the save was accepted. A refusal fails the load, and the destructor
    // then takes the service out of the scene again.
    std::string refusal = prefs_->RefusalReason();
    return refusal.empty() ? engine::Result<void>() : engine::Failure{refusal};
  };
  if (engine::Result<void> loaded =
          engine::LoadSceneFile(*scene_, path, beforeCreation, options.prefetch, FarmStartOrder());
      !loaded) {
    return loaded;
  }
  scenePath_ = path;
  NoteStartFailure();
  return started_;
}

// A game whose creation steps or first frame stopped a callback is broken from the start:
// playing it on would only hide that.
void GameSession::NoteStartFailure() {
  // The first failure is kept: once started_ holds one, a later call leaves its message alone.
  if (started_ && scene_->StoppedCallbacks() > 0) {
    started_ = engine::Failure{scenePath_ + ": the game did not start: " + scene_->FirstStoppedCallback()};
  }
}

void GameSession::Record(engine::TouchRecording* recording) {
  // Step gives the recording its frame times and the tracker gives it the touches. Only the
  // pointer is kept here, so the recording must live as long as frames are stepped with it.
  recording_ = recording;
  touches_.Record(recording);
}

void GameSession::Step(float frameTime) {
  // frame_ starts at 0, so the first frame is number 1, the same numbering that touch scripts use.
  ++frame_;
  engine::RunFrameAnswers();
  if (recording_) recording_->BeginFrame(frame_, frameTime);
  engine::RunFrame(*scene_, stages_, frameTime);
  // Checked once, right after the first frame; callbacks that stop in later frames do not change
  // started_. From this point FarmToSave can return the farm, so AfterFrame may already run for
  // this frame.
  if (!firstFrameRun_) {
    firstFrameRun_ = true;
    NoteStartFailure();
  }
  if (game::FarmSave* save = FarmToSave()) save->AfterFrame();
}

void GameSession::PauseFromOutside() {
  control_.PauseFromOutside();
  SaveFarm();
}

// A game that did not start has no farm worth keeping over the one in the save.
game::FarmSave* GameSession::FarmToSave() { return firstFrameRun_ && started_ ? farm_.save.Get() : nullptr; }

void GameSession::SaveFarm() {
  game::FarmSave* save = FarmToSave();
  if (!save) return;
  // The destructor calls this too, and an exception that left a destructor would end the program,
  // so a failed save becomes a log line and an event.
  try {
    save->SaveNow();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("the farm could not be saved: ") + e.what());
    game::ProductEvents::SaveNotWritten();
  }
}

void GameSession::InputStage::RunStage() {
  // The tracker's frame is opened first, then filled by the feeder, and only then read by the
  // canvas; in another order the canvas would miss this frame's touches.
  session_.touches_.BeginFrame(!session_.control_.IsPaused());
  if (session_.feeder_) session_.feeder_(session_.frame_, session_.touches_);
  if (auto* canvas = session_.scene_->Service<engine::Canvas>()) canvas->HandleTouches();
}

}  // namespace app
