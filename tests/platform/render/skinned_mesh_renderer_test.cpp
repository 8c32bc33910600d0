// Blend-shape weights on a renderer: kept as set, read back, ignored for shapes the mesh
// does not have.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

TEST(SkinnedMeshRenderer, WeightsOfTheMeshsShapesAreKeptAndOthersIgnored) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(R"({
    "meshes": {"Cell": {"shape": "hexPrism", "blendShapes": [{"name": "scrape", "scale": [1, 0.1, 1]}]}},
    "objects": [{"name": "Honey", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell"}]}]})"));
  SkinnedMeshRenderer& r = *fixture.Find("Honey")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(r.GetBlendShapeWeight(0), 0.0f);
  EXPECT_FALSE(r.HasBlendShapeWeights());
  // Kept to compare after the change. The test asks only that the number differs, not by how much.
  uint64_t version = r.WeightsVersion();

  r.SetBlendShapeWeight(0, 60.0f);
  EXPECT_EQ(r.GetBlendShapeWeight(0), 60.0f);
  EXPECT_TRUE(r.HasBlendShapeWeights());
  EXPECT_NE(r.WeightsVersion(), version);

  r.SetBlendShapeWeight(0, 140.0f);
  EXPECT_EQ(r.GetBlendShapeWeight(0), 140.0f) << "kept as set; the drawn shape stops at 100";
  // The mesh has a single shape, index 0, so 1 and -1 lie just past either end. Setting them does
  // nothing, and reading them gives 0 instead of failing.
  r.SetBlendShapeWeight(1, 50.0f);
  r.SetBlendShapeWeight(-1, 50.0f);
  EXPECT_EQ(r.GetBlendShapeWeight(1), 0.0f);
  EXPECT_EQ(r.GetBlendShapeWeight(-1), 0.0f);

  // The scene file gives no weights, so the 140 can reach the clone only from the live renderer,
  // not from a fresh load.
  GameObject* clone = fixture.scene().Instantiate(r.gameObject(), {1, 0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(clone->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 140.0f) << "clones copy the weights";
}

}  // namespace
