#pragma once
// A triangle mesh as data: vertices with normals, triangles, and blend shapes (per-vertex
// offsets that a skinned renderer mixes in by weight, 0..100 each). Meshes are made by
// the generators of mesh_shapes.h, named in the scene's "meshes" section, and shared by
// every renderer that shows them; the GL backend uploads each one once.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  // one per vertex: full-weight position - base position
  std::vector<glm::vec3> deltaNormals;
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle a, b, c with (b - a) x (c - a) pointing outward
  std::vector<BlendShape> blendShapes;

  // Unique for the program's run, also across copies: the GL backend keys its buffers on it.
  uint64_t id() const { return id_; }
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();

  int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  int FindBlendShape(const std::string& name) const;  // -1 when absent
  // The vertices with the blend shapes mixed in: weight w (clamped to 0..100) adds w/100
  // of each shape's offsets; missing weights count as 0. `out` is resized to fit.
  void Blend(std::span<const float> weights, std::vector<MeshVertex>& out) const;

 private:
  uint64_t id_;
  Bounds bounds_;
};

}  // namespace engine
