#include "guide/arrow_place.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int kSteps = 4;  // how far an arrow is moved, a box at a time, to clear a word

bool Clear(glm::vec2 centre, const ArrowRoom& room) {
  const glm::vec2 min = centre - room.size * 0.5f, max = centre + room.size * 0.5f;
  return std::none_of(room.words.begin(), room.words.end(), [&](const engine::DrawnText& w) {
    return engine::Overlap(min, max, w.min, w.max) || engine::Overlap(min, max, w.panelMin, w.panelMax);
  });
}

glm::vec2 Away(ArrowWay way) {
  switch (way) {
    case ArrowWay::Down: return {0.0f, 1.0f};  // above what it points at
    case ArrowWay::Up: return {0.0f, -1.0f};
    case ArrowWay::Left: return {1.0f, 0.0f};
    case ArrowWay::Right: return {-1.0f, 0.0f};
  }
  return {0.0f, 1.0f};
}

}  // namespace

bool OnScreen(glm::vec2 point, const ArrowRoom& room) {
  const glm::vec2 half = room.size * 0.5f;
  return point.x >= room.screenMin.x + half.x && point.x <= room.screenMax.x - half.x &&
         point.y >= room.screenMin.y + half.y && point.y <= room.screenMax.y - half.y;
}

// The nearest clear place: above first, as a finger would point, then the sides, then
// below; a box further out each round when words are in the way. With no clear place, the
// first on the screen.
ArrowPlace ArrowBeside(glm::vec2 targetMin, glm::vec2 targetMax, const ArrowRoom& room) {
  const glm::vec2 mid = (targetMin + targetMax) * 0.5f, halfTarget = (targetMax - targetMin) * 0.5f;
  ArrowPlace fallback{mid + glm::vec2(0.0f, halfTarget.y + room.gap + room.size.y * 0.5f), ArrowWay::Down};
  bool fallbackShown = false;
  for (int step = 0; step < kSteps; ++step) {
    for (ArrowWay way : {ArrowWay::Down, ArrowWay::Left, ArrowWay::Right, ArrowWay::Up}) {
      const glm::vec2 away = Away(way);
      const glm::vec2 at = mid + away * (halfTarget + room.gap + room.size * (0.5f + static_cast<float>(step)));
      if (!OnScreen(at, room)) continue;
      if (Clear(at, room)) return {at, way};
      if (!fallbackShown) fallback = {at, way}, fallbackShown = true;
    }
  }
  return fallback;
}

// On the line from the screen's middle towards the place, just inside the edge; while a
// word (a counter at the top, a label at the side) is under it, slid along the edge, a
// half box at a time either way, then a half box in from it.
ArrowPlace ArrowAtEdge(glm::vec2 target, bool behind, const ArrowRoom& room) {
  const glm::vec2 low = room.screenMin + room.size * 0.5f, high = room.screenMax - room.size * 0.5f;
  const glm::vec2 mid = (room.screenMin + room.screenMax) * 0.5f, half = (high - low) * 0.5f;
  glm::vec2 toward = behind ? mid - target : target - mid;
  if (glm::length(toward) < 1e-3f) toward = {0.0f, -1.0f};
  const float reach =
      std::min(half.x / std::max(std::abs(toward.x), 1e-6f), half.y / std::max(std::abs(toward.y), 1e-6f));
  ArrowPlace place{mid + toward * reach, ArrowWay::Down};
  const bool sideways = std::abs(toward.x) * half.y > std::abs(toward.y) * half.x;
  if (sideways) {
    place.way = toward.x > 0.0f ? ArrowWay::Right : ArrowWay::Left;
  } else {
    place.way = toward.y > 0.0f ? ArrowWay::Up : ArrowWay::Down;
  }
  const glm::vec2 inward =
      sideways ? glm::vec2(toward.x > 0.0f ? -1.0f : 1.0f, 0.0f) : glm::vec2(0.0f, toward.y > 0.0f ? -1.0f : 1.0f);
  const glm::vec2 along(std::abs(inward.y), std::abs(inward.x));
  const glm::vec2 step = room.size * 0.5f;
  for (int in = 0; in < kSteps; ++in) {
    for (int slide = 0; slide <= 4 * kSteps; ++slide) {
      const float by = static_cast<float>((slide + 1) / 2) * (slide % 2 ? 1.0f : -1.0f);
      const glm::vec2 at =
          glm::clamp(place.centre + inward * step * static_cast<float>(in) + along * step * by, low, high);
      if (Clear(at, room)) return {at, place.way};
    }
  }
  return place;
}

const char* ArrowGlyph(ArrowWay way) {
  switch (way) {
    case ArrowWay::Down: return "↓";
    case ArrowWay::Up: return "↑";
    case ArrowWay::Left: return "←";
    case ArrowWay::Right: return "→";
  }
  return "↓";
}

}  // namespace game
