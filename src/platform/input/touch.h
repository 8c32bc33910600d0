#pragma once
// The frame's touch list, in screen pixels with the origin at the bottom left. Index 0 is
// the finger that has been down longest.
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {
int touchCount();
const Touch& GetTouch(int index);
}  // namespace Input

}  // namespace engine
