#pragma once
#include "platform/private_header.h"
// Where the scene is drawn when it is not drawn straight to the window, which has one
// sample a pixel: either a multisampled colour and depth buffer at the window's size, the
// interface drawn into it too, then resolved into the window; or a colour texture and a
// depth buffer at a fraction of the window's size, stretched over the window before the
// interface is drawn on top at full resolution.
// The multisampled one is drawn upside down and turned over as it is resolved: a window's
// own multisampled frame is stored so, and its samples then lie where the window's would,
// so the picture keeps the colours it had when the window itself was multisampled.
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

  Result<void> Init();  // builds the program that stretches the picture
  // Binds the target at `size` pixels with `samples` a pixel (0: the texture that is
  // stretched; made or remade when either changes) as the frame to draw into, with its
  // viewport.
  void Begin(glm::ivec2 size, int samples);
  bool Multisampled() const { return samples_ > 0; }
  bool UpsideDown() const { return Multisampled(); }  // what is drawn must be turned over
  // Puts the picture over the whole window (framebuffer 0, `window` pixels) and leaves the
  // window bound: a multisampled target is resolved into it pixel for pixel, the texture
  // is stretched over it.
  void Present(glm::ivec2 window, GLuint emptyVao) const;
  void Release();  // frees the buffers while the scene is drawn straight to the window

 private:
  void Make(glm::ivec2 size, int samples);

  Program program_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;  // colour_: a texture, or a renderbuffer when multisampled
  GLuint resolved_ = 0, resolvedColour_ = 0;         // multisampled: the picture resolved, still upside down
  glm::ivec2 size_{0};
  int samples_ = 0;
};

}  // namespace engine::gl
