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

  // The box around this one after `transform` (all eight corners taken through it).
  Bounds Transformed(const glm::mat4& transform) const;
};

}  // namespace engine
