#include "platform/input/sdl_touch_input.h"

#include <algorithm>

namespace engine {

int SdlTouchInput::Find(int64_t source) const {
  for (const Finger& f : fingers_) {
    if (f.source == source) return f.id;
  }
  return -1;
}

int SdlTouchInput::Claim(int64_t source) {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({source, id});
  return id;
}

void SdlTouchInput::Release(int64_t source) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [source](const Finger& f) { return f.source == source; }),
                 fingers_.end());
}

void SdlTouchInput::Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 screenSize, TouchTracker& touches) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised 0..1 from the top left.
      glm::vec2 at(event.tfinger.x * screenSize.x, (1.0f - event.tfinger.y) * screenSize.y);
      int64_t source = static_cast<int64_t>(event.tfinger.fingerId) & INT64_MAX;
      int id = Find(source);
      if (event.type == SDL_FINGERDOWN) {
        if (id < 0) touches.Down(Claim(source), at);
      } else if (id >= 0 && event.type == SDL_FINGERMOTION) {
        touches.Move(id, at);
      } else if (id >= 0) {
        touches.Up(id, at);
        Release(source);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger event
      int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
      int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
      glm::vec2 scale = screenSize / glm::max(windowSize, glm::vec2(1.0f));
      glm::vec2 at(static_cast<float>(x) * scale.x, screenSize.y - static_cast<float>(y) * scale.y);
      int id = Find(kMouse);
      if (event.type == SDL_MOUSEMOTION) {
        if (id >= 0) touches.Move(id, at);
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        if (event.type == SDL_MOUSEBUTTONDOWN && id < 0) touches.Down(Claim(kMouse), at);
        if (event.type == SDL_MOUSEBUTTONUP && id >= 0) {
          touches.Up(id, at);
          Release(kMouse);
        }
      }
      break;
    }
    default:
      break;
  }
}

void SdlTouchInput::CancelAll(TouchTracker& touches) {
  for (const Finger& f : fingers_) touches.Cancel(f.id);
  fingers_.clear();
}

}  // namespace engine
