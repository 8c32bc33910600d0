#pragma once
#include "platform/private_header.h"
// A merged mesh on the GPU, for the mesh programs: its placement inputs are held at the
// identity, so a program draws it as it draws an instance of a mesh, and a shaded one takes
// its normals, colours and surfaces from its vertices. Uploaded whole when laid out anew,
// otherwise only the stretch of vertices that changed.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/gl_api.h"
#include "platform/render/merged_mesh.h"

namespace engine::gl {

class WorldMesh {
 public:
  explicit WorldMesh(MergedMesh::Kind kind);
  ~WorldMesh();
  WorldMesh(const WorldMesh&) = delete;
  WorldMesh& operator=(const WorldMesh&) = delete;

  // Brings the buffers up to `mesh`'s last change, then one draw call with the bound
  // program; none when there is nothing to draw.
  int Draw(const MergedMesh& mesh);

 private:
  template <class Vertex>
  static void Upload(GLuint buffer, const std::vector<Vertex>& vertices, const MergedMesh::Change& change);

  GLuint vao_ = 0, positions_ = 0, shadings_ = 0, indices_ = 0;
};

}  // namespace engine::gl
