/*
 * Uploads meshes on first use and hands out vertex arrays ready for instanced drawing. Static
 * keeps one entry per mesh id until the cache is destroyed; Morphed gives each renderer its own
 * vertices but borrows the static entry's index buffer. Both go through Upload, which also ties
 * the vertex array to the shared instance buffer. Morphed stamps the frame number that
 * ReleaseUnused later compares.
 */
#include "platform/gl/gl_meshes.h"

#include <cstddef>

#include "platform/gl/gl_shaders.h"
#include "platform/render/draw_list.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::gl {
namespace {

constexpr uint64_t kKeepFrames = 30;

// Index 2 with generation 5 gives 0x200000005. A reused slot with a new generation gets a new key,
// so it does not inherit the old renderer's morph.
uint64_t KeyOf(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [id, gpu] : static_) Free(gpu, true);
  for (auto& [key, morph] : morphs_) Free(morph.gpu, false);
}

// Pass false for morphs: their index buffer belongs to the static entry, which other renderers may
// still draw with.
void MeshCache::Free(GpuMesh& gpu, bool ownsIndices) {
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vertices);
  if (ownsIndices) glDeleteBuffers(1, &gpu.indices);
  gpu = {};
}

GpuMesh MeshCache::Upload(const std::vector<MeshVertex>& vertices, GLuint sharedIndices,
                          const std::vector<uint32_t>& indices, GLenum usage) {
  GpuMesh gpu;
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), usage);
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(shaders::kNormal);
  glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // The element buffer binding is stored in the vertex array, so it must be made while gpu.vao is
  // bound.
  if (sharedIndices) {
    gpu.indices = sharedIndices;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sharedIndices);
  } else {
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (unsigned location : {shaders::kModel, shaders::kModel + 1, shaders::kModel + 2, shaders::kModel + 3,
                            shaders::kColor, shaders::kSurface}) {
    glEnableVertexAttribArray(location);
    // Advances these attributes once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);
  return gpu;
}

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so the
// mesh's array and the instance buffer must both be bound. Moving the offsets starts a draw at
// instance `first` without a base-instance call, which GL 3.3 core and GLES 3.0 lack.
void MeshCache::PointInstances(GLuint first) {
  const size_t base = static_cast<size_t>(first) * sizeof(DrawInstance);
  for (unsigned column = 0; column < 4; ++column) {
    glVertexAttribPointer(
        shaders::kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
        reinterpret_cast<const void*>(base + offsetof(DrawInstance, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<const void*>(base + offsetof(DrawInstance, color)));
  // Reads two floats starting at gloss, so the next float must follow it directly in DrawInstance.
  glVertexAttribPointer(shaders::kSurface, 2, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<const void*>(base + offsetof(DrawInstance, gloss)));
}

const GpuMesh& MeshCache::Static(const Mesh& mesh) {
  auto it = static_.find(mesh.id());
  if (it != static_.end()) return it->second;
  // Later edits to a mesh that keeps its id are not uploaded.
  return static_.emplace(mesh.id(), Upload(mesh.vertices, 0, mesh.indices, GL_STATIC_DRAW)).first->second;
}

const GpuMesh& MeshCache::Morphed(const SkinnedMeshRenderer& renderer, uint64_t frame) {
  const Mesh& mesh = *renderer.mesh;
  Morph& morph = morphs_[KeyOf(renderer.handle())];
  if (morph.gpu.vao && morph.meshId != mesh.id()) Free(morph.gpu, false);
  if (!morph.gpu.vao) {
    morph.gpu = Upload(mesh.vertices, Static(mesh).indices, mesh.indices, GL_DYNAMIC_DRAW);
    morph.meshId = mesh.id();
    // Differs from the current version on purpose, so the unblended vertices just uploaded are
    // replaced at once.
    morph.version = renderer.WeightsVersion() + 1;  // blend below
  }
  if (morph.version != renderer.WeightsVersion()) {
    mesh.Blend(renderer.BlendShapeWeights(), blended_);
    glBindBuffer(GL_ARRAY_BUFFER, morph.gpu.vertices);
    // Writes into the storage Upload allocated, so Blend must not produce more vertices than the
    // mesh has.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(blended_.size() * sizeof(MeshVertex)), blended_.data());
    morph.version = renderer.WeightsVersion();
  }
  morph.lastFrame = frame;
  return morph.gpu;
}

void MeshCache::ReleaseUnused(uint64_t frame) {
  for (auto it = morphs_.begin(); it != morphs_.end();) {
    // A morph last drawn in frame 100 survives frame 130 and is freed in frame 131. Adding avoids
    // the wrap an unsigned subtraction could give in early frames.
    if (it->second.lastFrame + kKeepFrames < frame) {
      Free(it->second.gpu, false);
      it = morphs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
