#include "platform/render/bounds.h"

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& transform) const {
  // The centre moves with the transform; the half extents spread over the absolute axes.
  glm::vec3 c = glm::vec3(transform * glm::vec4(center(), 1.0f));
  glm::mat3 axes(transform);
  glm::vec3 e = extents();
  glm::vec3 half = glm::abs(axes[0]) * e.x + glm::abs(axes[1]) * e.y + glm::abs(axes[2]) * e.z;
  return {c - half, c + half};
}

}  // namespace engine
