#pragma once
// Where the farm's things and the interface's elements are on the screen, for the checks
// that the first view shows the farm's parts and that the interface keeps clear of them.
// Rectangles are in screen pixels from the bottom left.
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace app {

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool ahead = true;  // every corner in front of the camera (else the rectangle means little)
};

// The main camera's view of the box around the shown meshes of `object` and everything
// under it; none when it has no shown mesh or the scene no camera.
std::optional<ScreenRect> MeshScreenRect(const engine::GameObject& object);
// The rectangle of an interface element (an object with a UIRect); none without one.
std::optional<ScreenRect> InterfaceScreenRect(const engine::GameObject& object);

}  // namespace app
