#pragma once
// Tweens: a transform value or a renderer material's alpha moved toward a target over a duration
// along an ease curve, advanced once a frame by the scene's TweenRunner.
//
//   Tweens::Move(jar, jar.Position() + glm::vec3(0, 1, 0), 0.2f)
//       .OnComplete([jar = Ref<Transform>(jar)] { Tweens::Scale(*jar, 0.1f, 0.25f); });
//   Tweens::LocalRotate(coin, euler, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//
// A tween belongs to its target's object and dies with it: once the object is destroyed
// (or marked for destruction) its tweens end at their next update without calling back,
// so a chain of callbacks on it stops there. Tweens run whether their object is active or
// not. The start value is read when the tween is made; several tweens on one value all
// run, and the one started last writes last. The handle is for configuring the tween
// right away; do not keep it.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween_callback.h"

namespace engine {

class MeshRenderer;
class Transform;
class TweenRunner;

enum class LoopType : unsigned char {
  Restart,      // each loop runs from the start value again
  Incremental,  // each loop starts where the last ended and adds the same change again
};

class Tween {
 public:
  Tween() = default;  // a tween that does nothing (no runner in the scene)

  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);  // overshoot: OutBack only
  // Plays `count` loops in all; a negative count loops endlessly (and never completes).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Called once, in the tween update, after the last loop has ended. The callback may start
  // tweens (they join the next update) and destroy objects.
  Tween& OnComplete(TweenCallback callback);

 private:
  friend class TweenRunner;
  Tween(TweenRunner* runner, uint32_t index, uint32_t generation)
      : runner_(runner), index_(index), generation_(generation) {}
  TweenRunner* runner_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

namespace Tweens {

// World position; MoveY changes only the world y and leaves x and z to whoever moves them.
Tween Move(Transform& target, glm::vec3 position, float duration);
Tween MoveY(Transform& target, float y, float duration);
// Local rotation toward Euler angles (degrees), the shortest way round. With incremental
// loops every loop turns by the same rotation again, so a spin never stops.
Tween LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration);
// Local scale: all three axes, uniformly, or x alone.
Tween Scale(Transform& target, glm::vec3 scale, float duration);
Tween Scale(Transform& target, float uniformScale, float duration);
Tween ScaleX(Transform& target, float x, float duration);
// The alpha of the renderer's own material's main colour (the renderer gets its own copy
// of the shared material if it has none yet).
Tween Fade(MeshRenderer& target, float alpha, float duration);

}  // namespace Tweens

}  // namespace engine
