#pragma once
#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;    // end to end, caps included
  int32_t direction = 1;  // the long axis: 0 x, 1 y, 2 z

  ColliderShape WorldShape(glm::vec3 scale) const override;
  std::string Validate() const override;

  static void Reflect(Fields<CapsuleCollider>& f) {
    ReflectCollider(f);
    f.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
};

// A capsule along `axis` on an object of lossy scale `scale`: the axis's scale stretches
// the height, the larger of the other two the radius. Never shorter than its two caps.
ColliderShape CapsuleShape(float radius, float height, int axis, glm::vec3 scale);
// The problem with a capsule's values, or "" when they are sound.
std::string CapsuleProblem(const char* type, float radius, float height);

}  // namespace engine
