#pragma once
// The on-screen touch stick: a touch that begins off the interface moves the stick under
// the finger; dragging moves the knob, and the knob's offset from the stick's centre,
// scaled by the ring's size, gives the two axes that the player walks by.
#include "common/engine.h"

namespace game {

class Joystick : public Component {
 public:
  Ref<GameObject> Out_Circle;
  Ref<GameObject> Inner_Circle;
  float horizontalInput = 0.0f;  // the axes the player walks by, from -1 to 1
  float verticalInput = 0.0f;
  glm::vec2 outCircle_bounds{0.0f};
  Touch touch;
  glm::vec3 StartPos{0.0f};
  float innerRadius = 0.0f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  std::string Validate() const override;

  static void Reflect(Fields<Joystick>& f) {
    f.Field("Out_Circle", &Joystick::Out_Circle).Field("Inner_Circle", &Joystick::Inner_Circle);
  }

 private:
  void ResetPosition();
  void DragKnob();
};

// The stick has no dead zone of its own; its readers take axes of 0.1 and less on both as
// a player standing still.
bool IsSteering(float horizontal, float vertical);

}  // namespace game
