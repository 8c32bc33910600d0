#pragma once
// Moves a sowing hand target round an ellipse, so the planting hand scatters seed.
#include "common/engine.h"

namespace game {

class SeedIKmotion : public Component {
 public:
  float Speed = 0.0f;   // radians per second
  float Radius = 0.0f;  // world units
  float angle = 0.0f;
  glm::vec3 _centre{0.0f};

  void Start() override;
  void Update() override;

  static void Reflect(Fields<SeedIKmotion>& f) {
    f.Field("Speed", &SeedIKmotion::Speed).Field("Radius", &SeedIKmotion::Radius);
  }
};

}  // namespace game
