#pragma once
#include "platform/private_header.h"
// GPU copies of meshes: one vertex and index buffer per mesh, uploaded when first drawn;
// and for each morphing renderer its own vertex buffer, re-blended when its weights change
// and released once the renderer has not been drawn for a while.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/render/mesh.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  explicit MeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Static(const Mesh& mesh);
  const GpuMesh& Morphed(const SkinnedMeshRenderer& renderer, uint64_t frame);
  // Frees the morph buffers of renderers not drawn since `frame` - a few frames.
  void ReleaseUnused(uint64_t frame);

  // Points the instance attributes of the bound mesh at instance `first` of the buffer.
  static void PointInstances(GLuint first);

 private:
  struct Morph {
    GpuMesh gpu;
    uint64_t meshId = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };
  GpuMesh Upload(const std::vector<MeshVertex>& vertices, GLuint sharedIndices, const std::vector<uint32_t>& indices,
                 GLenum usage);
  static void Free(GpuMesh& gpu, bool ownsIndices);

  GLuint instanceBuffer_;
  std::unordered_map<uint64_t, GpuMesh> static_;
  std::unordered_map<uint64_t, Morph> morphs_;  // by the renderer's handle
  std::vector<MeshVertex> blended_;
};

}  // namespace engine::gl
