// Renderers' materials (their own copy versus the shared one) and world bounds.
#include <gtest/gtest.h>

#include "platform/core/asset_store.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Points at a template, as the honeycomb points at its cell template.
class TemplateHolder : public Component {
 public:
  // Filled from the scene text: Comb's "target" there is the path "templates/Cell", which Reflect
  // ties to this reference.
  Ref<GameObject> target;
  static void Reflect(Fields<TemplateHolder>& f) { f.Field("target", &TemplateHolder::target); }
};
BEEYARD_COMPONENT(TemplateHolder);

// A and B name the same Grass, so a change that leaks from one renderer to the other shows up.
// Cell is stretched only along x, which gives its bounds a width that differs from the bare
// cube's.
constexpr const char* kTwoCubes = R"({
  "materials": {"Grass": {"color": [0, 1, 0]}, "Wet": {"color": [0, 0, 1]}},
  "meshes": {"Cube": {"shape": "box", "size": [1, 1, 1]}},
  "templates": [{"name": "Cell", "scale": [1.2, 1, 1],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Grass"}]}],
  "objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Grass"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Grass"}]},
    {"name": "Comb", "components": [{"type": "TemplateHolder", "target": "templates/Cell"}]}
  ]
})";

class MeshRendererTest : public ::testing::Test {
 protected:
  // A failed load is fatal here, so gtest skips the test body and the unchecked lookups below
  // never run on an empty scene.
  void SetUp() override { ASSERT_TRUE(fixture.Load(kTwoCubes)); }
  // The path must name an object that has a MeshRenderer, since both results are dereferenced
  // unchecked.
  MeshRenderer& Renderer(const char* path) { return *fixture.Find(path)->GetComponent<MeshRenderer>(); }
  std::shared_ptr<Material> Named(const char* name) { return fixture.scene().Assets().Find<Material>(name); }
  testing_support::SceneFixture fixture;
};

TEST_F(MeshRendererTest, OwnMaterialIsACopyMadeOnFirstUseAndChangesOnlyThatRenderer) {
  MeshRenderer& a = Renderer("A");
  MeshRenderer& b = Renderer("B");
  std::shared_ptr<Material> grass = Named("Grass");
  ASSERT_EQ(a.SharedMaterial(), grass);
  EXPECT_FALSE(a.HasOwnMaterial());

  std::shared_ptr<Material> own = a.material();
  EXPECT_NE(own, grass);
  EXPECT_EQ(a.material(), own) << "the copy is made once";
  EXPECT_EQ(a.SharedMaterial(), own) << "the renderer now shows its copy";
  // The colour goes to the copy alone: Grass stays green, and B goes on showing Grass itself.
  own->SetColor({1, 0, 0, 1});
  EXPECT_EQ(grass->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(b.SharedMaterial(), grass);

  // Assigning a shared material drops the renderer's own copy, so the next material() call copies
  // Wet and starts out blue, not red.
  a.SetSharedMaterial(Named("Wet"));
  EXPECT_FALSE(a.HasOwnMaterial());
  EXPECT_NE(a.material(), Named("Wet")) << "asking for its own material copies the shared one again";
  EXPECT_EQ(a.material()->color(), Color(0, 0, 1, 1));
}

TEST_F(MeshRendererTest, SetMaterialShowsThatMaterialAsTheRenderersOwn) {
  MeshRenderer& a = Renderer("A");
  // material() first gives A a copy of its own; working is a second, separate copy that then takes
  // that one's place.
  auto working = Material::Copy(*a.material());
  a.SetMaterial(working);
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_EQ(a.material(), working) << "no further copy";
  EXPECT_EQ(a.SharedMaterial(), working);
  // Dropping the last holder destroys a material.
  std::weak_ptr<Material> watch = working;
  // The test's own reference has to go first. The renderer is then the last holder, and the weak
  // pointer expires once Grass replaces the material.
  working.reset();
  a.SetSharedMaterial(Named("Grass"));
  EXPECT_TRUE(watch.expired());
}

TEST_F(MeshRendererTest, CloneShowsWhatTheOriginalShowedAndCopiesWhenAskedForItsOwn) {
  MeshRenderer& a = Renderer("A");
  std::shared_ptr<Material> own = a.material();
  GameObject* clone = fixture.scene().Instantiate(a.gameObject(), {3, 0, 0}, {1, 0, 0, 0});
  MeshRenderer& c = *clone->GetComponent<MeshRenderer>();
  // The clone holds A's own copy as a shared material. These two checks must come before
  // c.material(), because that call makes the clone's copy.
  EXPECT_EQ(c.SharedMaterial(), own);
  EXPECT_FALSE(c.HasOwnMaterial());
  EXPECT_NE(c.material(), own);
}

TEST_F(MeshRendererTest, LerpColorTowardMovesByTheClampedFraction) {
  Material m(Color(0, 0, 0, 1));
  m.LerpColorToward({1, 1, 1, 1}, 0.25f);
  EXPECT_EQ(m.color(), Color(0.25f, 0.25f, 0.25f, 1));
  // The fraction 3 is clamped to 1, so the colour lands on the target, alpha included. Unclamped,
  // red would go from 0.25 to 0.25 + 3 * 0.75 = 2.5.
  m.LerpColorToward({1, 1, 1, 0}, 3.0f);
  EXPECT_EQ(m.color(), Color(1, 1, 1, 0));
}

TEST_F(MeshRendererTest, WorldBoundsFollowScaleRotationAndParents) {
  // Placement given to a unit cube, with angles in degrees, and the axis-aligned world box
  // expected from it.
  struct Case {
    glm::vec3 position, euler, scale;
    glm::vec3 centre, size;
  };
  const float diagonal = std::sqrt(2.0f);
  // A quarter turn about y swaps the x and z sizes, so 2, 1, 1 becomes 1, 1, 2; one about x swaps
  // y and z. At 45 degrees the unit square seen from above spans its diagonal, about 1.414, on
  // both x and z.
  for (const Case& c : {Case{{1, 2, 3}, {0, 0, 0}, {2, 1, 1}, {1, 2, 3}, {2, 1, 1}},
                        Case{{0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {0, 0, 0}, {1, 1, 2}},
                        Case{{0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {diagonal, 1, diagonal}},
                        Case{{0, 5, 0}, {90, 0, 0}, {1, 3, 1}, {0, 5, 0}, {1, 1, 3}}}) {
    // Each case sets position, rotation and scale afresh on the same object, so nothing carries
    // over between cases. The last one leaves A at height 5, which the child check below relies
    // on.
    Transform& t = fixture.Find("A")->transform();
    t.SetLocalPosition(c.position);
    t.SetLocalRotation(math::Euler(c.euler));
    t.SetLocalScale(c.scale);
    Bounds b = Renderer("A").WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.center()[axis], c.centre[axis], 1e-4f) << "euler " << c.euler.y << " axis " << axis;
      EXPECT_NEAR(b.size()[axis], c.size[axis], 1e-4f) << "euler " << c.euler.y << " axis " << axis;
    }
  }
  // A child inherits its parent's placement.
  MeshRenderer& child = Renderer("B");
  child.transform().SetParent(&fixture.Find("A")->transform(), false);
  // A is still turned about x, which leaves an offset along x unturned, so the child's centre
  // stays at its parent's height of 5.
  child.transform().SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(child.WorldBounds().center().y, 5.0f, 1e-4f);
}

TEST_F(MeshRendererTest, BoundsOfATemplateAreKnownWithoutItBeingShown) {
  // The honeycomb measures its cell template this way before cloning it.
  GameObject* cell = fixture.Find("Comb")->GetComponent<TemplateHolder>()->target.Get();
  // Fatal, because the next line dereferences cell.
  ASSERT_TRUE(cell && cell->IsTemplate());
  // The cube is 1 wide and the template's x scale is 1.2, giving 1 * 1.2 = 1.2.
  EXPECT_NEAR(cell->GetComponent<MeshRenderer>()->WorldBounds().size().x, 1.2f, 1e-5f);
}

}  // namespace
