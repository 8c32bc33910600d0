/*
 * Keeps blend shape weights in a list that may be shorter than the mesh's shape count, with
 * missing entries reading as 0. Each real change through the setter raises the version number.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "platform/render/mesh.h"

namespace engine {

BEEYARD_COMPONENT(SkinnedMeshRenderer);

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size()) return 0.0f;
  return blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (!mesh || index < 0 || index >= mesh->BlendShapeCount()) return;
  size_t i = static_cast<size_t>(index);
  if (blendShapeWeights.size() <= i) blendShapeWeights.resize(i + 1, 0.0f);
  // Setting an equal weight leaves the version alone, so it gives no cause to re-blend.
  if (blendShapeWeights[i] == weight) return;
  blendShapeWeights[i] = weight;
  ++weightsVersion_;
}

bool SkinnedMeshRenderer::HasBlendShapeWeights() const {
  size_t shapes = mesh ? static_cast<size_t>(mesh->BlendShapeCount()) : 0;
  // Weights beyond the mesh's own shapes do not count.
  for (size_t i = 0; i < std::min(shapes, blendShapeWeights.size()); ++i) {
    if (blendShapeWeights[i] > 0.0f) return true;
  }
  return false;
}

}  // namespace engine
