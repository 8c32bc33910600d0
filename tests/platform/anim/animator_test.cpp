// Animators through the frame loop: a flower-like controller with trigger, exit-time, bool
// and any-state transitions, playing clips on the object and its children.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Steps Animators through a fixture's frame loop and checks which state they are in and what their
// clips did to the scene. A test sets triggers or bools, runs some frames, then reads the state,
// its time and the posed transforms, active flags and morph weights. The frame that enters a state
// poses its clip at time 0, so n frames after a trigger the state time is n - 1 frames. The tests
// share this scene, whose grow clip rises evenly over one second: a quarter of a second reads as
// scale 0.25 and weight 25.
constexpr const char* kAnimatedScene = R"({
  "meshes": {"Cell": {"shape": "box", "size": [1, 1, 1], "blendShapes": [{"name": "scrape", "scale": [1, 1, 0.1]}]}},
  "clips": {
    "grow": {"length": 1, "curves": [
      {"property": "scale", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]},
      {"path": "Sprout", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "Body/Cell", "property": "blendShape", "index": 0, "keys": [[0, 0], [1, 100]]}]},
    "sway": {"length": 2, "loop": true, "curves": [
      {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 0, 0]]]}]},
    "wither": {"curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, -1, 0]]]}]}
  },
  "controllers": {"flower": {
    "bools": {"dry": false},
    "triggers": ["grow", "wither"],
    "states": [{"name": "Sprout"}, {"name": "Grow", "clip": "grow"}, {"name": "Sway", "clip": "sway"},
               {"name": "Wither", "clip": "wither"}],
    "transitions": [
      {"from": "Sprout", "to": "Grow", "trigger": "grow"},
      {"from": "Grow", "to": "Sway", "exitTime": 1},
      {"from": "any", "to": "Wither", "trigger": "wither"},
      {"from": "Sway", "to": "Sprout", "when": {"dry": true}}]}},
  "objects": [
    {"name": "Flower", "components": [{"type": "Animator", "controller": "flower"}],
     "children": [{"name": "Sprout"},
                  {"name": "Body", "children": [{"name": "Cell", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell"}]}]}]},
    {"name": "Plain", "components": [{"type": "Animator"}]}]
})";

// Sixty frames make one second of clip time, which is how the frame counts in the tests convert to
// key times.
constexpr float kAnimFrame = 1.0f / 60.0f;

// Here the animation system exists before the scene is loaded, so it meets the animators as they
// arrive; AnimationSystemTest at the end covers the opposite order.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.stages().animation = &system;
    ASSERT_TRUE(fixture.Load(kAnimatedScene));
    flower = fixture.Find("Flower");
  }

  void Frames(int n) { fixture.Step(n, kAnimFrame); }
  static Animator& Anim(GameObject* o) { return *o->GetComponent<Animator>(); }
  // An Animator without a controller has no current state, so the null is turned into a printable
  // name instead of being dereferenced.
  static std::string State(GameObject* o) {
    const AnimatorState* s = Anim(o).CurrentState();
    return s ? s->name : "(none)";
  }
  // Sprout and Body are reached by position, so these helpers depend on the order of the flower's
  // children in the scene text: Sprout is 0, Body is 1.
  static GameObject& Sprout(GameObject* o) { return o->transform().Child(0)->gameObject(); }
  static Transform& Body(GameObject* o) { return *o->transform().Child(1); }
  static float Weight(GameObject* o) {
    return Body(o).Child(0)->gameObject().GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0);
  }

  testing_support::SceneFixture fixture;
  // Declared after the fixture because it is built from the fixture's scene; members are
  // constructed in this order and destroyed in reverse, so the scene outlives the system.
  AnimationSystem system{fixture.scene()};
  GameObject* flower = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheClipOnceAndItsCurvesDriveTheObjectAndItsChildren) {
  EXPECT_EQ(State(flower), "Sprout");
  Anim(flower).SetTrigger("grow");
  Frames(1);
  EXPECT_EQ(State(flower), "Grow");
  EXPECT_FALSE(Anim(flower).IsTriggerSet("grow"));  // consumed by the transition
  EXPECT_EQ(flower->transform().LocalScale(), glm::vec3(0.0f));

  Frames(15);  // a quarter of a second into the clip
  EXPECT_NEAR(flower->transform().LocalScale().x, 0.25f, 1e-3f);
  EXPECT_TRUE(Sprout(flower).ActiveSelf());
  EXPECT_NEAR(Weight(flower), 25.0f, 0.1f);
  // 45 frames into the clip make 0.75 s, past the key at 0.5 that switches Sprout off. An active
  // flag cannot blend, so it holds true up to that key.
  Frames(30);
  EXPECT_NEAR(flower->transform().LocalScale().y, 0.75f, 1e-3f);
  EXPECT_FALSE(Sprout(flower).ActiveSelf());
  EXPECT_NEAR(Weight(flower), 75.0f, 0.1f);
}

TEST_F(AnimatorTest, ExitTimeLeavesTheClipOnItsLastPose) {
  Anim(flower).SetTrigger("grow");
  // The first frame only enters Grow, so the clip stands at 58/60 s, just short of the exit time.
  Frames(59);
  EXPECT_EQ(State(flower), "Grow");
  // The clip reaches one second around frame 61; the spare frame absorbs rounding in the summed
  // frame times.
  Frames(3);
  EXPECT_EQ(State(flower), "Sway");
  // Sway animates only Body's rotation, so these values are what Grow left behind. The exact
  // comparison shows that the end pose was written in full before the state changed.
  EXPECT_EQ(flower->transform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(Weight(flower), 100.0f);
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheCurrentStateWaitsForOne) {
  Anim(flower).SetTrigger("grow");
  Frames(70);
  ASSERT_EQ(State(flower), "Sway");
  Anim(flower).SetTrigger("grow");
  // Only Sprout has a transition for this trigger, so in Sway it must neither fire nor be dropped.
  Frames(5);
  EXPECT_EQ(State(flower), "Sway");
  EXPECT_TRUE(Anim(flower).IsTriggerSet("grow"));
  Anim(flower).SetBool("dry", true);
  Frames(2);  // back to Sprout, where the waiting trigger fires at once
  EXPECT_EQ(State(flower), "Grow");
  EXPECT_FALSE(Anim(flower).IsTriggerSet("grow"));
}

TEST_F(AnimatorTest, BoolTransitionFollowsTheDeclaredParameter) {
  // No test code has set the bool yet: the list comes from the controller's declared defaults.
  EXPECT_EQ(Anim(flower).Bools(), (Animator::BoolList{{"dry", false}}));
  Anim(flower).SetTrigger("grow");
  Frames(70);
  Anim(flower).SetBool("dry", false);
  Frames(3);
  EXPECT_EQ(State(flower), "Sway");
  Anim(flower).SetBool("dry", true);
  Frames(1);
  EXPECT_EQ(State(flower), "Sprout");
}

TEST_F(AnimatorTest, LoopingClipWrapsAndRotationKeysBlendAsRotations) {
  Anim(flower).SetTrigger("grow");
  Frames(62);
  ASSERT_EQ(State(flower), "Sway");
  // Yaw 0 -> 90 -> 0 over each two seconds of the state.
  auto expectedYaw = [&] {
    // Taken from the state's own time, so the exact frame in which Sway began does not matter. At
    // 2.5 s the remainder is 0.5 and the yaw 45 degrees; at 1.5 s it is 45 again on the way back.
    float t = std::fmod(Anim(flower).StateTime(), 2.0f);
    return 90.0f * (t <= 1.0f ? t : 2.0f - t);
  };
  for (int frames : {30, 27, 93}) {  // the last lands in the second loop
    Frames(frames);
    EXPECT_NEAR(math::ToEuler(Body(flower).LocalRotation()).y, expectedYaw(), 0.05f);
  }
  // The state time runs on across loops; only the sampling of the clip wraps.
  EXPECT_GT(Anim(flower).StateTime(), 2.0f);
}

TEST_F(AnimatorTest, AnyStateTriggerRestartsEvenTheStateItLeadsTo) {
  Anim(flower).SetTrigger("wither");
  Frames(10);
  EXPECT_EQ(State(flower), "Wither");
  // One frame to enter and nine to advance.
  EXPECT_NEAR(Anim(flower).StateTime(), 9 * kAnimFrame, 1e-5f);
  Anim(flower).SetTrigger("wither");
  Frames(1);
  // The any-state transition also applies while Wither itself is current, and taking it starts the
  // clip from the beginning.
  EXPECT_EQ(Anim(flower).StateTime(), 0.0f);
  EXPECT_FALSE(Anim(flower).IsTriggerSet("wither"));
}

TEST_F(AnimatorTest, FinishedClipHoldsItsLastPoseWithoutWritingIt) {
  Anim(flower).SetTrigger("wither");
  // The clip states no length, so it ends at its last key, 0.5 s; 39 frames of play reach 0.65 s.
  Frames(40);
  EXPECT_EQ(flower->transform().LocalPosition(), glm::vec3(0, -1, 0));
  flower->transform().SetLocalPosition({3, 0, 0});  // game code takes over
  Frames(5);
  EXPECT_EQ(flower->transform().LocalPosition(), glm::vec3(3, 0, 0));
}

// Covers both ways of pausing, the component switched off and the object inactive. A trigger set
// meanwhile is kept through both and fires in the first frame in which the animator runs again.
TEST_F(AnimatorTest, DisabledOrInactiveAnimatorsAreLeftAlone) {
  Anim(flower).SetEnabled(false);
  Anim(flower).SetTrigger("grow");
  Frames(3);
  EXPECT_EQ(State(flower), "Sprout");
  EXPECT_TRUE(Anim(flower).IsTriggerSet("grow"));
  Anim(flower).SetEnabled(true);
  flower->SetActive(false);
  Frames(3);
  EXPECT_EQ(State(flower), "Sprout");
  flower->SetActive(true);
  Frames(1);
  EXPECT_EQ(State(flower), "Grow");
}

// With no controller to declare them, any parameter names are accepted and simply stored; nothing
// consumes the trigger.
TEST_F(AnimatorTest, AnimatorWithoutControllerJustKeepsItsParameters) {
  GameObject* plain = fixture.Find("Plain");
  Anim(plain).SetTrigger("buy_trigger");
  Anim(plain).SetBool("is_collecting", true);
  Frames(3);
  EXPECT_TRUE(Anim(plain).IsTriggerSet("buy_trigger"));
  EXPECT_TRUE(Anim(plain).GetBool("is_collecting"));
  EXPECT_EQ(Anim(plain).CurrentState(), nullptr);
}

// Curve paths must resolve below the clone, not below the object it was copied from. After 40
// frames the clone is 39/60 s into Grow, which gives weight 65 and a hidden Sprout, while the
// original has not moved.
TEST_F(AnimatorTest, CloneAnimatesItsOwnChildren) {
  GameObject* clone = fixture.scene().Instantiate(*flower, {5, 0, 0}, glm::identity<glm::quat>());
  Anim(clone).SetTrigger("grow");
  Frames(40);
  EXPECT_FALSE(Sprout(clone).ActiveSelf());
  EXPECT_TRUE(Sprout(flower).ActiveSelf());
  EXPECT_EQ(State(flower), "Sprout");
  EXPECT_NEAR(Weight(clone), 65.0f, 0.2f);
}

TEST(AnimationSystemTest, TakesInTheAnimatorsOfASceneLoadedBeforeIt) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(kAnimatedScene));
  AnimationSystem system(fixture.scene());
  fixture.stages().animation = &system;
  // Flower and Plain: an Animator counts even without a controller.
  EXPECT_EQ(system.Count(), 2u);
  fixture.Find("Flower")->GetComponent<Animator>()->SetTrigger("grow");
  fixture.Step();
  EXPECT_EQ(fixture.Find("Flower")->GetComponent<Animator>()->CurrentState()->name, "Grow");
}

}  // namespace
