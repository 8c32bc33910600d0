#pragma once
#include "platform/private_header.h"
// The sun's shadow map needs only where each caster's triangles lie, not which mesh they
// came from: its casters are merged into one mesh already placed in the world, so the map
// takes one draw call however many kinds of caster the farm holds. Morphed casters bring
// their blended shape.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace engine {

class MergedCasters {
 public:
  // `casters` are batches into `instances`, as the draw list gives them.
  void Build(const std::vector<DrawBatch>& casters, const std::vector<DrawInstance>& instances);

  const std::vector<glm::vec3>& Positions() const { return positions_; }  // in the world
  const std::vector<uint32_t>& Indices() const { return indices_; }       // three per triangle

 private:
  std::vector<glm::vec3> positions_;
  std::vector<uint32_t> indices_;
  std::vector<MeshVertex> blended_;
};

}  // namespace engine
