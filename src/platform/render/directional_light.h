#pragma once
// The sun: one directional light shining along its object's forward (+z), with the sky's
// and the ground's ambient light and the shadows it casts. The first one switched on is used.
#include "platform/core/component_type.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Scene;

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  Color skyAmbient{0.62f, 0.70f, 0.82f, 1.0f};     // from above
  Color groundAmbient{0.40f, 0.38f, 0.30f, 1.0f};  // from below
  float shadowStrength = 0.55f;                    // 0: no shadows, 1: black shadows
  float shadowDistance = 45.0f;                    // shadows are drawn this far from the camera

  void OnEnable() override;
  void OnDisable() override;
  static DirectionalLight* In(const Scene& scene);

  static void Reflect(Fields<DirectionalLight>& f) {
    f.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("skyAmbient", &DirectionalLight::skyAmbient)
        .Field("groundAmbient", &DirectionalLight::groundAmbient)
        .Field("shadowStrength", &DirectionalLight::shadowStrength)
        .Field("shadowDistance", &DirectionalLight::shadowDistance);
  }

  ShownSlot shownSlot;  // kept by the list of shown ones
};

}  // namespace engine
