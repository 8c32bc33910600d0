#pragma once
// A scene with the engine's frame loop and touch input, for tests of engine pieces and
// single components. Whole-game tests use app::GameSession or the real binary instead.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/frame_loop.h"
#include "platform/sceneio/scene_loader.h"

namespace testing_support {

class SceneFixture {
 public:
  SceneFixture();
  ~SceneFixture();

  engine::Scene& scene() { return *scene_; }
  engine::TouchTracker& touches() { return touches_; }
  engine::FrameStages& stages() { return stages_; }

  // Loads scene text; fails the current test with the loader's message on error.
  bool Load(const std::string& json);
  // Runs frames at a fixed frame time. The touch tracker starts each frame; put this frame's
  // finger events in with BeforeInput.
  void Step(int frames = 1, float frameTime = 1.0f / 60.0f);
  template <class F>
  void BeforeInput(F&& feed) {
    feed_ = std::forward<F>(feed);
  }
  engine::GameObject* Find(const std::string& path);
  // Runs before the loaded scene's creation steps (FarmFixture wires the game's parts here).
  void SetBeforeCreation(engine::BeforeCreation hook) { beforeCreation_ = std::move(hook); }

 private:
  class Input : public engine::FrameStage {
   public:
    explicit Input(SceneFixture& f) : fixture_(f) {}
    void RunStage() override;

   private:
    SceneFixture& fixture_;
  };
  std::unique_ptr<engine::Scene> scene_;
  engine::TouchTracker touches_;
  Input input_{*this};
  engine::FrameStages stages_;
  std::function<void(engine::TouchTracker&)> feed_;
  engine::BeforeCreation beforeCreation_;
};

}  // namespace testing_support
