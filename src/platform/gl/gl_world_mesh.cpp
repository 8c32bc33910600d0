/*
 * Keeps a merged mesh's GPU buffers in step with its vertices and draws it in one indexed call.
 * The constructor fixes the vertex layout for the kind, and Draw uploads what the mesh's last
 * change names. Earlier changes are not looked at, so a WorldMesh must stay with one mesh and be
 * drawn after each update.
 */
#include "platform/gl/gl_world_mesh.h"

#include <cstddef>

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

WorldMesh::WorldMesh(MergedMesh::Kind kind) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &positions_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, positions_);
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  // A positions-only mesh leaves shadings_ at 0, which Draw tests before uploading and the
  // destructor's delete ignores.
  if (kind == MergedMesh::Kind::Shaded) {
    using Shading = MergedMesh::Shading;
    glGenBuffers(1, &shadings_);
    glBindBuffer(GL_ARRAY_BUFFER, shadings_);
    const struct {
      unsigned location;
      GLint size;
      size_t offset;
    } inputs[] = {{shaders::kNormal, 3, offsetof(Shading, normal)},
                  {shaders::kColor, 4, offsetof(Shading, color)},
                  {shaders::kSurface, 2, offsetof(Shading, surface)}};
    for (const auto& input : inputs) {
      glEnableVertexAttribArray(input.location);
      glVertexAttribPointer(input.location, input.size, GL_FLOAT, GL_FALSE, sizeof(Shading),
                            reinterpret_cast<const void*>(input.offset));
    }
  }
  // The vertex array remembers this binding, so it is made while vao_ is bound; Draw relies on it
  // for the index upload and the draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
}

WorldMesh::~WorldMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &positions_);
  glDeleteBuffers(1, &shadings_);
  glDeleteBuffers(1, &indices_);
}

// A new layout replaces the whole store, as its size may differ. Otherwise [first, end) is
// overwritten in place: first 100 and end 124 with 12-byte positions write 288 bytes at offset
// 1200. An empty range uploads nothing.
template <class Vertex>
void WorldMesh::Upload(GLuint buffer, const std::vector<Vertex>& vertices, const MergedMesh::Change& change) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (change.relaid) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
  } else if (change.end > change.first) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(change.first * sizeof(Vertex)),
                    static_cast<GLsizeiptr>((change.end - change.first) * sizeof(Vertex)),
                    vertices.data() + change.first);
  }
}

int WorldMesh::Draw(const MergedMesh& mesh) {
  const std::vector<uint32_t>& indices = mesh.Indices();
  const MergedMesh::Change& change = mesh.LastChange();
  if (indices.empty()) return 0;
  glBindVertexArray(vao_);
  Upload(positions_, mesh.Positions(), change);
  if (shadings_) Upload(shadings_, mesh.Shadings(), change);
  if (change.relaid) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  // Inputs without an array take these values (they are the context's, not the vertex array's).
  for (unsigned column = 0; column < 4; ++column) {
    // Column 0 puts (1, 0, 0, 0) at location 2 and column 3 puts (0, 0, 0, 1) at location 5, so
    // InstanceModel() leaves the merged positions where they are.
    glm::vec4 identity(0.0f);
    identity[static_cast<int>(column)] = 1.0f;
    glVertexAttrib4f(shaders::kModel + column, identity.x, identity.y, identity.z, identity.w);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine::gl
