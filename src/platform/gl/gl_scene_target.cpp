/*
 * Draws the scene into an offscreen target and then puts it on the window. Init comes first, as
 * the stretched path needs its program; each frame then calls Begin, draws, and calls Present.
 * samples_ decides the path throughout: above 0 the colour is a renderbuffer that is resolved and
 * flipped, at 0 it is a texture drawn over the window.
 */
#include "platform/gl/gl_scene_target.h"

#include <algorithm>

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteFramebuffers(1, &resolved_);
  // colour_ names a renderbuffer or a texture depending on samples_, so samples_ may be reset only
  // after this. GL ignores deletes of name 0, which lets Release run on an empty target.
  if (samples_ > 0) {
    glDeleteRenderbuffers(1, &colour_);
  } else {
    glDeleteTextures(1, &colour_);
  }
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &resolvedColour_);
  framebuffer_ = colour_ = depth_ = resolved_ = resolvedColour_ = 0;
  size_ = glm::ivec2(0);
  samples_ = 0;
}

Result<void> SceneTarget::Init() {
  if (Result<void> built = program_.Build("stretch", {shaders::kSkyVertex}, {shaders::kStretchFragment}); !built) {
    return built;
  }
  program_.Use();
  // Applies to the program in use, hence Use() first. The program remembers unit 0, where Present
  // binds the picture.
  glUniform1i(program_.Uniform("uPicture"), 0);
  return {};
}

void SceneTarget::Make(glm::ivec2 size, int samples) {
  Release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  size_ = size;
  samples_ = std::min(samples, static_cast<int>(most));
  if (samples_ > 0) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &resolvedColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
  } else {
    glGenTextures(1, &colour_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SampleSmoothClampedTexture2D();
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // With 0 samples this equals plain storage. Depth takes the same count as colour, or the
  // framebuffer would be incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (samples_ > 0) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void SceneTarget::Begin(glm::ivec2 size, int samples) {
  // Release sets size_ to zero, so the next Begin with a real size makes the buffers again.
  if (size != size_ || samples != samples_) Make(size, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void SceneTarget::Present(glm::ivec2 window, GLuint emptyVao) const {
  if (samples_ > 0) {
    // A resolve keeps the rectangle; the turn is a plain copy after it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination's y runs from window.y down to 0, which turns the picture over: in a window
    // 600 high, source row 0 lands on row 599.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, window.y, window.x, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds both the read and the draw side; reading would otherwise stay on resolved_.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Begin left the viewport at the target's size, which may be smaller than the window.
  glViewport(0, 0, window.x, window.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // A picture that fits the window a whole number of times each way is stretched by
  // repeating its pixels: each covers whole window pixels, and there is nothing to blend.
  GLint filter = window.x % size_.x == 0 && window.y % size_.y == 0 ? GL_NEAREST : GL_LINEAR;
  // Chosen on every call, as the window can change while the texture stays. For a 1920x1080
  // window, a 960x540 picture fits twice each way and uses nearest; 1280x720 leaves a remainder of
  // 640 and uses linear.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Core GL refuses to draw without a vertex array bound, even when no attributes are read.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth test and culling are switched on again for later drawing; blending stays off.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
