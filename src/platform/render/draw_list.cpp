/*
 * Turns a scene into sorted instances and batches each time Build runs. Renderers and particles
 * first become items, dropped at once when neither the picture nor the shadow map needs them.
 * Sorting brings opaque items of one mesh together, and the emit passes then append to one shared
 * instance array, which the batches index by first and count. Items and batches hold plain
 * pointers to meshes and renderers, so these must stay alive until the list has been drawn.
 */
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
  return std::make_tuple(item.mesh->id(), item.morphed);
}

DrawInstance InstanceOf(const glm::mat4& model, Color color, const Material& material) {
  return {model, color, material.gloss(), material.unlit() ? 1.0f : 0.0f};
}

// Whether a box in model space may show in a clip space (`clip` takes the model there):
// false when all eight corners lie beyond one of its six planes.
bool MayShow(const std::optional<glm::mat4>& toClip, const glm::mat4& model, const Bounds& box) {
  if (!toClip) return true;
  glm::mat4 clip = *toClip * model;
  int beyond[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                corner & 4 ? box.max.z : box.min.z);
    glm::vec4 c = clip * glm::vec4(p, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
      // Comparing with w before any division keeps the test usable for corners behind the camera,
      // where w is negative. With w 5, an x of -6 lies beyond the left plane and an x of 4 beyond
      // neither.
      beyond[2 * axis] += c[axis] < -c.w;
      beyond[2 * axis + 1] += c[axis] > c.w;
    }
  }
  for (int count : beyond) {
    // One plane must shut out the whole box. A box whose corners are outside by different planes
    // is kept, which may draw something unseen but never drops something visible.
    if (count == 8) return false;
  }
  return true;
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

void DrawList::Build(const Scene& scene, const DrawView& view) {
  opaqueItems_.clear();
  transparentItems_.clear();
  MeshRenderer::ShownIn(scene, renderers_);
  for (MeshRenderer* r : renderers_) AddRenderer(*r, view);
  ParticleBurst::ShownIn(scene, bursts_);
  for (const ParticleBurst* b : bursts_) AddParticles(*b, view);

  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  shadowCasters_.clear();
  std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
    auto ka = KeyOf(a), kb = KeyOf(b);
    return ka != kb ? ka < kb : a.order < b.order;
  });
  Emit(opaqueItems_, opaque_);
  std::sort(transparentItems_.begin(), transparentItems_.end(),
            [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
  // Only neighbours merge here: meshes A, B, A from far to near stay three batches, since joining
  // the two A's would break the depth order.
  Emit(transparentItems_, transparent_);
  // Runs last because it relies on the sorted opaque items. Its instances follow the picture's in
  // the same array, so a caster that is also in view is stored twice.
  EmitShadowCasters();
}

void DrawList::Add(const Item& item, bool transparent) {
  if (!item.inPicture && !item.castShadows) return;
  std::vector<Item>& items = transparent ? transparentItems_ : opaqueItems_;
  items.push_back(item);
  // Counted over both lists after the push, so it starts at 1 and no two items of a frame share
  // it. That settles ties, which std::sort alone may leave in any order.
  items.back().order = static_cast<uint32_t>(opaqueItems_.size() + transparentItems_.size());
}

void DrawList::AddRenderer(MeshRenderer& renderer, const DrawView& view) {
  if (!renderer.mesh) return;
  const Material* material = renderer.SharedMaterial() ? renderer.SharedMaterial().get() : &DefaultMaterial();
  const SkinnedMeshRenderer* skinned = renderer.AsSkinned();
  const SkinnedMeshRenderer* morphed = skinned && skinned->HasBlendShapeWeights() ? skinned : nullptr;
  glm::mat4 model = renderer.transform().LocalToWorld();
  bool transparent = material->transparent();
  // A morphed mesh may reach beyond its rest shape's box: it is never left out.
  bool inPicture = morphed || MayShow(view.camera, model, renderer.mesh->bounds());
  bool castShadows =
      renderer.castShadows && !transparent && (morphed || MayShow(view.sun, model, renderer.mesh->bounds()));
  // Depth is measured along the view direction, not straight to the eye: from the origin looking
  // along +z, a centre at (3, 0, 4) has depth 4, not 5.
  float depth =
      transparent ? glm::dot(renderer.WorldBounds().center() - view.eye, view.forward) : 0.0f;  // only sorted ones
  Add({renderer.mesh, morphed, inPicture, castShadows, depth, 0, InstanceOf(model, material->color(), *material)},
      transparent);
}

void DrawList::AddParticles(const ParticleBurst& burst, const DrawView& view) {
  const Mesh* mesh = burst.mesh ? burst.mesh : &ParticleCube();
  const Material* material = burst.material ? burst.material.get() : &DefaultParticleMaterial();
  for (const ParticleBurst::Particle& p : burst.Particles()) {
    float size = burst.SizeAt(p);
    if (size <= 0.0f) continue;
    // Read from right to left: the mesh is scaled, turned about its own origin, then moved to the
    // particle's position.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(burst.RotationAt(p)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(size));
    float depth = glm::dot(p.position - view.eye, view.forward);
    // Particles skip the view test and cast no shadows.
    Add({mesh, nullptr, true, false, depth, 0, InstanceOf(model, burst.ColorAt(p) * material->color(), *material)},
        material->transparent());
  }
}

void DrawList::Emit(const std::vector<Item>& items, std::vector<DrawBatch>& batches) {
  const Item* previous = nullptr;
  for (const Item& item : items) {
    if (!item.inPicture) continue;
    // For opaque meshes A, A, B in an empty array this opens a batch with first 0 that grows to
    // count 2, then one with first 2 and count 1. Skipped items leave `previous` alone, so they do
    // not split a batch.
    if (!previous || KeyOf(item) != KeyOf(*previous)) {
      batches.push_back({item.mesh, item.morphed, static_cast<uint32_t>(instances_.size()), 0});
    }
    instances_.push_back(item.instance);
    ++batches.back().count;
    previous = &item;
  }
}

// The opaque items are sorted by mesh first, so each mesh's casters come out together.
void DrawList::EmitShadowCasters() {
  const Item* previous = nullptr;
  for (const Item& item : opaqueItems_) {
    if (!item.castShadows) continue;
    if (!previous || KeyOf(item) != KeyOf(*previous)) {
      shadowCasters_.push_back({item.mesh, item.morphed, static_cast<uint32_t>(instances_.size()), 0});
    }
    instances_.push_back(item.instance);
    ++shadowCasters_.back().count;
    previous = &item;
  }
}

}  // namespace engine
