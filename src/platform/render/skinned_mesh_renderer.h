#pragma once
// A renderer whose mesh morphs: each of the mesh's blend shapes has a weight, 0 (the base
// shape) to 100 (the shape fully applied). A renderer with any weight above 0 is drawn on
// its own rather than in an instanced group.
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  SkinnedMeshRenderer() { skinned_ = this; }

  // Reads 0 for a blend shape the mesh does not have.
  float GetBlendShapeWeight(int index) const;
  // Keeps the value as given (the drawn shape uses it clamped to 0..100); an index the
  // mesh has no blend shape for is ignored.
  void SetBlendShapeWeight(int index, float weight);

  // Pooled: honey cells are cloned and scraped in play, each with its own weights.
  using Weights = std::vector<float, PooledAllocator<float>>;
  const Weights& BlendShapeWeights() const { return blendShapeWeights; }
  bool HasBlendShapeWeights() const;  // any weight above 0
  // Changes whenever a weight changes, so a drawer knows when to re-blend.
  uint64_t WeightsVersion() const { return weightsVersion_; }

  static void Reflect(Fields<SkinnedMeshRenderer>& f) {
    ReflectRenderer(f);
    f.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
  }

 private:
  Weights blendShapeWeights;
  uint64_t weightsVersion_ = 0;
};

}  // namespace engine
