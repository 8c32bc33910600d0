#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (vsync on when the
// system offers it), its input events, and reading back what was drawn.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.h"

namespace engine {

class TouchTracker;

class Window {
 public:
  // Fails, saying why, when there is no display or no suitable GL context.
  static Result<std::unique_ptr<Window>> Open(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the events that arrived since the last call: closing and Escape ask to quit,
  // a resize sets the screen size, and fingers and the mouse go into `touches` (null: the
  // touches come from elsewhere and these are ignored).
  void PumpEvents(TouchTracker* touches);
  bool QuitRequested() const { return quit_; }
  // True once after the window lost its focus or the page was hidden (the player went
  // elsewhere), false until that happens again.
  bool TakeFocusLost();

  // The drawing area in pixels (may differ from the window size on high-density screens).
  glm::ivec2 PixelSize() const;
  // The frame just drawn, top row first, four bytes a pixel (RGBA).
  void ReadPixels(std::vector<uint8_t>& rgba) const;
  void Present();

  // The window's size and its place on the desktop (desktop only), to open it the same way
  // next time.
  glm::ivec2 WindowSize() const;
  glm::ivec2 WindowPosition() const;
  void MoveTo(glm::ivec2 position);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  bool quit_ = false;
};

}  // namespace engine
