/*
 * Manages which material a renderer shows, finds its box in the world, and keeps it in the shown
 * list between OnEnable and OnDisable. ownsMaterial_ decides whether material() returns the held
 * material or replaces it with a copy first.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(MeshRenderer);

void MeshRenderer::ShownIn(const Scene& scene, std::vector<MeshRenderer*>& out) {
  ShownOf<MeshRenderer>().In(scene, out);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!ownsMaterial_) {
    // Without a shared material there is nothing to copy, so a default one is made.
    material_ = material_ ? Material::Copy(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Null does not count as owned, so a later material() call makes a default rather than returning
  // null.
  ownsMaterial_ = material_ != nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  glm::mat4 toWorld = transform().LocalToWorld();
  if (!mesh) {
    glm::vec3 p(toWorld[3]);
    return {p, p};
  }
  return mesh->bounds().Transformed(toWorld);
}

std::optional<Bounds> ShownMeshBounds(const Transform& root) {
  std::optional<Bounds> box;
  const MeshRenderer* mesh = root.gameObject().GetComponent<MeshRenderer>();
  if (mesh && mesh->IsActiveAndEnabled()) box = mesh->WorldBounds();
  // Children are visited even when this object shows nothing, as each is judged by its own
  // renderer.
  for (const Transform* child : root.Children()) {
    std::optional<Bounds> under = ShownMeshBounds(*child);
    if (!under) continue;
    box = box ? Bounds{glm::min(box->min, under->min), glm::max(box->max, under->max)} : *under;
  }
  return box;
}

void MeshRenderer::OnEnable() { ShownOf<MeshRenderer>().Add(this); }

void MeshRenderer::OnDisable() { ShownOf<MeshRenderer>().Remove(this); }

}  // namespace engine
