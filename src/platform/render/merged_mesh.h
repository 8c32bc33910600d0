#pragma once
#include "platform/private_header.h"
// Instances of several meshes merged into one mesh already placed in the world, drawn in one
// draw call. The sun's shadow map needs only where each caster's triangles lie, not which
// mesh they came from, so all its casters are merged; the picture merges the opaque meshes
// it shows only a few times, each vertex carrying its instance's colour and surface and its
// normal turned into the world. Morphed meshes bring their blended shape. While the
// instances stay the same ones in the same order, only those that moved or changed are
// placed again, in their own stretch of the merged mesh.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace engine {

class MergedMesh {
 public:
  // Whether the picture merges an opaque batch rather than drawing it instanced: an
  // unmorphed mesh shown at most a few times, small enough to place on the CPU.
  static bool Few(const DrawBatch& b);
  static constexpr uint32_t kFewInstances = 4;
  static constexpr size_t kFewVertices = 4096;  // the mesh's vertices times its instances

  enum class Kind { Positions, Shaded };
  explicit MergedMesh(Kind kind = Kind::Positions) : kind_(kind) {}

  // What a shaded vertex carries besides its position.
  struct Shading {
    glm::vec3 normal;  // in the world, scaled as the programs scale an instance's normal
    Color color;
    glm::vec2 surface;  // gloss, unlit
  };

  // `batches` are batches into `instances`, as the draw list gives them.
  void Update(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances);

  const std::vector<glm::vec3>& Positions() const { return positions_; }  // in the world
  const std::vector<Shading>& Shadings() const { return shadings_; }      // Shaded only
  const std::vector<uint32_t>& Indices() const { return indices_; }       // three per triangle
  // What the last Update changed: the vertices from `first` up to `end` (none when equal),
  // and whether the triangles were laid out anew (then all of it changed).
  struct Change {
    uint32_t first = 0, end = 0;
    bool relaid = false;
  };
  const Change& LastChange() const { return change_; }

 private:
  struct Batch {
    uint64_t mesh;
    const SkinnedMeshRenderer* morphed;
    size_t vertices;
    uint32_t count;
    bool operator==(const Batch&) const = default;
  };
  bool SameLayout(const std::vector<DrawBatch>& batches) const;
  void Merge(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances);
  void PlaceChanged(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances);
  const std::vector<MeshVertex>& ShapeOf(const DrawBatch& b);
  void Place(const std::vector<MeshVertex>& vertices, const DrawInstance& instance, uint32_t first);
  bool SameInstance(const DrawInstance& a, const DrawInstance& b) const;

  Kind kind_;
  std::vector<glm::vec3> positions_;
  std::vector<Shading> shadings_;
  std::vector<uint32_t> indices_;
  std::vector<MeshVertex> blended_;
  // What the merged mesh holds: its batches, the morphed ones' weights versions, and each
  // instance as placed.
  std::vector<Batch> layout_;
  std::vector<uint64_t> weights_;
  std::vector<DrawInstance> placed_;
  Change change_;
};

}  // namespace engine
