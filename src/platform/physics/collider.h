#pragma once
// Base of the colliders: the physical shape of a scene object. A collider takes part in
// the physics world while it is enabled on an active object; a trigger collider only
// reports overlaps and never blocks. The object's lossy scale applies to the shape.
// Reports (OnTriggerEnter/Stay/Exit, OnCollisionStay) reach every enabled component on
// both objects of a pair, and only pairs where at least one side belongs to a body (an
// object, or a child of one, with a Rigidbody or a CharacterController) report.
// The physics world reads a collider's fields when it joins (set right after AddComponent
// counts), when its object moves or scales, and when it is switched on again.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component_type.h"

namespace engine {

// A collider's shape in world units, as the physics world builds it.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 1.0f;          // capsule, caps included
  int axis = 1;                 // capsule: 0 x, 1 y, 2 z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // of the shape, in the object's local space

  void OnEnable() override;
  void OnDisable() override;

  // The shape for an object of lossy scale `scale`.
  virtual ColliderShape WorldShape(glm::vec3 scale) const = 0;

 protected:
  template <class T>
  static void ReflectCollider(Fields<T>& f) {
    f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  }

 private:
  friend class PhysicsWorld;
  Handle proxy_;  // this collider's entry in the physics world while it takes part
};

}  // namespace engine
