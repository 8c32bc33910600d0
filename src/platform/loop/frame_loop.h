#pragma once
// One frame, in the engine's fixed order:
//   1 input  2 physics steps  3 before-first-frame steps  4 updates, then tweens and
//   animation  5 routines that wait  6 after-update steps (IK solves here, after the
//   animation)  7 deferred destruction, then drawing.
// The stages that live in other modules (input, physics, tweens, drawing) plug in here.
// A paused game (GameControl) runs only input and drawing, and its time stands still.
namespace engine {

class Scene;

class FrameStage {
 public:
  virtual ~FrameStage() = default;
  virtual void RunStage() = 0;
};

struct FrameStages {
  FrameStage* input = nullptr;
  FrameStage* physics = nullptr;
  FrameStage* tweens = nullptr;
  FrameStage* animation = nullptr;
  FrameStage* draw = nullptr;
};

void RunFrame(Scene& scene, const FrameStages& stages, float frameTime);

}  // namespace engine
