#pragma once
// A perspective camera. The world is left-handed (y up, +z forward); the camera looks
// along its own +z. Screen pixels have their origin at the bottom left.
#include <glm/glm.hpp>

#include "platform/core/component_type.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // A screen narrower than this width : height (a tall phone) widens the vertical field of
  // view until the camera sees as much across as at this shape, and more by
  // `tallScreenExtraWidth` times the shapes' difference, so that a tall phone sees around
  // what the wider screen cut at its sides. 0: the field of view holds on every screen.
  float keepWidthOfAspect = 0.0f;
  float tallScreenExtraWidth = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
  // Set by the game for the screen's shape, not scene data: the vertical view's half
  // height (its tangent) times `viewHeightScale`, and the picture moved up by `lensShift`
  // of the half screen (an off-centre view, as a shift lens: the eye and its orientation
  // stay). 1 and 0 leave the view above as it is.
  float viewHeightScale = 1.0f;
  float lensShift = 0.0f;

  // The scene's main camera: the first enabled camera on an object tagged "MainCamera",
  // else the first enabled camera (first in the order they were switched on).
  static Camera* main();

  glm::mat4 ViewMatrix() const;                    // world -> camera space (+z ahead)
  glm::mat4 ProjectionMatrix(float aspect) const;  // camera space -> clip space
  float VerticalFieldOfView(float aspect) const;   // degrees, after keepWidthOfAspect
  // World position -> (x, y) in screen pixels and z = distance ahead of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("keepWidthOfAspect", &Camera::keepWidthOfAspect)
        .Field("tallScreenExtraWidth", &Camera::tallScreenExtraWidth)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
  }

  ShownSlot shownSlot;  // kept by the list of shown ones
};

}  // namespace engine
