/*
 * Builds a square depth texture seen from the sun, set up so that samplers compare against it. Fit
 * only computes the light's matrix from the camera's view and makes no GL calls; BeginPass then
 * binds and clears the map for the caller's draws. Those draws and later lookups must use the
 * matrix of the same Fit, or shadows land in the wrong place.
 */
#include "platform/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  SampleSmoothClampedTexture2D();
  // A lookup returns the result of comparing a reference depth with the stored one (1 when it is
  // no farther), not the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::Fit(const glm::mat4& inverseViewProjection, float nearDistance, float farDistance, float shadowDistance,
                    glm::vec3 lightDirection) {
  // Clip-space depth of the shadow distance under a perspective projection (GL, -1..1).
  float d = std::clamp(shadowDistance, nearDistance * 1.01f, farDistance);
  // With near 0.3, far 1000 and d 40 this is (1000.3 - 15) / 999.7, about 0.986; d equal to far
  // gives 1.
  float clipZ = (farDistance + nearDistance - 2.0f * farDistance * nearDistance / d) / (farDistance - nearDistance);
  glm::vec3 corners[8];
  int n = 0;
  for (float z : {-1.0f, clipZ}) {
    for (float y : {-1.0f, 1.0f}) {
      for (float x : {-1.0f, 1.0f}) {
        glm::vec4 p = inverseViewProjection * glm::vec4(x, y, z, 1.0f);
        corners[n++] = glm::vec3(p) / p.w;
      }
    }
  }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
  // Rounding up absorbs small float differences between frames, which would change the texel size
  // and defeat the snapping below.
  radius = std::ceil(radius);

  glm::vec3 dir = glm::normalize(lightDirection);
  // The up vector must not be parallel to the view direction, so a nearly vertical sun takes z
  // instead.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
  // Whole texels in the light's view, so the map does not shimmer as the centre moves.
  float texel = 2.0f * radius / static_cast<float>(size_);
  glm::vec3 inLight = glm::vec3(view * glm::vec4(centre, 1.0f));
  inLight.x = std::floor(inLight.x / texel) * texel;
  inLight.y = std::floor(inLight.y / texel) * texel;
  // Depth begins three radii towards the sun, two beyond the sphere, so casters outside the sphere
  // still reach the map.
  glm::mat4 projection = glm::orthoLH_NO(inLight.x - radius, inLight.x + radius, inLight.y - radius, inLight.y + radius,
                                         inLight.z - 3.0f * radius, inLight.z + radius);
  lightViewProjection_ = projection * view;
}

// Leaves its framebuffer and viewport set, so the caller has to bind its own target afterwards.
void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::gl
