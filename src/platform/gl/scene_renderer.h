#pragma once
// The window's draw stage: the scene through the main camera (the sun's shadow map, the
// opaque batches, the sky behind them, then the transparent ones farthest first), then
// world labels and the interface. At the top quality step scene and interface are drawn
// multisampled into a target of their own, then resolved into the window; without
// multisampling the scene goes straight to the window at full resolution, else through a
// target at the step's resolution stretched over the window.
// Needs a current GL 3.3 context; only window mode makes one.
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/render_quality.h"

namespace engine {

class Scene;

struct RenderStats {
  int drawCalls = 0;     // every draw call of the frame, shadow pass and interface included
  int instances = 0;     // mesh instances drawn in the main pass
  int batches = 0;       // instanced batches of the main pass
  int qualityLevel = 0;  // the step the scene was drawn at (0: the top; see render_quality.h)
};

class SceneRenderer : public FrameStage {
 public:
  // Fails, saying why, when a shader does not build. `quality` says whether the renderer
  // adapts its resolution to its frame times or keeps one step.
  static Result<std::unique_ptr<SceneRenderer>> Create(Scene& scene, QualityMode quality);
  ~SceneRenderer() override;

  void RunStage() override;
  const RenderStats& Stats() const { return stats_; }

 private:
  struct Impl;
  explicit SceneRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace engine
