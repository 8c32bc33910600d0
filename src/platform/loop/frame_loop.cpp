/*
 * Runs one frame by calling the plugged-in stages and the scene's own passes in turn; a stage left
 * null is skipped.
 */
#include "platform/loop/frame_loop.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/loop/game_control.h"

namespace engine {
namespace {
void Run(FrameStage* stage) {
  if (stage) stage->RunStage();
}
}  // namespace

void RunFrame(Scene& scene, const FrameStages& stages, float frameTime) {
  const GameControl* control = scene.Service<GameControl>();
  // A scene without a GameControl service counts as running, so the full frame below is its
  // default.
  if (control && control->IsPaused()) {
    Run(stages.input);
    Run(stages.draw);
    return;
  }
  Time::BeginFrame(frameTime);
  Run(stages.input);
  Run(stages.physics);
  scene.StartPending();
  scene.UpdateAll();
  Run(stages.tweens);
  Run(stages.animation);
  scene.StepRoutines();
  scene.LateUpdateAll();
  scene.FlushDestroyed();
  Run(stages.draw);
}

}  // namespace engine
