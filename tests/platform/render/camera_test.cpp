// The camera's view on screens of other shapes: a tall phone sees at least as far across
// as the screen shape the farm was laid out for, and the height the camera sees holds on
// the design shape and on anything wider.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "support/scene_fixture.h"

namespace {

struct ScreenCase {
  int width, height;
  float extraWidth;
  float edgeAt;  // where the right edge of the 9:16 view lands, as a share of the screen's width
  float topAt;   // where the top edge of the 9:16 view lands, as a share of the screen's height
};

class CameraShape : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraShape, KeepsTheWidthOfTheDesignShapeOnTallerScreens) {
  const ScreenCase& c = GetParam();
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "Eye", "components": [
      {"type": "Camera", "fieldOfView": 60, "keepWidthOfAspect": 0.5625, "tallScreenExtraWidth": )" +
                           std::to_string(c.extraWidth) + "}]}]}"));
  engine::Screen::SetSize(c.width, c.height);
  const auto* camera = fixture.Find("Eye")->GetComponent<engine::Camera>();
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));  // at 10 ahead, on the 9:16 screen
  glm::vec3 edge = camera->WorldToScreenPoint({halfHeight * 0.5625f, 0.0f, 10.0f});
  glm::vec3 top = camera->WorldToScreenPoint({0.0f, halfHeight, 10.0f});
  EXPECT_NEAR(edge.x / c.width, c.edgeAt, 2e-3f);
  EXPECT_NEAR(top.y / c.height, c.topAt, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraShape,
                         ::testing::Values(ScreenCase{540, 960, 1.4f, 1.0f, 1.0f},       // the design shape
                                           ScreenCase{1280, 720, 1.4f, 0.658f, 1.0f},    // wider: the height holds
                                           ScreenCase{1080, 2340, 0.0f, 1.0f, 0.9103f},  // taller: the width holds
                                           // taller, and wider still by 1.4 times the shapes' difference
                                           ScreenCase{1080, 2340, 1.4f, 0.8996f, 0.8279f}));

}  // namespace
