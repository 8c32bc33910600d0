#pragma once
// Where the interface's words stand on the screen: every shown world label's box and the
// drawn extent of every shown text of the canvas (counters, prices, button names), with the
// panel each sits on (a label is its own), in screen pixels, as the next frame draws them.
// A pointer is placed beside them, never over one; the page's checks read them too.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Scene;

struct DrawnText {
  const GameObject* object = nullptr;
  glm::vec2 min{0.0f}, max{0.0f};  // the words as drawn
  bool worldLabel = false;
  // The nearest element, the text's own or one above it, with an image and a rectangle:
  // the button, counter or pill the words are on. Null, and no box, for a world label and
  // a bare text.
  const GameObject* panel = nullptr;
  glm::vec2 panelMin{0.0f}, panelMax{0.0f};
};

// `out` keeps its room between calls.
void ListDrawnTexts(const Scene& scene, std::vector<DrawnText>& out);

// Whether two boxes share some area; a box of no size shares none.
inline bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
  const bool empty = aMin.x >= aMax.x || aMin.y >= aMax.y || bMin.x >= bMax.x || bMin.y >= bMax.y;
  return !empty && aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

}  // namespace engine
