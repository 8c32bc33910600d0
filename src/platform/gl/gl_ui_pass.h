#pragma once
#include "platform/private_header.h"
// Draws the interface over the 3D view: the frame's interface quads in one call, blended.
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::gl {

class UiPass {
 public:
  ~UiPass();
  // Needs the font for its atlas; fails when the shaders do not build.
  Result<void> Init(const Font& font);
  // Returns the number of draw calls made (0 or 1). `upsideDown`: into a target stored
  // bottom row first (see SceneTarget).
  int Draw(const UiDrawList& list, int width, int height, bool upsideDown);

 private:
  Program program_;
  GLint screen_ = -1, upsideDown_ = -1;
  GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
};

}  // namespace engine::gl
