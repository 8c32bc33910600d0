#pragma once
// The size of the screen (window or headless canvas) in pixels, and the part of it that
// is safe for the interface: clear of notches, rounded corners and the home bar.
#include <glm/glm.hpp>

namespace engine::Screen {

int width();
int height();
void SetSize(int width, int height);

// How far in from each edge the safe part begins, in pixels (all 0 where the system
// names none). The safe area's origin (bottom left) and size.
struct Insets {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  bool operator==(const Insets&) const = default;
};
const Insets& safeInsets();
void SetSafeInsets(const Insets& insets);
glm::vec2 SafeOrigin();
glm::vec2 SafeSize();

}  // namespace engine::Screen
