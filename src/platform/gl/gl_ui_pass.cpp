/*
 * Draws the frame's interface vertices, blended, over whatever the bound framebuffer holds. Init
 * must succeed before Draw: it builds the program, copies the font's atlas into a texture and
 * records the vertex layout. Draw refills the one buffer and leaves blending on, with depth
 * testing and culling off.
 */
#include "platform/gl/gl_ui_pass.h"

#include <cstddef>

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

// Names still 0 after a failed Init are ignored by the delete calls.
UiPass::~UiPass() {
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

Result<void> UiPass::Init(const Font& font) {
  if (Result<void> built = program_.Build("interface", {shaders::kUiVertex}, {shaders::kUiFragment}); !built) {
    return built;
  }
  program_.Use();
  // The sampler keeps this unit with the program, so Draw need only bind the atlas to unit 0.
  glUniform1i(program_.Uniform("uAtlas"), 0);
  screen_ = program_.Uniform("uScreen");
  upsideDown_ = program_.Uniform("uUpsideDown");

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are packed bytes: at the default alignment of 4, a 510-wide atlas would be read as 512
  // bytes a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.AtlasPixels());
  SampleSmoothClampedTexture2D();

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto attribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, local));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 4, offsetof(UiVertex, shape));
  glBindVertexArray(0);
  return {};
}

int UiPass::Draw(const UiDrawList& list, int width, int height, bool upsideDown) {
  const std::vector<UiVertex>& vertices = list.Vertices();
  if (vertices.empty()) return 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(upsideDown_, upsideDown ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  // Without a depth test, list order decides what lies on top.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine::gl
