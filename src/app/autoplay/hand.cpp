/*
 * Spreads gestures over frames, with at most one touch event in each. Steer, Tap and Drag claim
 * the finger through FreeFor, so changing its use spends a frame on lifting. BeginFrame renews the
 * event that TakeEvent hands out.
 */
#include "app/autoplay/hand.h"

#include "platform/input/touch_tracker.h"

namespace app::autoplay {
namespace {
constexpr int kFinger = 0;
}

void Hand::BeginFrame(engine::TouchTracker& touches) {
  touches_ = &touches;
  eventSent_ = false;
}

bool Hand::TakeEvent() {
  if (eventSent_ || !touches_) return false;
  eventSent_ = true;
  return true;
}

void Hand::Down(glm::vec2 at, Use use) {
  if (!TakeEvent()) return;
  touches_->Down(kFinger, at);
  down_ = true;
  use_ = use;
  at_ = at;
}

void Hand::MoveTo(glm::vec2 at) {
  // The position is compared first, so a resting finger does not use up the frame's event.
  if (at == at_ || !TakeEvent()) return;
  touches_->Move(kFinger, at);
  at_ = at;
}

void Hand::Lift() {
  if (!down_ || !TakeEvent()) return;
  touches_->Up(kFinger, at_);
  down_ = false;
}

bool Hand::FreeFor(Use use) {
  if (!down_ || use_ == use) return true;
  Lift();
  return false;
}

void Hand::Steer(glm::vec2 axes, glm::vec2 spot, float ringPixels) {
  if (!FreeFor(Use::Thumb)) return;
  if (!down_) {
    thumbSpot_ = spot;
    Down(spot, Use::Thumb);
    return;
  }
  // Measured from the stored press point, since Walker passes a zero spot while steering.
  MoveTo(thumbSpot_ + ringPixels * glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f)));
}

bool Hand::Tap(glm::vec2 centre) {
  if (!FreeFor(Use::Tap)) return false;
  if (!down_) {
    Down(centre, Use::Tap);
    return false;
  }
  // Without this, Lift would do nothing and the tap would still report success.
  if (eventSent_) return false;
  Lift();
  return true;
}

void Hand::Drag(glm::vec2 at) {
  if (!FreeFor(Use::Drag)) return;
  if (!down_) {
    Down(at, Use::Drag);
    return;
  }
  MoveTo(at);
}

}  // namespace app::autoplay
