#pragma once
#include "platform/private_header.h"
// What the sun's shadow map was last drawn from, so a frame in which nothing that casts a
// shadow moved, changed shape, came or went, and the map's box stayed put can keep the map
// as it is: drawing it again would give the same depths.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace engine {

class ShadowCasterRecord {
 public:
  // Whether the map drawn last from this record holds `casters` (batches into `instances`)
  // seen through `lightViewProjection`. Either way they are remembered as what the map
  // holds after this frame.
  bool Unchanged(const glm::mat4& lightViewProjection, const std::vector<DrawBatch>& casters,
                 const std::vector<DrawInstance>& instances);
  void Forget() { drawn_ = false; }  // the map was remade or cleared

 private:
  struct Batch {
    uint64_t mesh;
    const SkinnedMeshRenderer* morphed;
    uint64_t weights;  // the morphed renderer's weights version
    uint32_t count;
    bool operator==(const Batch&) const = default;
  };
  bool drawn_ = false;
  glm::mat4 lightViewProjection_{1.0f};
  std::vector<Batch> batches_, seen_;
  std::vector<glm::mat4> models_, seenModels_;
};

}  // namespace engine
