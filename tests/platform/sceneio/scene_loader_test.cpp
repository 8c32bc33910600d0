// Scene files: what loads, and the message every kind of broken file gets.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"
#include "support/run_binary.h"

namespace {
using namespace engine;

// A component with one field of each kind these tests load: plain values, vectors, a colour, a
// rotation, a list, a reference to an object and one to another component.
class Settings : public Component {
 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 0.0f;
  std::string label;
  glm::vec3 where{0.0f};
  Color tint{0.0f};
  glm::quat turn{1, 0, 0, 0};
  Ref<GameObject> other;
  Ref<Settings> peer;
  std::vector<glm::vec3> points;
  // A non-empty text refuses the component. It judges the filled component as a whole, so the
  // error for a count of -1 points at /objects/0/components/0 and not at the count key.
  std::string Validate() const override { return count < 0 ? "count must not be negative" : ""; }
  // These names are the keys a scene file may use for this component; a key that is not among
  // them, such as 'sped', is an error rather than being skipped.
  static void Reflect(Fields<Settings>& f) {
    f.Field("flag", &Settings::flag).Field("count", &Settings::count).Field("speed", &Settings::speed);
    f.Field("label", &Settings::label).Field("where", &Settings::where).Field("tint", &Settings::tint);
    f.Field("turn", &Settings::turn).Field("other", &Settings::other).Field("peer", &Settings::peer);
    f.Field("points", &Settings::points);
  }
};
BEEYARD_COMPONENT(Settings);

// For tests that need only the outcome: the scene is gone on return. The text comes from memory,
// and farm.json is the name that errors in it are reported under.
Result<void> LoadText(const std::string& text) {
  Scene scene;
  return LoadSceneText(scene, text, "farm.json");
}

TEST(SceneLoader, FillsObjectsFieldsAndReferences) {
  Scene scene;
  // A refers to B and B/C before either appears in the text, so references can be resolved only
  // once the objects exist. The single number given as scale stands for all three axes.
  Result<void> r = LoadSceneText(scene, R"({"objects": [
    {"name": "A", "tag": "Player", "layer": "Flower1", "position": [1, 2, 3], "scale": 2,
     "components": [{"type": "Settings", "flag": true, "count": 7, "speed": 2.5, "label": "hi",
       "where": [1, 0, 0], "tint": "#ff800080", "turn": [0, 90, 0], "other": "B/C", "peer": "B",
       "points": [[1, 2, 3], [4, 5, 6]]}]},
    {"name": "B", "active": false, "components": [{"type": "Settings"}], "children": [{"name": "C"}]}]})",
                                 "farm.json");
  ASSERT_TRUE(r.Ok()) << r.Error();
  GameObject* a = scene.Find("A");
  Settings* s = a->GetComponent<Settings>();
  EXPECT_EQ(a->Tag(), "Player");
  EXPECT_EQ(Layers::ToName(a->Layer()), "Flower1");
  EXPECT_EQ(a->transform().LossyScale(), glm::vec3(2));
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->label, "hi");
  // The colour is written as red, green, blue, alpha in hex pairs, so y is the green pair: 80 in
  // hex is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(s->tint.y, 128 / 255.0f, 1e-6);
  // The three numbers are angles in degrees. A turn of 90 about y carries the z axis (0, 0, 1)
  // onto the x axis (1, 0, 0), which also tells the sign of the rotation.
  EXPECT_NEAR((s->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5);
  EXPECT_EQ(s->other.Get(), scene.Find("B/C"));
  // The file gives only the object's path; the field's type decides that the Settings on that
  // object is meant.
  EXPECT_EQ(s->peer.Get(), scene.Find("B")->GetComponent<Settings>());
  EXPECT_EQ(s->points.size(), 2u);
  // C itself says nothing about being active; it is off because its parent B is.
  EXPECT_FALSE(scene.Find("B/C")->ActiveInHierarchy());
}

TEST(SceneLoader, NamesTheFileTheLocationAndTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Locations are paths into the JSON with indexes from zero: /objects/2/components/0/other is the
  // first component of the third object. An expected text may stop early, as the one ending in
  // "(syntax error" does, because only the start of the message is compared.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "sped": 1}]}]})",
       "farm.json: at /objects/0/components/0/sped: unknown field 'sped' of Settings"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Setings"}]}]})",
       "farm.json: at /objects/0/components/0/type: unknown component type 'Setings'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "other": "Nobody"}]}]})",
       "farm.json: at /objects/0/components/0/other: no object at 'Nobody'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "peer": "A/Kid"}]}, {"name": "X"}]})",
       "farm.json: at /objects/0/components/0/peer: no object at 'A/Kid'"},
      {R"({"objects": [{"name": "A", "children": [{"name": "K"}], "components": [{"type": "Settings", "peer": "A/K"}]}]})",
       "farm.json: at /objects/0/components/0/peer: 'A/K' has no Settings"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "count": 1.5}]}]})",
       "farm.json: at /objects/0/components/0/count: expected a whole number, found number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "count": 4294967296}]}]})",
       "farm.json: at /objects/0/components/0/count: the number does not fit in 32 bits"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "where": [1, 2]}]}]})",
       "farm.json: at /objects/0/components/0/where: expected an array of 3 numbers, found array"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "count": -1}]}]})",
       "farm.json: at /objects/0/components/0: count must not be negative"},
      {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Settings", "other": "A"}]}]})",
       "farm.json: at /objects/2/components/0/other: 'A' is ambiguous: two objects there are named 'A'"},
      {R"({"objects": [{"nam": "A"}]})", "farm.json: at /objects/0/nam: unknown object key 'nam'"},
      {R"({"objects": [{"tag": "A"}]})", "farm.json: at /objects/0: missing 'name'"},
      {R"({"object": []})", "farm.json: at /object: unknown section 'object'"},
      {R"([1, 2])", "farm.json: at /: the scene must be a JSON object"},
      {"{\"objects\": [\n  {\"name\": \"A\",,}]}", "farm.json: at line 2, column 16: not valid JSON (syntax error"},
      {R"({"include": ["../secret.json"]})", "farm.json: at /include/0: '../secret.json' must be a path inside"},
      {R"({"include": ["missing.json"]})", "missing.json: at /: not a readable file"},
  };
  for (const Case& c : cases) {
    Result<void> r = LoadText(c.text);
    EXPECT_FALSE(r.Ok());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the result is npos when the message begins otherwise.
    EXPECT_EQ(r.Error().rfind(c.error, 0), 0u) << "got: " << r.Error() << "\nwant: " << c.error;
  }
}

// A reference in the main file finds an object of an included one by its plain path, with no file
// name in front. Errors go the other way: they name the included file, and their location counts
// from the top of that file.
TEST(SceneLoader, IncludedFilesShareOnePathNamespaceAndReportTheirOwnName) {
  testing_support::TempDir dir;
  dir.Write("part.json", R"({"objects": [{"name": "B"}]})");
  dir.Write("broken.json", R"({"objects": [{"name": "C", "components": [{"type": "Settings", "sped": 1}]}]})");
  std::string main = dir.Write("main.json", R"({"include": ["part.json"], "objects": [
      {"name": "A", "components": [{"type": "Settings", "other": "B"}]}]})");
  Scene scene;
  Result<void> ok = LoadSceneFile(scene, main);
  ASSERT_TRUE(ok.Ok()) << ok.Error();
  EXPECT_EQ(scene.Find("A")->GetComponent<Settings>()->other.Get(), scene.Find("B"));

  std::string bad = dir.Write("bad.json", R"({"include": ["broken.json"]})");
  Scene other;
  Result<void> r = LoadSceneFile(other, bad);
  EXPECT_EQ(r.Error(), dir.File("broken.json") + ": at /objects/0/components/0/sped: unknown field 'sped' of Settings");
}

// The parent is looked up while entries are being added, so it must already exist, in an included
// file or earlier in the same list. References in components are freer and may point forward.
TEST(SceneLoader, AnEntryMayHangUnderAnObjectOfAnEarlierFile) {
  testing_support::TempDir dir;
  dir.Write("canvas.json", R"({"objects": [{"name": "Canvas", "children": [{"name": "Stick"}]}]})");
  std::string main = dir.Write("main.json", R"({"include": ["canvas.json"], "objects": [
      {"name": "Hud", "parent": "Canvas", "position": [5, 6, 0], "children": [{"name": "Coin"}]},
      {"name": "A", "components": [{"type": "Settings", "other": "Canvas/Hud/Coin"}]}]})");
  Scene scene;
  Result<void> ok = LoadSceneFile(scene, main);
  ASSERT_TRUE(ok.Ok()) << ok.Error();
  GameObject* canvas = scene.Find("Canvas");
  // Stick was there first, so Hud is added after it and becomes child 1.
  ASSERT_EQ(canvas->transform().ChildCount(), 2u);
  EXPECT_EQ(&canvas->transform().Child(1)->gameObject(), scene.Find("Canvas/Hud"));
  EXPECT_EQ(scene.Find("Canvas/Hud")->transform().LocalPosition(), glm::vec3(5, 6, 0));
  EXPECT_EQ(scene.Find("A")->GetComponent<Settings>()->other.Get(), scene.Find("Canvas/Hud/Coin"));
  // The entry is written at the top of 'objects' but does not live there: its path now starts with
  // Canvas.
  EXPECT_EQ(scene.Find("Hud"), nullptr);

  struct Case {
    const char* text;
    const char* error;
  };
  // The second case is the one that fixes the order: Later exists in the file, but below the entry
  // that names it, so it counts as missing.
  const Case cases[] = {
      {R"({"objects": [{"name": "H", "parent": "Nobody"}]})", "farm.json: at /objects/0/parent: no object at 'Nobody'"},
      {R"({"objects": [{"name": "H", "parent": "Later"}, {"name": "Later"}]})",
       "farm.json: at /objects/0/parent: no object at 'Later'"},
      {R"({"templates": [{"name": "T"}], "objects": [{"name": "H", "parent": "templates/T"}]})",
       "farm.json: at /objects/0/parent: an object's parent must be an object, not a template"},
      {R"({"templates": [{"name": "T", "parent": "A"}]})",
       "farm.json: at /templates/0/parent: only an entry at the top of 'objects' may name a parent"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "parent": "A"}]}]})",
       "farm.json: at /objects/1/children/0/parent: only an entry at the top of 'objects' may name a parent"},
      {R"({"objects": [{"name": "H", "parent": 3}]})",
       "farm.json: at /objects/0/parent: expected a text, found number"},
  };
  for (const Case& c : cases) {
    Result<void> r = LoadText(c.text);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Error().rfind(c.error, 0), 0u) << "got: " << r.Error() << "\nwant: " << c.error;
  }
}

// Damaged files of every shape must give an error, never a crash or a hang.
TEST(SceneLoader, SurvivesMangledFiles) {
  // The undamaged text has a child, a reference, a nested list and numbers, so that random edits
  // reach many parts of the loader and not only the JSON parser.
  const std::string good = R"({"objects": [{"name": "A", "position": [1, 2, 3], "children": [{"name": "K"}],
    "components": [{"type": "Settings", "count": 3, "other": "A/K", "points": [[1, 2, 3]]}]}]})";
  // The seed is fixed and the raw output of mt19937 is set by the standard, so a text that fails
  // once fails on every run. The distributions of the standard library give no such promise across
  // implementations, hence the plain remainders below.
  std::mt19937 rng(12345);
  for (int i = 0; i < 3000; ++i) {
    std::string text = good;
    for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0; --edits) {
      size_t at = rng() % text.size();
      switch (rng() % 3) {
        // A count that runs past the end is cut off there by erase, so an edit near the last
        // character needs no check.
        case 0: text.erase(at, 1 + rng() % 8); break;
        // Characters that mean something in JSON, so that many edits change the structure or a
        // number; the 13 must match the length of the string.
        case 1: text.insert(at, 1, "{}[]\",:0-e.ab"[rng() % 13]); break;
        default: text[at] = static_cast<char>(rng() % 256); break;
      }
      // An empty text would make the next edit take a remainder by zero.
      if (text.empty()) text = "{";
    }
    (void)LoadText(text);  // any outcome will do, as long as it comes
  }
  // Nesting this deep must come back as an error, not use up the stack.
  std::string deep(100000, '[');
  EXPECT_FALSE(LoadText(deep).Ok());
  std::string nested = R"({"objects": [)";
  for (int i = 0; i < 200; ++i) nested += R"({"name": "n", "children": [)";
  // Each level opens an object and an array, but only arrays are closed: the second ']' meets an
  // open object, which is a syntax error 400 levels down.
  EXPECT_NE(LoadText(nested + std::string(200, ']')).Error().find("not valid JSON"), std::string::npos);
}

}  // namespace
