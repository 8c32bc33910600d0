#pragma once
#include "platform/private_header.h"
// Triangles already placed in the world, uploaded whole each time they are drawn, for the
// mesh programs: their placement inputs are held at the identity, so a program draws them
// as it draws an instance of a mesh.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/gl_api.h"

namespace engine::gl {

class WorldMesh {
 public:
  WorldMesh();
  ~WorldMesh();
  WorldMesh(const WorldMesh&) = delete;
  WorldMesh& operator=(const WorldMesh&) = delete;

  // One draw call with the bound program; none when there is nothing to draw.
  int Draw(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices);

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace engine::gl
