#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

BEEYARD_COMPONENT(MeshRenderer);

std::vector<MeshRenderer*>& MeshRenderer::Shown() {
  static std::vector<MeshRenderer*>* shown = new std::vector<MeshRenderer*>;  // outlives every scene
  return *shown;
}

void MeshRenderer::ShownIn(const Scene& scene, std::vector<MeshRenderer*>& out) {
  out.clear();
  for (MeshRenderer* r : Shown()) {
    if (&r->gameObject().scene() == &scene) out.push_back(r);
  }
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? Material::Copy(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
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

void MeshRenderer::OnEnable() {
  shownIndex_ = Shown().size();
  Shown().push_back(this);
}

void MeshRenderer::OnDisable() {
  std::vector<MeshRenderer*>& shown = Shown();
  MeshRenderer* last = shown.back();
  shown[shownIndex_] = last;
  last->shownIndex_ = shownIndex_;
  shown.pop_back();
}

}  // namespace engine
