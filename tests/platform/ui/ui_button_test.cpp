// A button's handler: named ones are checked when the scene loads, and a button may have
// none yet, which a press leaves without effect.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"
#include "platform/ui/ui_button.h"
#include "support/scene_fixture.h"

namespace {

std::string ButtonScene(const std::string& handler) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "UIRect"}, {"type": "UIImage"}, {"type": "UIButton")" +
         handler + "}]}]}]}";
}

TEST(UIButtonHandler, AButtonWithoutAHandlerLoadsAndItsPressDoesNothing) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(ButtonScene("")));
  fixture.Find("Canvas/Button")->GetComponent<engine::UIButton>()->Press();
}

TEST(UIButtonHandler, ANamedHandlerThatDoesNotExistIsStillASceneError) {
  engine::Scene scene;
  engine::Result<void> r = engine::LoadSceneText(scene, ButtonScene(R"(, "handler": "Nobody.Press")"), "b.json");
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.Error().find("no handler 'Nobody.Press'"), std::string::npos) << r.Error();
}

}  // namespace
