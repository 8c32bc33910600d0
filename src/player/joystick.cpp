/*
 * Turns the first touch into two axes that keep their values between frames. Update follows the
 * touch's phase: a new touch places the stick, a held one moves the knob and recomputes both axes,
 * and an ended one zeroes them. LateUpdate then limits how far the knob may stray, using the sizes
 * measured in Start.
 */
#include "player/joystick.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace game {

BEEYARD_COMPONENT(Joystick);

namespace {
constexpr float kDeadZone = 0.1f;
}  // namespace

bool IsSteering(float horizontal, float vertical) {
  // The sign is ignored and one axis is enough: (0.05, -0.2) steers, and the small axis then
  // counts in the movement too.
  return std::abs(horizontal) > kDeadZone || std::abs(vertical) > kDeadZone;
}

void Joystick::Start() {
  outCircle_bounds = Out_Circle->GetComponent<UIRect>()->PixelSize();
  innerRadius = 0.5f * Inner_Circle->GetComponent<UIRect>()->PixelSize().x;
  StartPos = transform().Position();
}

void Joystick::Update() {
  if (Input::touchCount() == 0) return;
  touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began: {
      const Canvas* canvas = gameObject().scene().Service<Canvas>();
      if (!canvas || !canvas->IsPointerOverUI(touch.fingerId)) {
        transform().SetPosition({touch.position.x, touch.position.y, 0.0f});
      }
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: DragKnob(); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // The player reads the axes every frame, so without these zeros it would walk on after the
      // finger lifts.
      horizontalInput = 0.0f;
      verticalInput = 0.0f;
      ResetPosition();
      break;
  }
}

void Joystick::DragKnob() {
  Transform& knob = Inner_Circle->transform();
  glm::vec3 k = knob.Position();
  k.x += touch.deltaPosition.x;
  k.y += touch.deltaPosition.y;
  knob.SetPosition(k);
  glm::vec3 stick = transform().Position();
  // With a ring 200 pixels wide, a knob 50 to the right gives 0.25. The clamp is needed because
  // LateUpdate lets the knob out to the ring's size plus the knob's radius, which would exceed 1.
  horizontalInput = math::Clamp((k.x - stick.x) / outCircle_bounds.x, -1.0f, 1.0f);
  verticalInput = math::Clamp((k.y - stick.y) / outCircle_bounds.y, -1.0f, 1.0f);
}

void Joystick::ResetPosition() {
  transform().SetPosition(StartPos);
  Inner_Circle->transform().SetPosition(transform().Position());
}

void Joystick::LateUpdate() {
  glm::vec3 c = Out_Circle->transform().Position();
  float w = outCircle_bounds.x, h = outCircle_bounds.y, r = innerRadius;
  Transform& knob = Inner_Circle->transform();
  glm::vec3 k = knob.Position();
  k.x = math::Clamp(k.x, c.x - w - r, c.x + w + r);
  k.y = math::Clamp(k.y, c.y - h - r, c.y + h + r);
  knob.SetPosition(k);
}

// Start dereferences both circles and their rects unchecked, and DragKnob divides by the ring's
// size.
std::string Joystick::Validate() const {
  for (const Ref<GameObject>* circle : {&Out_Circle, &Inner_Circle}) {
    const GameObject* o = circle->Get();
    if (!o) return "Out_Circle and Inner_Circle must be set";
    const UIRect* rect = o->GetComponent<UIRect>();
    if (!rect || rect->size.x <= 0.0f || rect->size.y <= 0.0f) {
      return "'" + o->Name() + "' needs a UIRect with a positive size";
    }
  }
  return {};
}

}  // namespace game
