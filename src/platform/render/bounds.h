#pragma once
// An axis-aligned box in world or mesh space.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // One of the eight corners, 0 to 7: bit 0 picks max x, bit 1 max y, bit 2 max z.
  glm::vec3 Corner(int i) const { return {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}; }

  // The box around this one after `transform` (all eight corners taken through it).
  Bounds Transformed(const glm::mat4& transform) const;
};

}  // namespace engine
