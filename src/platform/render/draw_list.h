#pragma once
#include "platform/private_header.h"
// What a frame draws, as plain data: every shown renderer and particle becomes an instance
// (its placement and colour), gathered into batches that one instanced draw call each can
// show. Opaque batches group by mesh, material and whether they cast shadows, so the
// number of batches stays flat however many objects share a look; transparent instances
// are sorted farthest first and merged only where neighbours share mesh and material.
// A renderer with blend-shape weights is a batch of its own (its mesh is morphed).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/fields.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class ParticleBurst;
class Scene;
class SkinnedMeshRenderer;

struct DrawInstance {
  glm::mat4 model{1.0f};
  Color color{1.0f};
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const SkinnedMeshRenderer* morphed = nullptr;  // set: draw this renderer's morphed mesh
  bool castShadows = false;
  uint32_t first = 0;  // into DrawList::instances
  uint32_t count = 0;
};

class DrawList {
 public:
  // Collects the scene's shown renderers and particles; `eye` and `forward` (the camera's
  // position and view direction) order the transparent ones.
  void Build(const Scene& scene, glm::vec3 eye, glm::vec3 forward);

  const std::vector<DrawInstance>& Instances() const { return instances_; }
  const std::vector<DrawBatch>& Opaque() const { return opaque_; }
  const std::vector<DrawBatch>& Transparent() const { return transparent_; }  // in drawing order

 private:
  struct Item {
    const Mesh* mesh;
    const Material* material;
    const SkinnedMeshRenderer* morphed;
    bool castShadows;
    float depth;
    uint32_t order;  // ties keep the order of collection, so frames repeat exactly
    DrawInstance instance;
  };
  void Add(const Item& item, bool transparent);
  void AddRenderer(MeshRenderer& renderer, glm::vec3 eye, glm::vec3 forward);
  void AddParticles(const ParticleBurst& burst, glm::vec3 eye, glm::vec3 forward);
  void Emit(std::vector<Item>& items, std::vector<DrawBatch>& batches);

  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleBurst*> bursts_;
  std::vector<Item> opaqueItems_;
  std::vector<Item> transparentItems_;
  std::vector<DrawInstance> instances_;
  std::vector<DrawBatch> opaque_;
  std::vector<DrawBatch> transparent_;
};

// What stands in when data names no mesh or material.
const Mesh& ParticleCube();
const Material& DefaultParticleMaterial();
const Material& DefaultMaterial();

}  // namespace engine
