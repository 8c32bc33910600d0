#pragma once
#include "platform/private_header.h"
// What a frame draws, as plain data: every shown renderer and particle becomes an instance
// (its placement, colour and surface), gathered into batches that one instanced draw call
// each can show. Each instance carries its own colour, gloss and unlit, so batches group by
// what the draw itself needs: the mesh, for the picture and for the sun's shadow map, which
// gets batches of its own holding only the opaque instances that cast shadows. The number
// of batches stays flat however many objects share a mesh, whatever their materials;
// transparent instances are sorted farthest first and merged only where neighbours share
// the mesh. A renderer with blend-shape weights is a batch of its own (its mesh is
// morphed). What lies wholly outside the camera's view is left out of the picture, and
// what lies wholly outside the shadow map's box out of the map.
#include <cstdint>
#include <optional>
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

// One shown thing: its placement and, from its material, how its surface is shaded.
struct DrawInstance {
  glm::mat4 model{1.0f};
  Color color{1.0f};
  float gloss = 0.0f;
  float unlit = 0.0f;  // 1: shown in its own colour, without light
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const SkinnedMeshRenderer* morphed = nullptr;  // set: draw this renderer's morphed mesh
  uint32_t first = 0;                            // into DrawList::instances
  uint32_t count = 0;
};

// Where a frame is seen from. A clip matrix left unset sees everything.
struct DrawView {
  glm::vec3 eye{0.0f};                  // the camera's position and view direction, which
  glm::vec3 forward{0.0f, 0.0f, 1.0f};  // order the transparent instances
  std::optional<glm::mat4> camera;      // world to the camera's clip space
  std::optional<glm::mat4> sun;         // world to the shadow map's clip space
};

class DrawList {
 public:
  // Collects the scene's shown renderers and particles as seen from `view`.
  void Build(const Scene& scene, const DrawView& view);

  const std::vector<DrawInstance>& Instances() const { return instances_; }
  const std::vector<DrawBatch>& Opaque() const { return opaque_; }
  const std::vector<DrawBatch>& Transparent() const { return transparent_; }  // in drawing order
  const std::vector<DrawBatch>& ShadowCasters() const { return shadowCasters_; }

 private:
  struct Item {
    const Mesh* mesh;
    const SkinnedMeshRenderer* morphed;
    bool inPicture;
    bool castShadows;  // and lies in the shadow map's box
    float depth;
    uint32_t order;  // ties keep the order of collection, so frames repeat exactly
    DrawInstance instance;
  };
  void Add(const Item& item, bool transparent);
  void AddRenderer(MeshRenderer& renderer, const DrawView& view);
  void AddParticles(const ParticleBurst& burst, const DrawView& view);
  void Emit(const std::vector<Item>& items, std::vector<DrawBatch>& batches);
  void EmitShadowCasters();

  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleBurst*> bursts_;
  std::vector<Item> opaqueItems_;
  std::vector<Item> transparentItems_;
  std::vector<DrawInstance> instances_;
  std::vector<DrawBatch> opaque_;
  std::vector<DrawBatch> transparent_;
  std::vector<DrawBatch> shadowCasters_;
};

// What stands in when data names no mesh or material.
const Mesh& ParticleCube();
const Material& DefaultParticleMaterial();
const Material& DefaultMaterial();

}  // namespace engine
