// Clip and controller data: what a scene file states arrives in the assets, and mistakes
// are refused with their location.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/asset_store.h"
#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"

namespace {
using namespace engine;

// Loads small scene texts with LoadSceneText and checks the animation data in them. A well-formed
// text is followed into the scene's asset store, where state names have turned into indices and a
// length that was not stated has been worked out from the keys. Faulty texts, kept in a table,
// must fail with a message that gives the file, the place in the data and the mistake. Some
// mistakes only show once an Animator on an object ties a controller's clips to the children they
// reach.
TEST(AnimReadersTest, ClipsAndControllersArriveAsWritten) {
  Scene scene;
  Result<void> result = LoadSceneText(scene, R"({
    "clips": {"collect": {"loop": true, "curves": [
      {"path": "Wing", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.75, [0, 0, 30]]], "step": true}]}},
    "controllers": {"bee": {
      "bools": {"is_collecting": true}, "triggers": ["buy_trigger"],
      "states": [{"name": "Fly"}, {"name": "Collect", "clip": "collect", "speed": 2, "loop": false}],
      "default": "Collect",
      "transitions": [{"from": "any", "to": "Fly", "when": {"is_collecting": false}, "trigger": "buy_trigger", "exitTime": 0.5}]}}
  })",
                                      "anim.scene.json");
  ASSERT_TRUE(result.Ok()) << result.Error();
  auto clip = scene.Assets().Find<AnimationClip>("collect");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->length, 0.75f);  // the last key's time
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(clip->curves.size(), 1u);
  EXPECT_EQ(clip->curves[0].path, "Wing");
  EXPECT_TRUE(clip->curves[0].step);

  auto bee = scene.Assets().Find<AnimatorController>("bee");
  ASSERT_TRUE(bee);
  // The default is true while the transition below waits for false, so a reader that mixed up the
  // two values would fail here or at the last check.
  EXPECT_TRUE(bee->DefaultOf("is_collecting"));
  EXPECT_TRUE(bee->DeclaresTrigger("buy_trigger"));
  // The name "Collect" is resolved to its position in the states list: Fly is 0, Collect is 1.
  EXPECT_EQ(bee->defaultState, 1);
  // The state refers to the very clip the store hands out under that name.
  EXPECT_EQ(bee->states[1].clip, clip);
  EXPECT_EQ(bee->states[1].speed, 2.0f);
  EXPECT_FALSE(bee->states[1].loop);  // the state overrides the clip
  ASSERT_EQ(bee->transitions.size(), 1u);
  const AnimatorTransition& t = bee->transitions[0];
  // "any" is not looked up as a state name but becomes a marker of its own, while "Fly" becomes
  // index 0.
  EXPECT_EQ(t.from, AnimatorTransition::kAnyState);
  EXPECT_EQ(t.to, 0);
  EXPECT_EQ(t.trigger, "buy_trigger");
  EXPECT_EQ(t.exitTime, 0.5f);
  ASSERT_EQ(t.bools.size(), 1u);
  EXPECT_FALSE(t.bools[0].value);
}

// A location steps through keys and zero-based array positions: /clips/c/curves/0/keys/1 is the
// second key of the first curve, refused because its time 0.5 does not pass the 0.5 before it. The
// entry that must load is the counterpart to the two after it: its state has no clip, so there is
// no path to find below the object.
TEST(AnimReadersTest, MistakesAreRefusedWithTheirLocation) {
  struct Case {
    // The members of the top-level object without its braces, so that one entry can combine clips,
    // controllers and objects.
    const char* data;
    // The message from the location on, or null where the data must load.
    const char* expected;
  } cases[] = {
      {R"("clips": {"c": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}})",
       "at /clips/c/curves/0/property: unknown property 'colour'"},
      {R"("clips": {"c": {"curves": [{"property": "scale", "keys": [[0.5, [1, 1, 1]], [0.5, [2, 2, 2]]]}]}})",
       "at /clips/c/curves/0/keys/1: key times must increase"},
      {R"("clips": {"c": {"length": 1, "curves": [{"property": "active", "keys": [[2, true]]}]}})",
       "at /clips/c/length: a key lies after the clip's end"},
      {R"("clips": {"c": {"curves": [{"property": "blendShape", "keys": [[0, 10]]}]}})",
       "at /clips/c/curves/0: a blendShape curve needs the shape's 'index'"},
      {R"("clips": {"c": {"curves": [{"property": "position", "keys": []}]}})",
       "at /clips/c/curves/0/keys: a curve needs at least one key"},
      {R"("clips": {"c": {"lenght": 1}})", "at /clips/c/lenght: unknown key 'lenght'"},
      {R"("controllers": {"k": {"states": [{"name": "A", "clip": "missing"}]}})",
       "at /controllers/k/states/0/clip: no clips entry named 'missing'"},
      {R"("controllers": {"k": {"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}})",
       "at /controllers/k/transitions/0/to: no state named 'B'"},
      {R"("controllers": {"k": {"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]}})",
       "at /controllers/k/transitions/0: a transition needs a condition"},
      {R"("controllers": {"k": {"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": {"isWalkng": true}}]}})",
       "at /controllers/k/transitions/0/when/isWalkng: no bool parameter named 'isWalkng'"},
      {R"("controllers": {"k": {"triggers": ["jump"], "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "jumb"}]}})",
       "at /controllers/k/transitions/0/trigger: no trigger named 'jumb'"},
      {R"("controllers": {"k": {"bools": {"jump": false}, "triggers": ["jump"]}})",
       "at /controllers/k/triggers/0: parameter 'jump' is declared twice"},
      {R"("controllers": {"k": {"states": [{"name": "A"}, {"name": "A"}]}})",
       "at /controllers/k/states/1: a second state named 'A'"},
      {R"("controllers": {"k": {"states": [{"name": "A", "speed": -1}]}})",
       "at /controllers/k/states/0/speed: must not be negative"},
      {R"("controllers": {"k": {"states": [{"name": "A"}]}},
          "objects": [{"name": "Bee", "components": [{"type": "Animator", "controller": "k"}]}])",
       nullptr},
      {R"("clips": {"c": {"curves": [{"path": "Wing", "property": "position", "keys": [[0, [0, 0, 0]]]}]}},
          "controllers": {"k": {"states": [{"name": "A", "clip": "c"}]}},
          "objects": [{"name": "Bee", "components": [{"type": "Animator", "controller": "k"}]}])",
       "at /objects/0/components/0: state 'A' animates 'Wing', which is not below this object"},
      {R"("clips": {"c": {"curves": [{"path": "Wing", "property": "blendShape", "index": 0, "keys": [[0, 0]]}]}},
          "controllers": {"k": {"states": [{"name": "A", "clip": "c"}]}},
          "objects": [{"name": "Bee", "components": [{"type": "Animator", "controller": "k"}], "children": [{"name": "Wing"}]}])",
       "at /objects/0/components/0: state 'A' morphs 'Wing', which has no SkinnedMeshRenderer"},
  };
  for (const Case& c : cases) {
    // The names c and k recur from entry to entry, so each gets a fresh scene; otherwise assets
    // left by an earlier entry could affect a later one.
    Scene scene;
    Result<void> result = LoadSceneText(scene, std::string("{") + c.data + "}", "anim.scene.json");
    // This has to come before the comparison below, since a std::string must not be built from a
    // null pointer.
    if (!c.expected) {
      EXPECT_TRUE(result.Ok()) << result.Error();
      continue;
    }
    EXPECT_FALSE(result.Ok()) << c.data;
    // Searching for the text instead of comparing the whole message leaves room for wording around
    // it, but file name, location and mistake must still stand together in this order.
    EXPECT_NE(result.Error().find(std::string("anim.scene.json: ") + c.expected), std::string::npos) << result.Error();
  }
}

}  // namespace
