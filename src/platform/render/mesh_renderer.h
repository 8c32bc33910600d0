#pragma once
// Shows a mesh with a material at its object's placement.
//
// Materials: the renderer refers to a shared material (the scene's, usually one that many
// renderers show). material() gives the renderer its own copy on first use, made from the
// shared one, and from then on SharedMaterial() is that copy too; changing it changes
// only this renderer. SetMaterial(m) makes the renderer show m as its own material,
// SetSharedMaterial(m) makes it show m as a shared one again. A clone refers to what the
// original showed, and makes its own copy when first asked.
//
// Renderers that share a mesh and a material are drawn together in one instanced call.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/render/bounds.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Material;
class Mesh;
class Scene;
class SkinnedMeshRenderer;

class MeshRenderer : public Component {
 public:
  const Mesh* mesh = nullptr;
  bool castShadows = true;

  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own material; the first call copies the shared one.
  const std::shared_ptr<Material>& material();
  void SetMaterial(std::shared_ptr<Material> material);
  bool HasOwnMaterial() const { return ownsMaterial_; }

  // The mesh's box taken through the object's placement; a point at the object's position
  // when there is no mesh.
  Bounds WorldBounds() const;

  // Null for a plain renderer.
  const SkinnedMeshRenderer* AsSkinned() const { return skinned_; }

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled renderer on an active object of `scene`, in no particular order, into
  // `out` (cleared first; its capacity is kept, so a drawer reusing it allocates nothing).
  static void ShownIn(const Scene& scene, std::vector<MeshRenderer*>& out);

  template <class T>
  static void ReflectRenderer(Fields<T>& f) {
    f.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material_)
        .Field("castShadows", &MeshRenderer::castShadows);
  }
  static void Reflect(Fields<MeshRenderer>& f) { ReflectRenderer(f); }

  ShownSlot shownSlot;  // kept by the list of shown ones

 protected:
  const SkinnedMeshRenderer* skinned_ = nullptr;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

// The box around the shown meshes of `root` and everything under it; none when none is shown.
std::optional<Bounds> ShownMeshBounds(const Transform& root);

}  // namespace engine
