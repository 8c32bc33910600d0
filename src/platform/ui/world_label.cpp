/*
 * Projects a label's world point to screen pixels, and keeps the label listed from OnEnable to
 * OnDisable so that ShownIn can collect a scene's labels.
 */
#include "platform/ui/world_label.h"

#include "platform/render/camera.h"
#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(WorldLabel);

bool WorldLabel::ScreenPoint(const Camera& camera, glm::vec2& out) const {
  glm::vec3 p = camera.WorldToScreenPoint(transform().Position() + worldOffset);
  // A point on the near plane is refused too, and `out` stays untouched.
  if (p.z <= camera.nearClipPlane) return false;
  out = glm::vec2(p);
  return true;
}

void WorldLabel::OnEnable() { ShownOf<WorldLabel>().Add(this); }

void WorldLabel::OnDisable() { ShownOf<WorldLabel>().Remove(this); }

void WorldLabel::ShownIn(const Scene& scene, std::vector<WorldLabel*>& out) { ShownOf<WorldLabel>().In(scene, out); }

}  // namespace engine
