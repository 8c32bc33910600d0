/*
 * Derives an element's screen rectangle afresh from its transform on each call, with PixelSize
 * behind both the corners and the hit test.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace engine {

BEEYARD_COMPONENT(UIRect);

glm::vec2 UIRect::PixelSize() const {
  glm::vec3 scale = transform().LossyScale();
  // A mirrored scale still gives a positive size: 100 at -2 is 200.
  return {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
}

glm::vec2 UIRect::ScreenMin() const { return glm::vec2(transform().Position()) - PixelSize() * 0.5f; }

glm::vec2 UIRect::ScreenMax() const { return glm::vec2(transform().Position()) + PixelSize() * 0.5f; }

bool UIRect::Contains(glm::vec2 screenPoint) const {
  glm::vec2 centre(transform().Position());
  glm::vec2 half = PixelSize() * 0.5f;
  glm::vec2 d = glm::abs(screenPoint - centre);
  return d.x <= half.x && d.y <= half.y;
}

}  // namespace engine
