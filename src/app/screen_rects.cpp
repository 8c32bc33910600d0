/*
 * Finds screen rectangles for two kinds of object: meshes, by projecting their bounding box
 * through the main camera, and interface elements, by asking their UIRect.
 */
#include "app/screen_rects.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_rect.h"

namespace app {

std::optional<ScreenRect> MeshScreenRect(const engine::GameObject& object) {
  const engine::Camera* camera = engine::Camera::main();
  std::optional<engine::Bounds> box = engine::ShownMeshBounds(object.transform());
  if (!camera || !box) return std::nullopt;
  // Starts inside out, so the first corner replaces both limits: a corner at (300, 200) makes min
  // and max (300, 200), and later corners widen them.
  ScreenRect rect{glm::vec2(1e30f), glm::vec2(-1e30f), true};
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 seen = camera->WorldToScreenPoint(box->Corner(corner));
    rect.min = glm::min(rect.min, glm::vec2(seen));
    rect.max = glm::max(rect.max, glm::vec2(seen));
    // One corner at or nearer than the near plane makes this false for good.
    rect.ahead = rect.ahead && seen.z > camera->nearClipPlane;
  }
  return rect;
}

std::optional<ScreenRect> InterfaceScreenRect(const engine::GameObject& object) {
  const engine::UIRect* ui = object.GetComponent<engine::UIRect>();
  if (!ui) return std::nullopt;
  return ScreenRect{ui->ScreenMin(), ui->ScreenMax(), true};
}

}  // namespace app
