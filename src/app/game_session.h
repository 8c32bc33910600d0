#pragma once
// One running game: the scene loaded from its file, the engine services around it, and
// the frame loop that steps them. Window mode, headless mode and the tests all drive a
// session; they differ only in where touches come from and whether frames are drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/farm.h"
#include "platform/anim/animation_system.h"
#include "platform/core/result.h"
#include "platform/core/scene.h"
#include "platform/input/touch_recording.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/game_control.h"
#include "platform/physics/physics_world.h"
#include "platform/sceneio/scene_prefetch.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_runner.h"

namespace app {

struct SessionOptions {
  std::string scenePath;  // empty: the default farm
  std::string savePath;   // empty: the default save file
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  // The scene's files, when something started reading them ahead (on scenePath, or the
  // default farm's path when that is empty).
  engine::ScenePrefetch* prefetch = nullptr;
};

std::string DefaultScenePath();

class GameSession {
 public:
  using TouchFeeder = std::function<void(long frame, engine::TouchTracker& touches)>;

  // Fails, saying why, when the scene cannot be loaded or the save is refused (not a save
  // of this game, or in use by another copy).
  static engine::Result<std::unique_ptr<GameSession>> Open(const SessionOptions& options);
  // When the game asked for a new game (GameControl): ends `old`, sets its save aside and
  // opens a first launch on a fresh save, with the values the game asked to keep and the
  // frame count going on. Fails, saying why, when the scene cannot be loaded again; a
  // save that cannot be moved is kept, and the game goes on with it (one log line).
  static engine::Result<std::unique_ptr<GameSession>> StartOver(std::unique_ptr<GameSession> old,
                                                                const SessionOptions& options);
  bool NewGameRequested() const { return control_.NewGameRequested(); }
  // The window lost its focus or the page was hidden.
  // The farm is saved as it stands, as it is when the session ends (the game quits).
  void PauseFromOutside();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  void Step(float frameTime);
  // A failure once a callback stopped in the scene's creation steps or its first frame:
  // the runner ends the run with it (a session whose creation steps failed does not open).
  const engine::Result<void>& Started() const { return started_; }
  long Frame() const { return frame_; }
  engine::Scene& scene() { return *scene_; }
  engine::TouchTracker& Touches() { return touches_; }

  // Called at the start of every frame's input step to put this frame's finger events in.
  void SetTouchFeeder(TouchFeeder feeder) { feeder_ = std::move(feeder); }
  void SetDrawStage(engine::FrameStage* draw) { stages_.draw = draw; }
  // Writes every touch the session takes from now on, and each frame's time, into `recording`.
  void Record(engine::TouchRecording* recording);

 private:
  class InputStage : public engine::FrameStage {
   public:
    explicit InputStage(GameSession& session) : session_(session) {}
    void RunStage() override;

   private:
    GameSession& session_;
  };

  GameSession();
  engine::Result<void> Load(const SessionOptions& options);
  void NoteStartFailure();
  game::FarmSave* FarmToSave();
  void SaveFarm();

  // The farm's parts, handed to the scene before its creation steps; declared before the
  // scene so that it outlives it.
  game::Farm farm_;
  // The scene is declared first so that it is destroyed last: services leave it first.
  std::unique_ptr<engine::Scene> scene_;
  // The saved progress; opened once the scene's files have loaded, before its creation
  // steps, since the progress store reads it at creation.
  std::optional<engine::Prefs> prefs_;
  engine::PhysicsWorld physics_{*scene_};
  engine::TweenRunner tweens_{*scene_};
  engine::AnimationSystem animation_{*scene_};
  engine::TouchTracker touches_;
  engine::GameControl control_;
  InputStage input_{*this};
  engine::FrameStages stages_;
  TouchFeeder feeder_;
  engine::TouchRecording* recording_ = nullptr;
  long frame_ = 0;
  bool firstFrameRun_ = false;
  std::string scenePath_;
  engine::Result<void> started_;
};

}  // namespace app
