#include "platform/gl/gl_world_mesh.h"

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

WorldMesh::WorldMesh() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
}

WorldMesh::~WorldMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
}

int WorldMesh::Draw(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices) {
  if (indices.empty()) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3)), positions.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  // Inputs without an array take these values (they are the context's, not the vertex array's).
  for (unsigned column = 0; column < 4; ++column) {
    glm::vec4 identity(0.0f);
    identity[static_cast<int>(column)] = 1.0f;
    glVertexAttrib4f(shaders::kModel + column, identity.x, identity.y, identity.z, identity.w);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine::gl
