#pragma once
#include "platform/private_header.h"
// The sun's depth map. Its square view is fitted around the part of the camera's view
// nearer than the light's shadow distance (a sphere, so the fit does not breathe as the
// camera turns) and moved in whole texels, so shadow edges do not crawl as it follows.
#include <glm/glm.hpp>

#include "platform/gl/gl_api.h"

namespace engine::gl {

class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // `inverseViewProjection` takes the camera's clip space back to the world; the camera's
  // near and far distances place the shadow distance in it.
  void Fit(const glm::mat4& inverseViewProjection, float nearDistance, float farDistance, float shadowDistance,
           glm::vec3 lightDirection);
  const glm::mat4& LightViewProjection() const { return lightViewProjection_; }

  void BeginPass() const;  // binds the map as the target and clears it
  GLuint Texture() const { return texture_; }
  int Size() const { return size_; }

 private:
  int size_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  glm::mat4 lightViewProjection_{1.0f};
};

}  // namespace engine::gl
