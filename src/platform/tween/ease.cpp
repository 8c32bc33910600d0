/*
 * Maps a tween's progress to an eased fraction, computed from u, the distance to the end.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace engine {

float EaseValue(Ease ease, float p, float overshoot) {
  const float u = p - 1.0f;
  switch (ease) {
    case Ease::Linear: return p;
    case Ease::OutQuad: return 1.0f - u * u;
    // Below p = 0 the root's argument would turn negative.
    case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    case Ease::OutBack: return 1.0f + u * u * (overshoot + (overshoot + 1.0f) * u);
  }
  return p;
}

}  // namespace engine
