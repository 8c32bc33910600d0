// Instances merged into one mesh in the world: exactly the triangles each opaque caster
// shows where it stands, a morphed one in its blended shape, nothing of what casts no
// shadow; only what moved or changed placed again; shaded vertices as the programs shade.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/merged_mesh.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Checks a merged mesh that is updated in place, both for what it holds and for how much of it
// each update rewrote. The scene is collected into a draw list, whose batches and instances go to
// Update; the result is compared with triangles computed from the renderers themselves. LastChange
// then tells whether the mesh was laid out anew and which vertices, from first up to but not
// including end, were placed again. Each update is judged against the one before it, so the order
// of edits, list builds and updates within a test matters.
const char* kMergedMeshScene = R"({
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

// Flattens an indexed mesh into one entry of nine floats per triangle, so that two meshes can be
// compared whatever their vertex numbering. Corner 1, axis 2 lands in slot 1 * 3 + 2 = 5.
void AddTriangles(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                  std::vector<Triangle>& out) {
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
    placed.push_back(glm::vec3(renderer.transform().LocalToWorld() * glm::vec4(v.position, 1.0f)));
  }
  // Uses the mesh's own indices even for blended vertices, which therefore must keep the mesh's
  // count and order.
  AddTriangles(placed, renderer.mesh->indices, out);
}

// The triangles the named casters show where they stand now, sorted.
std::vector<Triangle> ExpectedTriangles(testing_support::SceneFixture& fixture, std::vector<const char*> names) {
  // The names are taken as given: castShadows and transparency are not looked at here, so a caller
  // must list exactly the objects it expects to cast.
  std::vector<Triangle> expected;
  for (const char* name : names) {
    const MeshRenderer& r = *fixture.Find(name)->GetComponent<MeshRenderer>();
    // AsSkinned gives null for a plain renderer, whose mesh is then used as it is; a skinned one
    // is blended with its current weights first.
    if (const SkinnedMeshRenderer* skinned = r.AsSkinned()) {
      std::vector<MeshVertex> blended;
      r.mesh->Blend(skinned->BlendShapeWeights(), blended);
      AddPlaced(r, blended, expected);
    } else {
      AddPlaced(r, r.mesh->vertices, expected);
    }
  }
  std::sort(expected.begin(), expected.end());
  return expected;
}

// Reads the whole mesh, not just the stretch last changed, so damage done to a caster that should
// have been left alone shows up too.
std::vector<Triangle> MergedTriangles(const MergedMesh& merged) {
  std::vector<Triangle> actual;
  AddTriangles(merged.Positions(), merged.Indices(), actual);
  std::sort(actual.begin(), actual.end());
  return actual;
}

TEST(MergedMesh, HoldExactlyTheCastersTrianglesInTheWorld) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(kMergedMeshScene));
  DrawList list;
  list.Build(fixture.scene(), {});
  MergedMesh merged;
  merged.Update(list.ShadowCasters(), list.Instances());
  EXPECT_EQ(MergedTriangles(merged), ExpectedTriangles(fixture, {"Box", "Other", "Cell"}));
  EXPECT_TRUE(merged.LastChange().relaid);

  // The same batches and instances again: the triangles must stay and the changed range must be
  // empty.
  merged.Update(list.ShadowCasters(), list.Instances());
  EXPECT_EQ(MergedTriangles(merged), ExpectedTriangles(fixture, {"Box", "Other", "Cell"}));
  EXPECT_FALSE(merged.LastChange().relaid);
  EXPECT_EQ(merged.LastChange().first, merged.LastChange().end) << "nothing moved, nothing placed again";
}

// A caster that moves or changes shape is placed again in its own stretch of the mesh, the
// others left as they are; a caster that stops casting lays the mesh out anew.
TEST(MergedMesh, PlaceOnlyWhatMovedOrChangedShapeAgain) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(kMergedMeshScene));
  DrawList list;
  MergedMesh merged;
  list.Build(fixture.scene(), {});
  // Sets the starting state. This first update lays everything out, and the later ones are
  // measured against it.
  merged.Update(list.ShadowCasters(), list.Instances());
  const auto whole = static_cast<uint32_t>(merged.Positions().size());
  // Box and Other share this mesh, so placing their whole batch again instead of the one moved
  // cube would give twice this count.
  const auto cubeVertices =
      static_cast<uint32_t>(fixture.Find("Other")->GetComponent<MeshRenderer>()->mesh->vertices.size());

  fixture.Find("Other")->transform().SetLocalPosition({2.0f, 1.5f, -1.0f});
  // Update learns of the move through the instances it is handed, so the list has to be built
  // again before it.
  list.Build(fixture.scene(), {});
  merged.Update(list.ShadowCasters(), list.Instances());
  EXPECT_EQ(MergedTriangles(merged), ExpectedTriangles(fixture, {"Box", "Other", "Cell"}));
  EXPECT_FALSE(merged.LastChange().relaid);
  EXPECT_EQ(merged.LastChange().end - merged.LastChange().first, cubeVertices) << "only the moved cube";

  // The cell's placement stays the same here, so the change can be noticed only by its shape. Its
  // vertex count stays too, which is why no new layout is expected.
  fixture.Find("Cell")->GetComponent<SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 80);
  list.Build(fixture.scene(), {});
  merged.Update(list.ShadowCasters(), list.Instances());
  EXPECT_EQ(MergedTriangles(merged), ExpectedTriangles(fixture, {"Box", "Other", "Cell"}));
  EXPECT_FALSE(merged.LastChange().relaid);
  EXPECT_LT(merged.LastChange().end - merged.LastChange().first, whole);

  // Without Box the merged mesh has fewer vertices and its old stretches no longer fit, so a full
  // new layout is expected.
  fixture.Find("Box")->GetComponent<MeshRenderer>()->castShadows = false;
  list.Build(fixture.scene(), {});
  merged.Update(list.ShadowCasters(), list.Instances());
  EXPECT_EQ(MergedTriangles(merged), ExpectedTriangles(fixture, {"Other", "Cell"}));
  EXPECT_TRUE(merged.LastChange().relaid);
}

// A shaded merge gives each vertex its instance's colour and surface and the normal the
// programs would give it (the placement's rotation, its scale undone); a change of colour
// alone places that instance again, and only in a shaded merge.
TEST(MergedMesh, ShadedVerticesCarryTheirInstancesNormalColourAndSurface) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(kMergedMeshScene));
  DrawList list;
  list.Build(fixture.scene(), {});
  // Both merges get the same input, so any difference between them comes from the kind alone.
  MergedMesh shaded(MergedMesh::Kind::Shaded), plain;
  shaded.Update(list.Opaque(), list.Instances());
  plain.Update(list.Opaque(), list.Instances());
  // Shadings run parallel to positions. This has to stop the test on failure, since the loop below
  // indexes shadings by vertex.
  ASSERT_EQ(shaded.Shadings().size(), shaded.Positions().size());
  EXPECT_TRUE(plain.Shadings().empty());

  // Counts on across batches and instances, which pins the layout: batch by batch, instance by
  // instance, vertices in mesh order.
  uint32_t vertex = 0;
  for (const DrawBatch& b : list.Opaque()) {
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      const DrawInstance& instance = list.Instances()[i];
      const glm::mat3 axes(instance.model);
      // Each column of the matrix is a rotated axis times its scale, so its dot product with
      // itself is that scale squared.
      const glm::vec3 scale2(glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]), glm::dot(axes[2], axes[2]));
      for (size_t v = 0; v < b.mesh->vertices.size(); ++v, ++vertex) {
        const MergedMesh::Shading& s = shaded.Shadings()[vertex];
        // Dividing by the squared scale and multiplying by the scaled axes leaves the rotation
        // over the scale. For Box, scaled by 2 along x, a normal of (1, 0, 0) becomes 1 / 4, then
        // has length 0.5 along the rotated axis: the direction is right, but the length is not
        // brought back to 1. The morphed cell is held to its mesh's unblended normals as well.
        const glm::vec3 normal = axes * (b.mesh->vertices[v].normal / scale2);
        EXPECT_LT(glm::distance(s.normal, normal), 1e-5f);
        EXPECT_EQ(s.color, instance.color);
        EXPECT_EQ(s.surface, glm::vec2(instance.gloss, instance.unlit));
      }
    }
  }
  // No vertices may be left over beyond those of the opaque instances.
  EXPECT_EQ(vertex, shaded.Positions().size());

  // Recolours Other through its own material copy, leaving its position alone. The shaded merge
  // must rewrite something, the plain one nothing.
  fixture.Find("Other")->GetComponent<MeshRenderer>()->material()->SetColor({0, 0, 1, 1});
  list.Build(fixture.scene(), {});
  shaded.Update(list.Opaque(), list.Instances());
  plain.Update(list.Opaque(), list.Instances());
  EXPECT_GT(shaded.LastChange().end, shaded.LastChange().first);
  EXPECT_EQ(plain.LastChange().end, plain.LastChange().first);
  // No material in the scene is blue, so a blue vertex can only come from the new colour.
  bool blue = false;
  for (const MergedMesh::Shading& s : shaded.Shadings()) blue |= s.color == Color(0, 0, 1, 1);
  EXPECT_TRUE(blue);
}

}  // namespace
