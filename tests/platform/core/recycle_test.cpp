// Destroyed objects and components leave their storage to the next ones: what is built in
// it must be as new, and references to what lived there before must stay dead.
#include <gtest/gtest.h>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Serves in two roles: on Comb and Shelf it holds the reference that leads to a template, and on
// Cell it is the component whose fresh state is checked.
class Keeper : public Component {
 public:
  Ref<GameObject> cellTemplate;
  int32_t count = 0;
  int runTimeState = 7;  // not listed: every new one starts from here
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  // Cloning writes only these fields, so the unlisted ones are right in reused storage only if the
  // component is constructed again.
  static void Reflect(Fields<Keeper>& f) {
    f.Field("cellTemplate", &Keeper::cellTemplate).Field("count", &Keeper::count);
  }
};
BEEYARD_COMPONENT(Keeper);

// Has no state. It is added to a clone by hand in one place and belongs to Jar's template in
// another, so it must vanish in the first case and appear in the second.
class Extra : public Component {};
BEEYARD_COMPONENT(Extra);

class RecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.Load(R"({
      "templates": [{"name": "Cell", "tag": "Respawn", "layer": "Cells", "components": [{"type": "Keeper", "count": 4}],
        "children": [{"name": "Lid"}]},
        {"name": "Jar", "components": [{"type": "Extra"}]}],
      "objects": [{"name": "Comb", "components": [{"type": "Keeper", "cellTemplate": "templates/Cell"}]},
        {"name": "Shelf", "components": [{"type": "Keeper", "cellTemplate": "templates/Jar"}]}]
    })"));
    // Templates are reached through the references of scene objects. The raw pointers are kept for
    // the whole test, while only clones are destroyed.
    cellTemplate = fixture.Find("Comb")->GetComponent<Keeper>()->cellTemplate.Get();
    jarTemplate = fixture.Find("Shelf")->GetComponent<Keeper>()->cellTemplate.Get();
    ASSERT_NE(cellTemplate, nullptr);
    ASSERT_NE(jarTemplate, nullptr);
  }
  GameObject* Clone() { return fixture.scene().Instantiate(*cellTemplate, {1, 2, 3}, {1, 0, 0, 0}); }
  // Destroy waits for the end of the frame, so the step is what frees the storage. Without it the
  // next clone could not land at the old address.
  void DestroyNow(GameObject* object) {
    fixture.scene().Destroy(object);
    fixture.Step();
  }

  testing_support::SceneFixture fixture;
  GameObject* cellTemplate = nullptr;
  GameObject* jarTemplate = nullptr;
};

TEST_F(RecycleTest, ReferencesToADestroyedCloneStayNullWhenItsStorageIsReused) {
  GameObject* first = Clone();
  Keeper* firstKeeper = first->GetComponent<Keeper>();
  // These references are taken while the clone lives and read only after its storage is in use
  // again, when a check of the address alone would wrongly find them alive.
  const Ref<GameObject> object(first);
  const Ref<Keeper> keeper(firstKeeper);
  const Ref<Transform> lid(first->transform().Child(0));
  DestroyNow(first);

  GameObject* second = Clone();
  // The point of the test: the new clone lives where the old one did.
  ASSERT_EQ(second, first);
  ASSERT_EQ(second->GetComponent<Keeper>(), firstKeeper);
  EXPECT_FALSE(object) << "the object";
  EXPECT_FALSE(keeper) << "its component";
  EXPECT_FALSE(lid) << "its child's transform";
  EXPECT_EQ(Ref<GameObject>(second).Get(), second);
  // Address and type are the same as before; the differing handle is what tells the new object
  // from the old.
  EXPECT_NE(second->handle(), object.handle());
}

TEST_F(RecycleTest, AnObjectBuiltInFreedStorageStartsAsNew) {
  GameObject* first = Clone();
  first->SetName("A much longer name than the template's own name");
  first->SetTag("Player");
  // One above the template's layer, so the value is certain to differ from what a new clone should
  // have.
  first->SetLayer(cellTemplate->Layer() + 1);
  first->SetActive(false);
  first->AddComponent<Extra>();
  // A clone does not copy this field, so 99 would survive if the old component were reused without
  // being constructed.
  first->GetComponent<Keeper>()->runTimeState = 99;
  // An extra child that the template lacks. It is destroyed along with its parent, and its storage
  // is claimed further down.
  GameObject* straw = fixture.scene().CreateObject("Straw", &first->transform());
  DestroyNow(first);

  GameObject* second = Clone();
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->Name(), "Cell");
  EXPECT_EQ(second->Tag(), "Respawn");
  EXPECT_EQ(second->Layer(), cellTemplate->Layer());
  EXPECT_TRUE(second->ActiveInHierarchy());
  EXPECT_EQ(second->Components().size(), 1u);
  EXPECT_EQ(second->GetComponent<Extra>(), nullptr);
  ASSERT_EQ(second->transform().ChildCount(), 1);
  EXPECT_EQ(second->transform().Child(0)->gameObject().Name(), "Lid");
  Keeper* keeper = second->GetComponent<Keeper>();
  EXPECT_EQ(keeper->count, 4);
  EXPECT_EQ(keeper->runTimeState, 7);
  // The count began again at 0 and one Awake ran; a leftover count would give 2.
  EXPECT_EQ(keeper->awakeCount, 1);

  // A plain new object takes freed storage too, and carries nothing of its past.
  DestroyNow(second);
  GameObject* plain = fixture.scene().CreateObject("Plain");
  // The plain object takes the storage Straw left, not that of the clone just destroyed, which
  // goes to the jar below.
  ASSERT_EQ(plain, straw);
  EXPECT_EQ(plain->Name(), "Plain");
  EXPECT_EQ(plain->Tag(), "Untagged");
  EXPECT_EQ(plain->Layer(), 0);
  EXPECT_TRUE(plain->Components().empty());
  EXPECT_EQ(plain->transform().ChildCount(), 0);
  EXPECT_EQ(plain->transform().Parent(), nullptr);
  EXPECT_EQ(plain->transform().LocalPosition(), glm::vec3(0));

  // So does a clone of another original whose components and children the freed lists hold.
  GameObject* jar = fixture.scene().Instantiate(*jarTemplate, nullptr);
  ASSERT_EQ(jar, second);
  EXPECT_EQ(jar->Name(), "Jar");
  // Jar's template names no tag or layer, so the defaults must replace Cell's "Respawn" and its
  // layer.
  EXPECT_EQ(jar->Tag(), "Untagged");
  EXPECT_EQ(jar->Layer(), 0);
  ASSERT_EQ(jar->Components().size(), 1u);
  EXPECT_NE(jar->GetComponent<Extra>(), nullptr);
  // The last owner of this storage had a Lid; none may remain.
  EXPECT_EQ(jar->transform().ChildCount(), 0);
}

}  // namespace
