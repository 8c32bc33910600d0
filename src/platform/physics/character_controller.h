#pragma once
// A walking character: an upright capsule moved only by Move(), which sweeps it through
// the world and slides it along solid colliders in its way. Triggers and dynamic bodies
// never block it; it has no gravity of its own, so it keeps its height unless something
// pushes it. It is a body: it pushes dynamic bodies aside, and its child colliders are
// parts of it. As a collider it is what others' triggers see of the character.
#include "platform/physics/collider.h"

namespace engine {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;      // end to end, caps included
  float skinWidth = 0.02f;  // the gap kept to obstacles

  // Moves by `delta` (world units) as far as solid colliders let it, sliding along them.
  // Without a physics world it moves freely.
  void Move(glm::vec3 delta);

  ColliderShape WorldShape(glm::vec3 scale) const override;
  std::string Validate() const override;

  static void Reflect(Fields<CharacterController>& f) {
    f.Field("center", &Collider::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("skinWidth", &CharacterController::skinWidth);
  }
};

}  // namespace engine
