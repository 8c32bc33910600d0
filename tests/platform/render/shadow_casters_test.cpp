// The shadow map is kept only while it would be drawn the same: any caster that moves,
// changes shape, hides or appears, or a move of the map's box, asks for it to be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/shadow_casters.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Two opaque boxes, a cell with a blend shape and a transparent pane, so each case can change one
// kind of object and leave the rest still. The cell starts at weight 30, which makes setting it to
// 50 a real change of shape.
const char* kShadowCastersScene = R"({
  "materials": {"Wax": {"color": "#f6b93b"}, "Glass": {"color": "#ffffff80", "transparent": true}},
  "meshes": {"Cell": {"shape": "hexPrism", "radius": 0.3, "height": 0.3,
                      "blendShapes": [{"name": "scrape", "scale": [1, 0.1, 1]}]},
             "Cube": {"shape": "box"}},
  "objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Wax"}]},
    {"name": "Other", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Wax"}]},
    {"name": "Cell", "position": [4, 0, 0], "components": [{"type": "SkinnedMeshRenderer", "mesh": "Cell", "material": "Wax", "blendShapeWeights": [30]}]},
    {"name": "Pane", "position": [6, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glass"}]}
  ]})";

// Each case gets its own scene and record and runs five frames: the first draws, a repeat keeps,
// the frame after the change answers as the case says, another repeat keeps, and a frame after
// Forget draws again.
TEST(ShadowCasterRecord, KeepsTheMapOnlyWhileNothingThatCastsChanged) {
  struct Case {
    const char* what;
    // The sun matrix comes by reference, so a case can move the map's box without touching the
    // scene.
    std::function<void(testing_support::SceneFixture&, glm::mat4& sun)> change;
    bool unchanged;
  };
  for (const Case& c : {
           Case{"nothing", [](auto&, auto&) {}, true},
           Case{"a transparent thing, which casts none, moves",
                [](auto&f, auto&) {
                  f.Find("Pane")->transform().SetPosition({6, 1, 0});
                },
                true},
           Case{"a caster moves",
                [](auto&f, auto&) {
                  f.Find("Other")->transform().SetPosition({2, 0, 1});
                },
                false},
           Case{"a caster hides", [](auto&f, auto&) { f.Find("Other")->SetActive(false); }, false},
           Case{"a morphed caster changes shape",
                [](auto&f, auto&) {
                  // The transform stays as it was, so only the weight can give the change away.
                  // The word template is needed because f is a generic parameter, and without it
                  // the < would be read as less-than.
                  f.Find("Cell")->template GetComponent<SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 50);
                },
                false},
           Case{"the map's box moves",
                [](auto&, auto&sun) {
                  sun = glm::translate(sun, {0.5f, 0, 0});
                },
                false},
       }) {
    testing_support::SceneFixture fixture;
    ASSERT_TRUE(fixture.Load(kShadowCastersScene));
    DrawList list;
    ShadowCasterRecord record;
    glm::mat4 sun(1.0f);
    // Captures by reference, so each call rebuilds the list from the scene and the sun as they are
    // now. Unchanged also has to remember what it was given, or the repeated frames below could
    // not answer true.
    auto frame = [&] {
      list.Build(fixture.scene(), {});
      return record.Unchanged(sun, list.ShadowCasters(), list.Instances());
    };
    EXPECT_FALSE(frame()) << "the first frame draws the map";
    EXPECT_TRUE(frame()) << "a frame like the last keeps it";
    c.change(fixture, sun);
    EXPECT_EQ(frame(), c.unchanged) << c.what;
    // A false answer must store the new state too; otherwise one move would have the map redrawn
    // on every later frame.
    EXPECT_TRUE(frame()) << c.what << ", then nothing more";
    record.Forget();
    EXPECT_FALSE(frame()) << "a remade map is drawn";
  }
}

}  // namespace
