/*
 * Flattens batches of instances into one triangle list in the world, built anew on each Build.
 */
#include "platform/render/merged_casters.h"

#include "platform/render/skinned_mesh_renderer.h"

namespace engine {

void MergedCasters::Build(const std::vector<DrawBatch>& casters, const std::vector<DrawInstance>& instances) {
  positions_.clear();
  indices_.clear();
  for (const DrawBatch& b : casters) {
    const std::vector<MeshVertex>* vertices = &b.mesh->vertices;
    if (b.morphed) {
      b.mesh->Blend(b.morphed->BlendShapeWeights(), blended_);
      vertices = &blended_;
    }
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      const glm::mat4& model = instances[i].model;
      // Taken before this instance's vertices go in: after 8 earlier vertices, its mesh indices 0,
      // 1, 2 become 8, 9, 10.
      const auto base = static_cast<uint32_t>(positions_.size());
      for (const MeshVertex& v : *vertices) positions_.push_back(glm::vec3(model * glm::vec4(v.position, 1.0f)));
      for (uint32_t index : b.mesh->indices) indices_.push_back(base + index);
    }
  }
}

}  // namespace engine
