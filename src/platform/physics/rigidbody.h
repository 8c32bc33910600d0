#pragma once
// Makes its object a body. A dynamic body (not kinematic) is moved by the physics world:
// its first enabled solid collider on the same object gives its shape, gravity pulls it
// when `useGravity` is set, and its pose is written back to the object after every step.
// One at rest for two seconds sleeps, still reporting its contacts, until code moves it or
// a solid comes to it, leaves it or moves beside it.
// A kinematic body follows its object's transform and pushes dynamic bodies out of its way.
// Its colliders and those of its children count as parts of the body: they report pairs
// with colliders outside it, never with each other.
#include "platform/core/component_type.h"

namespace engine {

class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  std::string Validate() const override;

  static void Reflect(Fields<Rigidbody>& f) {
    f.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass);
  }
};

}  // namespace engine
