#pragma once
// A label that floats over a point of the world: text on a rounded background, drawn
// over the 3D view (under the interface) at its object's position plus `worldOffset`,
// projected by the main camera. Hidden while its object is inactive or the point is
// behind the camera. Sizes are canvas units, scaled like the interface.
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Camera;
class Scene;

class WorldLabel : public Component {
 public:
  std::string text;
  float fontSize = 26.0f;
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color backgroundColor{0.16f, 0.18f, 0.22f, 0.78f};
  glm::vec2 padding{16.0f, 9.0f};  // around the text
  float cornerRadius = 16.0f;
  glm::vec3 worldOffset{0.0f};

  void SetText(std::string value) { text = std::move(value); }
  // The anchor point in screen pixels; false when it is behind the camera.
  bool ScreenPoint(const Camera& camera, glm::vec2& out) const;

  void OnEnable() override;
  void OnDisable() override;
  static void ShownIn(const Scene& scene, std::vector<WorldLabel*>& out);

  static void Reflect(Fields<WorldLabel>& f) {
    f.Field("text", &WorldLabel::text)
        .Field("fontSize", &WorldLabel::fontSize)
        .Field("textColor", &WorldLabel::textColor)
        .Field("backgroundColor", &WorldLabel::backgroundColor)
        .Field("padding", &WorldLabel::padding)
        .Field("cornerRadius", &WorldLabel::cornerRadius)
        .Field("worldOffset", &WorldLabel::worldOffset);
  }

  ShownSlot shownSlot;  // kept by the list of shown ones
};

}  // namespace engine
