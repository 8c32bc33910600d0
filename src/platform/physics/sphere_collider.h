/*
 * A round collider whose size in the world follows its object's scale.
 */
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  // Before scaling; Validate accepts 0.
  float radius = 0.5f;

  ColliderShape WorldShape(glm::vec3 scale) const override;
  std::string Validate() const override;

  static void Reflect(Fields<SphereCollider>& f) {
    ReflectCollider(f);
    f.Field("radius", &SphereCollider::radius);
  }
};

}  // namespace engine
