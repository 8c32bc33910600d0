#pragma once
// Where the interface's words stand on the screen: every shown world label's box and the
// drawn extent of every shown text of the canvas (counters, prices, button names), in screen
// pixels, as the next frame draws them. A pointer is placed beside them, never over one;
// the page's checks read them too.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Scene;

struct DrawnText {
  const GameObject* object = nullptr;
  glm::vec2 min{0.0f}, max{0.0f};
  bool worldLabel = false;
};

// `out` keeps its room between calls.
void ListDrawnTexts(const Scene& scene, std::vector<DrawnText>& out);

inline bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
  return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

}  // namespace engine
