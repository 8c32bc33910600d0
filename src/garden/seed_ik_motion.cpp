#include "garden/seed_ik_motion.h"

#include <cmath>

namespace game {

BEEYARD_COMPONENT(SeedIKmotion);

void SeedIKmotion::Start() { _centre = transform().LocalPosition(); }

// The offset runs round an ellipse across local x and down-forward (0, -1, 1), so on its
// first frame the target jumps to about _centre + (0, -Radius, Radius).
void SeedIKmotion::Update() {
  angle += Speed * Time::deltaTime();
  const float across = Radius * std::sin(angle);
  const float along = Radius * std::cos(angle);
  transform().SetLocalPosition(_centre + glm::vec3(across, -along, along));
}

}  // namespace game
