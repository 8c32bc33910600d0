/*
 * Translates one SDL event at a time straight into tracker calls, with no queue between. Fingers
 * and the mouse share one id list: a press claims an id, a lift releases it, and moves or lifts
 * from a source without an id are dropped.
 */
#include "platform/input/sdl_touch_input.h"

namespace engine {

void SdlTouchInput::Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 screenSize, TouchTracker& touches) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised 0..1 from the top left.
      glm::vec2 at(event.tfinger.x * screenSize.x, (1.0f - event.tfinger.y) * screenSize.y);
      // Clearing the sign bit keeps a finger's source from equalling kMouse, -1.
      int64_t source = static_cast<int64_t>(event.tfinger.fingerId) & INT64_MAX;
      int id = fingers_.Find(source);
      if (event.type == SDL_FINGERDOWN) {
        if (id < 0) touches.Down(fingers_.Claim(source), at);
      } else if (id >= 0 && event.type == SDL_FINGERMOTION) {
        touches.Move(id, at);
      } else if (id >= 0) {
        touches.Up(id, at);
        fingers_.Release(source);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // SDL lays out `which` at the same place in motion and button events, so one test serves
      // both.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger event
      int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
      int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
      // The max avoids dividing by a zero window size. A 400x300 window on an 800x600 screen gives
      // scale 2, so mouse (100, 50) lands at (200, 500).
      glm::vec2 scale = screenSize / glm::max(windowSize, glm::vec2(1.0f));
      glm::vec2 at(static_cast<float>(x) * scale.x, screenSize.y - static_cast<float>(y) * scale.y);
      int id = fingers_.Find(kMouse);
      if (event.type == SDL_MOUSEMOTION) {
        if (id >= 0) touches.Move(id, at);
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        if (event.type == SDL_MOUSEBUTTONDOWN && id < 0) touches.Down(fingers_.Claim(kMouse), at);
        if (event.type == SDL_MOUSEBUTTONUP && id >= 0) {
          touches.Up(id, at);
          fingers_.Release(kMouse);
        }
      }
      break;
    }
    default: break;
  }
}

}  // namespace engine
