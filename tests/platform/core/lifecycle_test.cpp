// The order in which the engine calls components: creation steps, starts, updates and
// after-update steps, as the game's start-up order depends on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Shared by every probe, so the order across objects is visible as well as the order within one.
// It outlives a single test.
std::vector<std::string> gEvents;

// Writes one line for each callback it receives; the tests compare the whole list, so a missing,
// extra or misplaced call fails them.
class Probe : public Component {
 public:
  std::string label;
  void Awake() override { gEvents.push_back(label + ".Awake"); }
  void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
  void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
  void Start() override { gEvents.push_back(label + ".Start"); }
  void Update() override { gEvents.push_back(label + ".Update"); }
  void LateUpdate() override { gEvents.push_back(label + ".LateUpdate"); }
  void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
  // The label is loaded before Awake runs, which is why even the first event carries it.
  static void Reflect(Fields<Probe>& f) { f.Field("label", &Probe::label); }
};
BEEYARD_COMPONENT(Probe);

// The label is set in the constructor because AddComponent runs Awake before it returns; assigning
// it afterwards would be too late for the first two events.
class ChildProbe : public Probe {
 public:
  ChildProbe() { label = "child"; }
};

// Creates a probe in its own Start, as a plot creates its tag or a store loads its tool.
class Spawner : public Component {
 public:
  void Start() override {
    gEvents.push_back("Spawner.Start");
    // The new probe's Awake and OnEnable run inside this call, while its Start waits until this
    // one has returned.
    gameObject().scene().CreateObject("spawned")->AddComponent<ChildProbe>();
  }
};
BEEYARD_COMPONENT(Spawner);

class LifecycleTest : public ::testing::Test {
 protected:
  // Events of an earlier test would otherwise stand at the front of this test's list.
  void SetUp() override { gEvents.clear(); }
  testing_support::SceneFixture fixture;
};

TEST_F(LifecycleTest, LoadedSceneWakesEverythingBeforeAnyStartThenUpdatesInCreationOrder) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})"));
  // Load itself wakes the objects, and each one gets Awake and OnEnable as a pair before the next
  // object's turn. Start waits for the first step.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  gEvents.clear();
  fixture.Step(2);
  // Each stage goes through all components before the next stage begins, so no LateUpdate runs
  // ahead of another component's Update. The second frame has no Start.
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivatedAndOnlyThen) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [
    {"name": "Hidden", "active": false, "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "k"}]}]}]})"));
  fixture.Step();
  // Kid is active in its own right, but its inactive parent holds back even Awake.
  EXPECT_TRUE(gEvents.empty());
  fixture.Find("Hidden")->SetActive(true);
  // Both calls happen inside SetActive, without waiting for a frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"k.Awake", "k.OnEnable"}));
  // Switching off and on before the first step must neither lose the pending Start nor queue it
  // twice.
  fixture.Find("Hidden")->SetActive(false);
  fixture.Find("Hidden")->SetActive(true);
  gEvents.clear();
  fixture.Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"k.Start", "k.Update", "k.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  ASSERT_TRUE(fixture.Load(
      R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a", "enabled": false}]}]})"));
  // A disabled component on an active object still wakes; only OnEnable and the later stages are
  // withheld.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake"}));
  fixture.Step();
  EXPECT_EQ(gEvents.size(), 1u);
  // OnEnable comes from this call, Start from the following step, ahead of that frame's Update.
  fixture.Find("A")->GetComponent<Probe>()->SetEnabled(true);
  fixture.Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedInStartStartsInTheSameFrameBeforeUpdates) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "S", "components": [{"type": "Spawner"}]}]})"));
  fixture.Step();
  // The start stage also serves components added while it runs, so the child misses no part of its
  // first frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Spawner.Start", "child.Awake", "child.OnEnable", "child.Start",
                                               "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}],
    "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}]})"));
  // This step gets the Start calls out of the way, so the list below holds only the frame of the
  // destruction.
  fixture.Step();
  GameObject* parent = fixture.Find("P");
  Ref<GameObject> parentRef(parent), childRef(fixture.Find("P/C"));
  Ref<Probe> probeRef(parent->GetComponent<Probe>());
  gEvents.clear();
  // Destroy only marks the object. It and its child still get this frame's Update and LateUpdate,
  // and are removed when the step ends.
  fixture.scene().Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  fixture.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  // A dead reference compares equal to nullptr as well as testing false.
  EXPECT_EQ(probeRef, nullptr);
  // Removal goes parent first, and finishes OnDisable and OnDestroy on one object before moving to
  // the next.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                               "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(fixture.scene().ObjectCount(), 0u);
}

// As when a honey unit's cap and then the whole unit are destroyed in the same frame.
TEST_F(LifecycleTest, ChildAndThenItsParentDestroyedInOneFrameAreFreedOnce) {
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "P", "children": [{"name": "C", "children": [{"name": "G"}]}]},
    {"name": "Other"}]})"));
  fixture.Step();
  Ref<GameObject> child(fixture.Find("P/C")), grandchild(fixture.Find("P/C/G"));
  // The three requests overlap, since P's subtree already contains C and G. Each object must still
  // be removed once, leaving a count of 1 for Other.
  fixture.scene().Destroy(fixture.Find("P/C/G"));
  fixture.scene().Destroy(fixture.Find("P/C"));
  fixture.scene().Destroy(fixture.Find("P"));
  fixture.Step();
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(fixture.scene().ObjectCount(), 1u);
  EXPECT_NE(fixture.Find("Other"), nullptr);
}

TEST_F(LifecycleTest, UsingADeadReferenceStopsOnlyThatCallback) {
  struct Broken : Component {
    Ref<GameObject> missing;
    int updates = 0;
    void Update() override {
      ++updates;
      // The reference was never set, so using it leaves Update at this point.
      missing->SetActive(false);
      ++updates;  // never reached
    }
  };
  GameObject* o = fixture.scene().CreateObject("o");
  auto* broken = o->AddComponent<Broken>();
  // The probe is added after Broken and so runs after it in each frame; its events show that the
  // failure did not stop the rest.
  o->AddComponent<Probe>()->label = "after";
  gEvents.clear();
  fixture.Step(2);
  // One increment in each of two frames gives 2. A count of 1 would mean that the component was
  // dropped after its first failure, and 4 that the callback carried on.
  EXPECT_EQ(broken->updates, 2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"after.Start", "after.Update", "after.LateUpdate", "after.Update",
                                               "after.LateUpdate"}));
}

// Look-ups by kind answer as dynamic_cast would, for the class itself, a base, a second
// base, an unrelated kind, and again once the answer is remembered.
TEST_F(LifecycleTest, LookUpsByKindFindBasesAndSecondBasesButNothingElse) {
  // Not a Component at all; the virtual destructor makes it polymorphic, so it can still be looked
  // up by kind.
  struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
  };
  // Tagged is the second base and lies at an offset inside Both, so a look-up has to adjust the
  // pointer and not just reinterpret it.
  struct Both : Probe, Tagged {};
  GameObject* o = fixture.scene().CreateObject("o");
  o->AddComponent<Spawner>();
  Both* both = o->AddComponent<Both>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o->GetComponent<Both>(), both);
    EXPECT_EQ(o->GetComponent<Probe>(), both) << "a base";
    ASSERT_EQ(o->GetComponent<Tagged>(), static_cast<Tagged*>(both)) << "a second base, at its own address";
    EXPECT_EQ(o->GetComponent<Tagged>()->tag, 7);
    EXPECT_EQ(o->GetComponent<ChildProbe>(), nullptr) << "a kind derived from a base it has";
    // Spawner and Both make two; Both counts once although it has several bases.
    EXPECT_EQ(fixture.scene().FindObjectsOfType<Component>().size(), 2u);
  }
}

}  // namespace
