/*
 * Keeps a merged mesh in step with the draw list while placing as little as it can. Update
 * compares the batches with the remembered layout: on a match PlaceChanged rewrites the differing
 * instances where they lie, otherwise Merge rebuilds everything. Both take vertices from ShapeOf,
 * write them through Place and leave the touched range in change_. layout_, weights_ and placed_
 * describe what the buffers hold, so they must change together with them.
 */
#include "platform/render/merged_mesh.h"

#include <algorithm>

#include "platform/render/skinned_mesh_renderer.h"

namespace engine {

// Both limits must hold: four instances of 1024 vertices make 4096 and pass, while four of 1025 do
// not.
bool MergedMesh::Few(const DrawBatch& b) {
  return !b.morphed && b.count <= kFewInstances && b.mesh->vertices.size() * b.count <= kFewVertices;
}

void MergedMesh::Update(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances) {
  if (SameLayout(batches)) {
    PlaceChanged(batches, instances);
  } else {
    Merge(batches, instances);
  }
}

bool MergedMesh::SameLayout(const std::vector<DrawBatch>& batches) const {
  if (batches.size() != layout_.size()) return false;
  for (size_t k = 0; k < batches.size(); ++k) {
    const DrawBatch& b = batches[k];
    // b.first is not compared: a batch may start elsewhere in the instance list and still keep its
    // stretch of the merged mesh.
    if (!(Batch{b.mesh->id(), b.morphed, b.mesh->vertices.size(), b.count} == layout_[k])) return false;
  }
  return true;
}

// Positions only need the placement; shaded vertices the colour and surface too.
bool MergedMesh::SameInstance(const DrawInstance& a, const DrawInstance& b) const {
  if (a.model != b.model) return false;
  return kind_ == Kind::Positions || (a.color == b.color && a.gloss == b.gloss && a.unlit == b.unlit);
}

const std::vector<MeshVertex>& MergedMesh::ShapeOf(const DrawBatch& b) {
  if (!b.morphed) return b.mesh->vertices;
  // All morphed batches share blended_, so the returned reference holds its shape only until the
  // next one is blended.
  b.mesh->Blend(b.morphed->BlendShapeWeights(), blended_);
  return blended_;
}

// As the mesh programs place an instance's vertex: normals follow the placement's rotation
// and undo its scale.
void MergedMesh::Place(const std::vector<MeshVertex>& vertices, const DrawInstance& instance, uint32_t first) {
  const glm::mat4& model = instance.model;
  glm::vec3* out = positions_.data() + first;
  for (const MeshVertex& v : vertices) *out++ = glm::vec3(model * glm::vec4(v.position, 1.0f));
  if (kind_ != Kind::Shaded) return;
  const glm::mat3 axes(model);
  // Dividing by the squared axis lengths before applying the axes leaves each part divided by its
  // scale: at scale 2, n / 4 * 2 = n / 2. The floor avoids dividing by zero on a flattened axis.
  const glm::vec3 scale2 = glm::max(
      glm::vec3(glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]), glm::dot(axes[2], axes[2])), glm::vec3(1e-8f));
  const glm::vec2 surface(instance.gloss, instance.unlit);
  Shading* shading = shadings_.data() + first;
  for (const MeshVertex& v : vertices) *shading++ = {axes * (v.normal / scale2), instance.color, surface};
}

void MergedMesh::Merge(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances) {
  positions_.clear();
  shadings_.clear();
  indices_.clear();
  layout_.clear();
  weights_.clear();
  placed_.clear();
  for (const DrawBatch& b : batches) {
    const std::vector<MeshVertex>& vertices = ShapeOf(b);
    layout_.push_back({b.mesh->id(), b.morphed, b.mesh->vertices.size(), b.count});
    weights_.push_back(b.morphed ? b.morphed->WeightsVersion() : 0);
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      const auto base = static_cast<uint32_t>(positions_.size());
      // Place writes through raw pointers, so the room must exist before it runs.
      positions_.resize(base + vertices.size());
      if (kind_ == Kind::Shaded) shadings_.resize(positions_.size());
      Place(vertices, instances[i], base);
      placed_.push_back(instances[i]);
      for (uint32_t index : b.mesh->indices) indices_.push_back(base + index);
    }
  }
  change_ = {0, static_cast<uint32_t>(positions_.size()), true};
}

void MergedMesh::PlaceChanged(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances) {
  change_ = {};
  uint32_t vertex = 0;
  size_t held = 0;  // into placed_
  for (size_t k = 0; k < batches.size(); ++k) {
    const DrawBatch& b = batches[k];
    const auto size = static_cast<uint32_t>(b.mesh->vertices.size());
    const uint64_t weights = b.morphed ? b.morphed->WeightsVersion() : 0;
    const bool reshaped = weights != weights_[k];
    weights_[k] = weights;
    const std::vector<MeshVertex>* shape = nullptr;  // blended once, when first needed
    // held and vertex advance in the loop header, so a skipped instance still moves past its own
    // stretch.
    for (uint32_t i = b.first; i < b.first + b.count; ++i, ++held, vertex += size) {
      if (!reshaped && SameInstance(instances[i], placed_[held])) continue;
      if (!shape) shape = &ShapeOf(b);
      Place(*shape, instances[i], vertex);
      placed_[held] = instances[i];
      // One range covers all changes, gaps included: with 8 vertices each, changing the second and
      // fourth instances gives 8 to 32.
      change_.first = change_.end == 0 ? vertex : std::min(change_.first, vertex);
      change_.end = vertex + size;
    }
  }
}

}  // namespace engine
