/*
 * A box collider whose size holds full edge lengths in local space, halved and scaled only when
 * its shape is built.
 */
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  ColliderShape WorldShape(glm::vec3 scale) const override;
  std::string Validate() const override;

  static void Reflect(Fields<BoxCollider>& f) {
    ReflectCollider(f);
    f.Field("size", &BoxCollider::size);
  }
};

}  // namespace engine
