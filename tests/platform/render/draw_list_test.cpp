// Batching: renderers that share a mesh and a material draw together however many there
// are; an own material, a morph or a different shadow setting splits them off; transparent
// instances come farthest first, merged only where neighbours share mesh and material.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

std::string Scene(int cells) {
  std::string objects;
  for (int i = 0; i < cells; ++i) {
    objects += R"({"name": "Cell_)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
               R"(, 0, 10], "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell", "material": "Wax"}]},)";
  }
  return R"({
    "materials": {"Wax": {"color": "#f6b93b"}, "Glass": {"color": "#ffffff80", "transparent": true},
                  "Tint": {"color": "#ff000080", "transparent": true}},
    "meshes": {"Cell": {"shape": "hexPrism", "radius": 0.3, "height": 0.3,
                        "blendShapes": [{"name": "scrape", "scale": [1, 0.1, 1]}]},
               "Cube": {"shape": "box"}},
    "objects": [)" + objects + R"(
      {"name": "Near", "position": [0, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]},
      {"name": "Far", "position": [0, 0, 20], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]},
      {"name": "Mid", "position": [0, 0, 8], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Tint"}]},
      {"name": "Hidden", "active": false,
       "components": [{"type": "MeshRenderer", "mesh": "Cell", "material": "Wax"}]}
    ]})";
}

class DrawListTest : public ::testing::Test {
 protected:
  void Load(int cells) { ASSERT_TRUE(fixture.Load(Scene(cells))); }
  void Build() { list.Build(fixture.scene(), {0, 0, 0}, {0, 0, 1}); }
  MeshRenderer& Renderer(const std::string& path) { return *fixture.Find(path)->GetComponent<MeshRenderer>(); }
  testing_support::SceneFixture fixture;
  DrawList list;
};

TEST(DrawList, OneOpaqueBatchForAnyNumberOfRenderersSharingMeshAndMaterial) {
  for (int cells : {1, 10, 1000}) {
    SCOPED_TRACE(cells);
    testing_support::SceneFixture fixture;
    ASSERT_TRUE(fixture.Load(Scene(cells)));
    DrawList list;
    list.Build(fixture.scene(), {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].count, static_cast<uint32_t>(cells)) << "the inactive one is left out";
    EXPECT_EQ(list.Transparent().size(), 3u);
  }
}

TEST_F(DrawListTest, OwnMaterialMorphAndShadowSettingSplitBatches) {
  Load(6);
  Renderer("Cell_1").material()->SetColor({1, 0, 0, 1});
  static_cast<SkinnedMeshRenderer&>(Renderer("Cell_2")).SetBlendShapeWeight(0, 40);
  Renderer("Cell_3").castShadows = false;
  Build();
  // The three untouched cells stay together; each changed one is a batch of its own.
  ASSERT_EQ(list.Opaque().size(), 4u);
  int morphed = 0;
  for (const DrawBatch& b : list.Opaque()) {
    EXPECT_EQ(b.count, b.morphed || b.material != Renderer("Cell_0").SharedMaterial().get() || !b.castShadows ? 1u : 3u);
    morphed += b.morphed != nullptr;
  }
  EXPECT_EQ(morphed, 1);
  // An own copy's colour reaches the instance.
  for (const DrawBatch& b : list.Opaque()) {
    if (b.material == Renderer("Cell_1").SharedMaterial().get()) {
      EXPECT_EQ(list.Instances()[b.first].color, Color(1, 0, 0, 1));
    }
  }
}

TEST_F(DrawListTest, TransparentInstancesComeFarthestFirst) {
  Load(0);
  Build();
  // Far and Near share their look but the differently tinted Mid lies between them.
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
