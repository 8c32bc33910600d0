// Batching: renderers that share a mesh draw together however many there are, whatever
// their colours, gloss or unlit, which each instance carries; a morph splits one off; the
// shadow map draws each mesh's casters together; transparent instances come farthest first,
// merged only where neighbours share the mesh; what lies outside the camera's view
// or the shadow map's box is left out of that pass.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

std::string GridScene(int cells) {
  std::string objects;
  for (int i = 0; i < cells; ++i) {
    objects += R"({"name": "Cell_)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
               R"(, 0, 10], "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell", "material": "Wax"}]},)";
  }
  return R"({
    "materials": {"Wax": {"color": "#f6b93b"}, "Honey": {"color": "#e58e26"},
                  "Glass": {"color": "#ffffff80", "transparent": true},
                  "Tint": {"color": "#ff000080", "transparent": true}},
    "meshes": {"Cell": {"shape": "hexPrism", "radius": 0.3, "height": 0.3,
                        "blendShapes": [{"name": "scrape", "scale": [1, 0.1, 1]}]},
               "Cube": {"shape": "box"}},
    "objects": [)" +
         objects + R"(
      {"name": "Near", "position": [0, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]},
      {"name": "Far", "position": [0, 0, 20], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]},
      {"name": "Mid", "position": [0, 0, 8], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Tint"}]},
      {"name": "Hidden", "active": false,
       "components": [{"type": "MeshRenderer", "mesh": "Cell", "material": "Wax"}]}
    ]})";
}

class DrawListTest : public ::testing::Test {
 protected:
  void Load(int cells) { ASSERT_TRUE(fixture.Load(GridScene(cells))); }
  void Build() { list.Build(fixture.scene(), {}); }
  MeshRenderer& Renderer(const std::string& path) { return *fixture.Find(path)->GetComponent<MeshRenderer>(); }
  testing_support::SceneFixture fixture;
  DrawList list;
};

TEST(DrawList, OneOpaqueBatchForAnyNumberOfRenderersSharingAMesh) {
  for (int cells : {1, 10, 1000}) {
    SCOPED_TRACE(cells);
    testing_support::SceneFixture fixture;
    ASSERT_TRUE(fixture.Load(GridScene(cells)));
    DrawList list;
    list.Build(fixture.scene(), {});
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].count, static_cast<uint32_t>(cells)) << "the inactive one is left out";
    EXPECT_EQ(list.Transparent().size(), 1u) << "the glasses differ only in colour";
  }
}

TEST_F(DrawListTest, MorphSplitsBatchesButColoursAndSurfacesDoNot) {
  Load(7);
  Renderer("Cell_1").material()->SetColor({1, 0, 0, 1});  // an own copy, only its colour changed
  Renderer("Cell_2").SetSharedMaterial(fixture.scene().Assets().Find<Material>("Honey"));
  Renderer("Cell_3").material()->SetGloss(0.5f);
  Renderer("Cell_4").material()->SetUnlit(true);
  static_cast<SkinnedMeshRenderer&>(Renderer("Cell_5")).SetBlendShapeWeight(0, 40);
  Renderer("Cell_6").castShadows = false;
  Build();
  // All cells but the morphed one stay together.
  ASSERT_EQ(list.Opaque().size(), 2u);
  const DrawBatch* plain = nullptr;
  for (const DrawBatch& b : list.Opaque()) {
    if (!b.morphed) plain = &b;
    EXPECT_EQ(b.count, plain == &b ? 6u : 1u);
  }
  // Each instance keeps its own colour and surface, in the order the cells were collected.
  ASSERT_NE(plain, nullptr);
  const DrawInstance* cells = &list.Instances()[plain->first];
  EXPECT_EQ(cells[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(cells[2].color, Renderer("Cell_2").SharedMaterial()->color());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cells[i].gloss, i == 3 ? 0.5f : 0.0f) << i;
    EXPECT_EQ(cells[i].unlit, i == 4 ? 1.0f : 0.0f) << i;
  }
  // The shadow map: one batch of the six casting cells that share the mesh, the morphed
  // one apart, the transparent cubes none.
  ASSERT_EQ(list.ShadowCasters().size(), 2u);
  uint32_t casters = 0;
  for (const DrawBatch& b : list.ShadowCasters()) {
    EXPECT_EQ(b.count, b.morphed ? 1u : 5u);
    casters += b.count;
  }
  EXPECT_EQ(casters, 6u);
}

TEST_F(DrawListTest, WhatLiesOutsideAViewIsLeftOutOfItUnlessMorphed) {
  Load(6);
  static_cast<SkinnedMeshRenderer&>(Renderer("Cell_5")).SetBlendShapeWeight(0, 40);
  DrawView view;  // cells stand at x = 0 to 5, 0.3 wide either side; the cubes at x = 0
  view.camera = glm::orthoLH_NO(-0.5f, 2.5f, -5.0f, 5.0f, 0.0f, 50.0f);
  view.sun = glm::orthoLH_NO(2.5f, 10.0f, -5.0f, 5.0f, 0.0f, 50.0f);
  list.Build(fixture.scene(), view);
  auto xs = [&](const std::vector<DrawBatch>& batches) {
    std::vector<float> out;
    for (const DrawBatch& b : batches) {
      for (uint32_t i = 0; i < b.count; ++i) out.push_back(list.Instances()[b.first + i].model[3].x);
    }
    return out;
  };
  EXPECT_EQ(xs(list.Opaque()), (std::vector<float>{0, 1, 2, 5}));
  EXPECT_EQ(xs(list.ShadowCasters()), (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(xs(list.Transparent()), (std::vector<float>{0, 0, 0}));
  view.camera = glm::orthoLH_NO(20.0f, 30.0f, -5.0f, 5.0f, 0.0f, 50.0f);
  list.Build(fixture.scene(), view);
  EXPECT_EQ(xs(list.Opaque()), (std::vector<float>{5})) << "only the morphed one";
  EXPECT_TRUE(list.Transparent().empty());
}

TEST_F(DrawListTest, TransparentInstancesComeFarthestFirst) {
  Load(0);
  Build();
  // Far and Near share their mesh but Mid, a cell, lies between them.
  fixture.Find("Mid")->GetComponent<MeshRenderer>()->mesh = fixture.scene().Assets().Find<Mesh>("Cell").get();
  Build();
  ASSERT_EQ(list.Transparent().size(), 3u);
  float previous = 1e9f;
  for (const DrawBatch& b : list.Transparent()) {
    float z = list.Instances()[b.first].model[3].z;
    EXPECT_LT(z, previous);
    previous = z;
  }
  fixture.Find("Mid")->transform().SetPosition({0, 0, 30});
  Build();
  ASSERT_EQ(list.Transparent().size(), 2u) << "Far and Near are neighbours now";
  EXPECT_EQ(list.Transparent()[1].count, 2u);
}

TEST_F(DrawListTest, ParticlesAreInstancesWithTheirFadingColour) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "Burst", "position": [0, 1, 5],
    "components": [{"type": "ParticleBurst", "count": 8, "lifetime": 1, "startColor": [1, 1, 0, 1],
                    "endColor": [1, 1, 0, 0], "playOnAwake": true}]}]})"));
  fixture.Step(30, 1.0f / 60.0f);
  Build();
  uint32_t instances = 0;
  for (const DrawBatch& b : list.Transparent()) instances += b.count;
  EXPECT_EQ(instances, 8u);
  EXPECT_NEAR(list.Instances()[0].color.w, 0.5f, 0.02f) << "half-way through its life";
}

}  // namespace
