#include "platform/loop/frame_loop.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace engine {
namespace {
void Run(FrameStage* stage) {
  if (stage) stage->RunStage();
}
}  // namespace

void RunFrame(Scene& scene, const FrameStages& stages, float frameTime) {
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
