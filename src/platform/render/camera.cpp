/*
 * Turns a camera's pose and lens fields into matrices, and world points into screen pixels.
 * WorldToScreenPoint chains the view matrix, taken from the object's transform, with the
 * projection, whose field of view is widened for narrow screens before it is scaled. No matrix is
 * cached, so a changed field counts from the next call.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(Camera);

// Kept as cameras switch on and off, so that finding the main one allocates nothing.
void Camera::OnEnable() { ShownOf<Camera>().Add(this); }

void Camera::OnDisable() { ShownOf<Camera>().Remove(this); }

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  const ShownList<Camera>& cameras = ShownOf<Camera>();
  if (Camera* tagged = cameras.First(*scene, [](const Camera& c) { return c.gameObject().CompareTag("MainCamera"); })) {
    return tagged;
  }
  return cameras.First(*scene, [](const Camera&) { return true; });
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::mat4 rotation = glm::mat4_cast(glm::inverse(t.Rotation()));
  // The translation acts first and the inverse rotation second; the object's scale plays no part.
  return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float vertical = glm::radians(VerticalFieldOfView(aspect));
  if (viewHeightScale != 1.0f) vertical = 2.0f * std::atan(std::tan(vertical * 0.5f) * viewHeightScale);
  // Left-handed: +z ahead maps into the clip volume with depth -1..1 (GL).
  glm::mat4 projection = glm::perspectiveLH_NO(vertical, aspect, nearClipPlane, farClipPlane);
  projection[2][1] += lensShift;  // clip y gains shift x depth: screen y moves by the shift
  return projection;
}

float Camera::VerticalFieldOfView(float aspect) const {
  if (keepWidthOfAspect <= 0.0f || aspect <= 0.0f || aspect >= keepWidthOfAspect) return fieldOfView;
  float keptAspect = keepWidthOfAspect + tallScreenExtraWidth * (keepWidthOfAspect - aspect);
  // With 60 degrees, a kept aspect of 2, no extra width and a screen of 1, tan 30 = 0.577 doubles
  // to 1.155, which gives about 98 degrees.
  float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * keptAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfHeight));
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix(w / h) * view;
  // A point in the camera's own plane has w 0 and gets the screen's centre instead of a division
  // by zero. Behind the camera w is negative, which mirrors x and y, so look at the sign of z
  // first.
  if (clip.w == 0.0f) return {w * 0.5f, h * 0.5f, view.z};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, view.z};
}

}  // namespace engine
