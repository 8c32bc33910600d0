#pragma once
#include "platform/private_header.h"
// The SDL backend of touch input: finger events become touch records in screen pixels
// (origin bottom-left) and the left mouse button acts as a finger. Real fingers and the
// mouse each take the lowest finger id free at the moment they go down, so with no
// touch screen the mouse is finger 0.
#include <cstdint>

#include <SDL_events.h>
#include <glm/glm.hpp>

#include "platform/input/finger_ids.h"
#include "platform/input/touch_tracker.h"

namespace engine {

class SdlTouchInput {
 public:
  // `windowSize` is the window in SDL's window units (mouse coordinates); `screenSize`
  // in pixels (what the game's screen measures). Events that are not input are ignored.
  void Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 screenSize, TouchTracker& touches);
  // Lifts every finger as cancelled (the window lost focus).
  void CancelAll(TouchTracker& touches) { fingers_.CancelAll(touches); }

 private:
  static constexpr int64_t kMouse = -1;  // never an SDL finger id
  FingerIds fingers_;
};

}  // namespace engine
