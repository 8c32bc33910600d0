#pragma once
// The layout rectangle of an interface element. Interface objects live on the canvas in
// screen pixels (origin bottom-left): the object's world position is the rectangle's
// centre. A direct child of the canvas with an anchor is placed at anchor x screen size
// plus offset whenever the screen size changes.
#include <glm/glm.hpp>

#include "platform/core/component_type.h"

namespace engine {

class UIRect : public Component {
 public:
  glm::vec2 size{100.0f, 100.0f};  // in canvas units (pixels at the reference size)
  glm::vec2 anchor{-1.0f, -1.0f};  // fraction of the screen; negative: not anchored
  glm::vec2 offset{0.0f, 0.0f};    // from the anchor, in canvas units

  // The rectangle's size on the screen, in pixels.
  glm::vec2 PixelSize() const;
  // The rectangle's corners on the screen, in pixels from the bottom left.
  glm::vec2 ScreenMin() const;
  glm::vec2 ScreenMax() const;
  bool Contains(glm::vec2 screenPoint) const;
  bool IsAnchored() const { return anchor.x >= 0.0f && anchor.y >= 0.0f; }

  static void Reflect(Fields<UIRect>& f) {
    f.Field("size", &UIRect::size).Field("anchor", &UIRect::anchor).Field("offset", &UIRect::offset);
  }
};

}  // namespace engine
