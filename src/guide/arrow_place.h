#pragma once
// Where the guide's arrow goes on the screen: beside what it points at, on the nearest side
// where it covers none of the interface's words (labels, prices, counters) nor the panels
// they are on, and stays on the screen; for a place off the screen, at the screen's edge,
// pointing the way to it.
#include <span>

#include <glm/glm.hpp>

#include "platform/ui/drawn_texts.h"

namespace game {

enum class ArrowWay { Down, Up, Left, Right };

struct ArrowPlace {
  glm::vec2 centre{0.0f};
  ArrowWay way = ArrowWay::Down;  // the way the arrow points
};

struct ArrowRoom {
  glm::vec2 screenMin{0.0f}, screenMax{0.0f};  // where the arrow may be, pixels
  glm::vec2 size{0.0f};                        // the arrow's box, pixels
  float gap = 0.0f;                            // between the arrow and what it points at
  std::span<const engine::DrawnText> words;    // what it must not cover, with their panels
};

// The target is a rectangle (a point is one of no size) on the screen.
ArrowPlace ArrowBeside(glm::vec2 targetMin, glm::vec2 targetMax, const ArrowRoom& room);
// `target` is the place's point on the screen's plane; `behind`: it is behind the camera.
ArrowPlace ArrowAtEdge(glm::vec2 target, bool behind, const ArrowRoom& room);
// Whether the point, with the arrow's box around it, is inside the room's screen.
bool OnScreen(glm::vec2 point, const ArrowRoom& room);

const char* ArrowGlyph(ArrowWay way);

}  // namespace game
