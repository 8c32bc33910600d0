// Cloning templates: the copy gets the template's children, components and listed field
// values; references into the copied tree point at the copies, others stay.
#include <gtest/gtest.h>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Carries a reference to an object, to a transform, to its own type and a list of them, so that
// one clone exercises each form the copying must handle.
class Holder : public Component {
 public:
  Ref<GameObject> inside;
  Ref<Transform> outside;
  Ref<Holder> self;
  std::vector<Ref<GameObject>> list;
  int32_t count = 0;
  int32_t runTimeState = 7;  // not listed: a clone starts from the constructor's value
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  // Loading and cloning work from this list. A field left out, such as awakeCount, keeps the value
  // its constructor and callbacks give it.
  static void Reflect(Fields<Holder>& f) {
    f.Field("inside", &Holder::inside).Field("outside", &Holder::outside).Field("self", &Holder::self);
    f.Field("list", &Holder::list).Field("count", &Holder::count);
  }
};
BEEYARD_COMPONENT(Holder);

TEST(Instantiate, CopiesTheTreeWithFieldsAndRunsCreationStepsInside) {
  testing_support::SceneFixture fixture;
  // References are written as object paths, and the field's type picks what is bound:
  // "templates/Bee" in a Ref<Holder> becomes the Holder on Bee, and "Hive" in a Ref<Transform> its
  // transform.
  ASSERT_TRUE(fixture.Load(R"({
    "templates": [{"name": "Bee", "components": [{"type": "Holder", "inside": "templates/Bee/Wing",
        "outside": "Hive", "self": "templates/Bee", "count": 3, "list": ["templates/Bee/Wing", "Hive", null]}],
      "children": [{"name": "Wing", "position": [1, 0, 0], "active": false}]}],
    "objects": [{"name": "Hive", "position": [0, 1, 0],
      "components": [{"type": "Holder", "inside": "templates/Bee"}]}]
  })"));
  // The template is reached through Hive's reference to it.
  Holder* hiveHolder = fixture.Find("Hive")->GetComponent<Holder>();
  GameObject& beeTemplate = *hiveHolder->inside.Get();
  ASSERT_TRUE(beeTemplate.IsTemplate());

  GameObject* a = fixture.scene().Instantiate(beeTemplate, {5, 0, 0}, math::Euler({0, 90, 0}));
  // The second clone has the identity rotation, w first. Two clones are needed to show that each
  // one's references stay within its own tree.
  GameObject* b = fixture.scene().Instantiate(beeTemplate, {6, 0, 0}, {1, 0, 0, 0});
  Holder* ha = a->GetComponent<Holder>();
  Holder* hb = b->GetComponent<Holder>();
  EXPECT_EQ(ha->awakeCount, 1) << "creation step inside Instantiate";
  EXPECT_FALSE(a->IsTemplate());
  EXPECT_TRUE(a->ActiveInHierarchy());
  ASSERT_EQ(a->transform().ChildCount(), 1);
  GameObject& wingA = a->transform().Child(0)->gameObject();
  EXPECT_FALSE(wingA.ActiveSelf()) << "the copy keeps the template's active flags";
  EXPECT_EQ(ha->inside.Get(), &wingA);
  EXPECT_EQ(ha->self.Get(), ha);
  EXPECT_EQ(hb->self.Get(), hb);
  EXPECT_EQ(ha->outside.Get(), &fixture.Find("Hive")->transform());
  // The list keeps its length and order: Wing is redirected to the copy, Hive stays the scene's
  // object and the null entry stays null.
  ASSERT_EQ(ha->list.size(), 3u);
  EXPECT_EQ(ha->list[0].Get(), &wingA);
  EXPECT_EQ(ha->list[1].Get(), fixture.Find("Hive"));
  EXPECT_FALSE(ha->list[2]);
  EXPECT_EQ(ha->count, 3);
  EXPECT_EQ(ha->runTimeState, 7);
  // Wing's local (1, 0, 0) becomes (0, 0, -1) after the turn, and adding the clone's (5, 0, 0)
  // gives (5, 0, -1).
  EXPECT_TRUE(math::SamePosition(wingA.transform().Position(), glm::vec3(5, 0, -1)))
      << "child placed by the copy's world rotation (0, 90, 0) turns +x onto -z";
}

TEST(Instantiate, TypedCloneReturnsTheCopiesComponentAndParentsKeepingWorldPlacement) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(R"({
    "templates": [{"name": "Cell", "scale": 2, "components": [{"type": "Holder", "count": 4}]}],
    "objects": [{"name": "Comb", "position": [10, 0, 0], "scale": 0.5,
      "components": [{"type": "Holder", "inside": "templates/Cell"}]}]
  })"));
  GameObject* comb = fixture.Find("Comb");
  Holder& cellTemplate = *comb->GetComponent<Holder>()->inside->GetComponent<Holder>();
  // Passing a component clones its whole object and returns the matching component of the copy.
  // Placement is in world space even with a parent: under Comb at x = 10 with scale 0.5, the local
  // position has to be (-18, 4, 6).
  Holder* cell = fixture.scene().Instantiate(cellTemplate, {1, 2, 3}, {1, 0, 0, 0}, &comb->transform());
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell, &cellTemplate);
  EXPECT_EQ(cell->count, 4);
  EXPECT_EQ(cell->transform().Parent(), &comb->transform());
  EXPECT_TRUE(math::SamePosition(cell->transform().Position(), {1, 2, 3}));
  // The template's scale of 2 is kept in the world, so the local scale under Comb is 2 / 0.5 = 4.
  EXPECT_TRUE(math::SamePosition(cell->transform().LossyScale(), {2, 2, 2}));
}

}  // namespace
