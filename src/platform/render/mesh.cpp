/*
 * Gives meshes their identity, their box and their blended vertices. Each constructed or assigned
 * mesh takes a fresh id from one counter, so a copy is not mistaken for its source. The box is
 * stored, not tracked: after changing vertices, call RecalculateBounds.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
uint64_t NextMeshId() {
  // Atomic, so meshes made on several threads still get different ids.
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      indices(other.indices),
      blendShapes(other.blendShapes),
      id_(NextMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  vertices = other.vertices;
  indices = other.indices;
  blendShapes = other.blendShapes;
  bounds_ = other.bounds_;
  id_ = NextMeshId();  // new content for the GL backend
  return *this;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    // Without vertices the box is a point at the origin.
    bounds_ = {};
    return;
  }
  bounds_ = {vertices[0].position, vertices[0].position};
  for (const MeshVertex& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

int Mesh::FindBlendShape(const std::string& name) const {
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Mesh::Blend(std::span<const float> weights, std::vector<MeshVertex>& out) const {
  out.assign(vertices.begin(), vertices.end());
  size_t shapes = std::min(weights.size(), blendShapes.size());
  for (size_t s = 0; s < shapes; ++s) {
    // A weight of 25 adds a quarter of the offsets; 150 counts as 100.
    float w = std::clamp(weights[s], 0.0f, 100.0f) / 100.0f;
    if (w <= 0.0f) continue;
    const BlendShape& shape = blendShapes[s];
    for (size_t i = 0; i < out.size(); ++i) {
      out[i].position += shape.deltaPositions[i] * w;
      out[i].normal += shape.deltaNormals[i] * w;
    }
  }
  for (MeshVertex& v : out) {
    float len = glm::length(v.normal);
    // Mixed normals lose unit length; one that cancels out to almost nothing is left alone rather
    // than divided by zero.
    if (len > 1e-6f) v.normal /= len;
  }
}

}  // namespace engine
