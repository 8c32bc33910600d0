// The shadow map's casters merged into one mesh in the world: exactly the triangles each
// opaque caster shows where it stands, a morphed one in its blended shape, and nothing of
// what casts no shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/merged_casters.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Checks a merged shadow mesh against triangles worked out separately from the scene's renderers.
// The scene text is loaded and collected into a draw list, whose caster batches and instances feed
// the merge, while the expected side starts from each renderer's mesh and world matrix. Both sides
// become lists of nine floats per triangle, sorted and compared exactly, so the order of triangles
// is free but their corners and coordinates are not.
const char* kMergedCastersScene = R"({
  "materials": {"Wax": {"color": "#f6b93b"}, "Shiny": {"color": "#ffffff", "gloss": 0.8},
                "Glass": {"color": "#ffffff80", "transparent": true}},
  "meshes": {"Cell": {"shape": "hexPrism", "radius": 0.3, "height": 0.3,
                      "blendShapes": [{"name": "scrape", "scale": [1, 0.1, 1]}]},
             "Cube": {"shape": "box"}},
  "objects": [
    {"name": "Box", "rotation": [10, 30, 0], "scale": [2, 1, 0.5],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Wax"}]},
    {"name": "Other", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Shiny"}]},
    {"name": "Cell", "position": [4, 0, 0], "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell", "material": "Wax", "blendShapeWeights": [30]}]},
    {"name": "Pane", "position": [6, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]},
    {"name": "Flat", "position": [8, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cell", "material": "Wax", "castShadows": false}]}
  ]})";

using Triangle = std::array<float, 9>;

void AddTriangles(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                  std::vector<Triangle>& out) {
  // Testing t + 2 rather than subtracting from the unsigned size keeps an empty list from wrapping
  // round, and an incomplete triangle at the end is dropped.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    Triangle tri;
    for (int corner = 0; corner < 3; ++corner) {
      for (int axis = 0; axis < 3; ++axis) tri[corner * 3 + axis] = positions[indices[t + corner]][axis];
    }
    out.push_back(tri);
  }
}

// Where a renderer's triangles stand, worked out from the renderer itself.
void AddPlaced(const MeshRenderer& renderer, const std::vector<MeshVertex>& vertices, std::vector<Triangle>& out) {
  std::vector<glm::vec3> placed;
  for (const MeshVertex& v : vertices) {
    // The w of 1 makes the matrix's translation count. Vertices stay in mesh order, so the mesh's
    // own indices still fit the placed copy.
    placed.push_back(glm::vec3(renderer.transform().LocalToWorld() * glm::vec4(v.position, 1.0f)));
  }
  AddTriangles(placed, renderer.mesh->indices, out);
}

TEST(MergedCasters, HoldExactlyTheCastersTrianglesInTheWorld) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(kMergedCastersScene));
  DrawList list;
  list.Build(fixture.scene(), {});
  MergedCasters merged;
  // Batches point into the instance array by first and count, so both must come from the same list
  // build.
  merged.Build(list.ShadowCasters(), list.Instances());

  std::vector<Triangle> expected;
  for (const char* name : {"Box", "Other"}) {
    const MeshRenderer& r = *fixture.Find(name)->GetComponent<MeshRenderer>();
    AddPlaced(r, r.mesh->vertices, expected);
  }
  const auto& cell = *fixture.Find("Cell")->GetComponent<SkinnedMeshRenderer>();
  std::vector<MeshVertex> blended;
  // The cell is expected in its shape at weight 30, so its vertices are blended before they are
  // placed.
  cell.mesh->Blend(cell.BlendShapeWeights(), blended);
  AddPlaced(cell, blended, expected);

  std::vector<Triangle> actual;
  AddTriangles(merged.Positions(), merged.Indices(), actual);
  // Batches group casters by mesh, not in the order named here, hence the sort. Corners inside a
  // triangle are not reordered, so a flipped winding would still fail.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);

  merged.Build(list.ShadowCasters(), list.Instances());
  std::vector<Triangle> again;
  AddTriangles(merged.Positions(), merged.Indices(), again);
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, expected) << "a second build starts afresh";
}

}  // namespace
