#include "platform/render/draw_list.h"

#include <algorithm>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_burst.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

// Items with the same key can share a batch.
template <class ItemT>
auto KeyOf(const ItemT& item) {
  return std::make_tuple(item.mesh->id(), item.material, item.morphed, item.castShadows);
}

}  // namespace

const Mesh& ParticleCube() {
  static const Mesh cube = shapes::Box(glm::vec3(1.0f));
  return cube;
}

const Material& DefaultParticleMaterial() {
  static const Material material = [] {
    Material m;
    m.SetTransparent(true);
    return m;
  }();
  return material;
}

const Material& DefaultMaterial() {
  static const Material material;
  return material;
}

void DrawList::Build(const Scene& scene, glm::vec3 eye, glm::vec3 forward) {
  opaqueItems_.clear();
  transparentItems_.clear();
  MeshRenderer::ShownIn(scene, renderers_);
  for (MeshRenderer* r : renderers_) AddRenderer(*r, eye, forward);
  ParticleBurst::ShownIn(scene, bursts_);
  for (const ParticleBurst* b : bursts_) AddParticles(*b, eye, forward);

  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
    auto ka = KeyOf(a), kb = KeyOf(b);
    return ka != kb ? ka < kb : a.order < b.order;
  });
  Emit(opaqueItems_, opaque_);
  std::sort(transparentItems_.begin(), transparentItems_.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  Emit(transparentItems_, transparent_);
}

void DrawList::Add(const Item& item, bool transparent) {
  std::vector<Item>& items = transparent ? transparentItems_ : opaqueItems_;
  items.push_back(item);
  items.back().order = static_cast<uint32_t>(opaqueItems_.size() + transparentItems_.size());
}

void DrawList::AddRenderer(MeshRenderer& renderer, glm::vec3 eye, glm::vec3 forward) {
  if (!renderer.mesh) return;
  const Material* material = renderer.SharedMaterial() ? renderer.SharedMaterial().get() : &DefaultMaterial();
  const SkinnedMeshRenderer* skinned = renderer.AsSkinned();
  const SkinnedMeshRenderer* morphed = skinned && skinned->HasBlendShapeWeights() ? skinned : nullptr;
  glm::mat4 model = renderer.transform().LocalToWorld();
  bool transparent = material->transparent();
  float depth = transparent ? glm::dot(renderer.WorldBounds().center() - eye, forward) : 0.0f;  // only sorted ones
  Add({renderer.mesh, material, morphed, renderer.castShadows, depth, 0, {model, material->color()}}, transparent);
}

void DrawList::AddParticles(const ParticleBurst& burst, glm::vec3 eye, glm::vec3 forward) {
  const Mesh* mesh = burst.mesh ? burst.mesh : &ParticleCube();
  const Material* material = burst.material ? burst.material.get() : &DefaultParticleMaterial();
  for (const ParticleBurst::Particle& p : burst.Particles()) {
    float size = burst.SizeAt(p);
    if (size <= 0.0f) continue;
    glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(burst.RotationAt(p)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(size));
    float depth = glm::dot(p.position - eye, forward);
    Add({mesh, material, nullptr, false, depth, 0, {model, burst.ColorAt(p) * material->color()}},
        material->transparent());
  }
}

void DrawList::Emit(std::vector<Item>& items, std::vector<DrawBatch>& batches) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (i == 0 || KeyOf(item) != KeyOf(items[i - 1])) {
      batches.push_back({item.mesh, item.material, item.morphed, item.castShadows,
                         static_cast<uint32_t>(instances_.size()), 0});
    }
    instances_.push_back(item.instance);
    ++batches.back().count;
  }
}

}  // namespace engine
