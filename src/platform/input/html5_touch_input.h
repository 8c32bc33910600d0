#pragma once
#include "platform/private_header.h"
// The browser backend of touch input: every finger of the page's touch events becomes a
// touch record, and the left mouse button acts as a finger for desktop browsers. Events
// arrive between frames; they wait in a queue until the frame's input step drains them,
// as SDL's do. Web build only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/finger_ids.h"
#include "platform/input/touch_tracker.h"

namespace engine {

class Html5TouchInput {
 public:
  Html5TouchInput() = default;
  Html5TouchInput(const Html5TouchInput&) = delete;
  Html5TouchInput& operator=(const Html5TouchInput&) = delete;
  ~Html5TouchInput();

  // Listens on the canvas (a CSS selector) for fingers and the mouse, and takes the
  // browser's own handling of them away: no scrolling, zooming or long-press menus.
  void Attach(const char* canvas);
  // Hands the queued events to `touches`. Event positions are CSS pixels from the page's
  // top left; `canvasOrigin` is the canvas' top left there and `scale` the screen pixels
  // per CSS pixel; `screenHeight` flips y so the origin is the bottom left.
  void Drain(glm::vec2 canvasOrigin, float scale, float screenHeight, TouchTracker& touches);
  // Lifts every finger as cancelled (the page was hidden or lost focus).
  void CancelAll() { cancelAll_ = true; }

  enum class Kind : uint8_t { Down, Move, Up, Cancel };
  struct Event {
    Kind kind;
    int64_t source;
    glm::vec2 at;  // CSS pixels from the page's top left
  };
  void QueueTouch(Kind kind, int64_t identifier, glm::vec2 at) { queue_.push_back({kind, identifier, at}); }
  // False when the event is not for the game (another button, a move with no button held).
  bool QueueMouse(Kind kind, glm::vec2 at);

 private:
  static constexpr int64_t kMouse = -1;  // never a touch identifier

  const char* canvas_ = nullptr;
  std::vector<Event> queue_;
  FingerIds fingers_;
  bool mouseHeld_ = false;
  bool cancelAll_ = false;
};

}  // namespace engine
