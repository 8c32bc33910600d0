/*
 * Flattens this frame's batches and their model matrices into two lists and compares them with the
 * previous ones, element by element, so a mere change of order also counts as a change.
 */
#include "platform/render/shadow_casters.h"

#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {

bool ShadowCasterRecord::Unchanged(const glm::mat4& lightViewProjection, const std::vector<DrawBatch>& casters,
                                   const std::vector<DrawInstance>& instances) {
  seen_.clear();
  seenModels_.clear();
  for (const DrawBatch& b : casters) {
    seen_.push_back({b.mesh->id(), b.morphed, b.morphed ? b.morphed->WeightsVersion() : 0, b.count});
    for (uint32_t i = b.first; i < b.first + b.count; ++i) seenModels_.push_back(instances[i].model);
  }
  bool same = drawn_ && lightViewProjection_ == lightViewProjection && seen_ == batches_ && seenModels_ == models_;
  // Swapping records the new state whatever the result and keeps both buffers' capacity for the
  // next call.
  batches_.swap(seen_);
  models_.swap(seenModels_);
  lightViewProjection_ = lightViewProjection;
  drawn_ = true;
  return same;
}

}  // namespace engine
