#pragma once
#include "platform/private_header.h"
// Where the scene is drawn when it is not drawn straight to the window: a colour texture
// and a depth buffer of their own, at a fraction of the window's size, then stretched over
// the window before the interface is drawn on top at full resolution.
#include <string>

#include <glm/glm.hpp>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"

namespace engine::gl {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  bool Init(std::string& error);  // builds the program that stretches the picture
  // Binds the target at `size` pixels (made or remade when the size changes) as the frame
  // to draw into, with its viewport.
  void Begin(glm::ivec2 size);
  // Draws the picture over the whole window (framebuffer 0, `window` pixels).
  void Present(glm::ivec2 window, GLuint emptyVao) const;

 private:
  void Release();

  Program program_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::gl
