// Where the canvas puts anchored elements: at their anchor's share of the safe area plus
// their offset, scaled so that the reference size fits the safe area, clear of a notch,
// rounded corners and the home bar.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "support/scene_fixture.h"

namespace {

TEST(CanvasLayout, AnchorsAreSharesOfTheSafeArea) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "TopLeft", "components": [{"type": "UIRect", "anchor": [0, 1], "offset": [100, -50]}]},
      {"name": "BottomRight", "components": [{"type": "UIRect", "anchor": [1, 0], "offset": [-80, 175]}]}]}]})"));
  struct Case {
    engine::Screen::Insets insets;
    float scale;
    glm::vec2 topLeft, bottomRight;
  };
  const Case cases[] = {
      {{}, 2.0f, {200, 2240}, {920, 350}},  // 1080x2340 without insets: 2 pixels to a unit
      // A notch at the top and the home bar at the bottom: 2340 - 140 - 100 = 2100 high still fits
      // 960 units at 2; the sides lose 20 pixels each, so 1040 across and a scale of 1040 / 540.
      {{20, 20, 140, 100},
       1040.0f / 540.0f,
       {20 + 100 * 1040.0f / 540.0f, 2340 - 140 - 50 * 1040.0f / 540.0f},
       {1060 - 80 * 1040.0f / 540.0f, 100 + 175 * 1040.0f / 540.0f}},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeInsets(c.insets);
    auto* canvas = fixture.Find("Canvas")->GetComponent<engine::Canvas>();
    canvas->Layout();
    EXPECT_FLOAT_EQ(canvas->Scale(), c.scale);
    glm::vec3 topLeft = fixture.Find("Canvas/TopLeft")->transform().Position();
    glm::vec3 bottomRight = fixture.Find("Canvas/BottomRight")->transform().Position();
    EXPECT_NEAR(topLeft.x, c.topLeft.x, 1e-2f);
    EXPECT_NEAR(topLeft.y, c.topLeft.y, 1e-2f);
    EXPECT_NEAR(bottomRight.x, c.bottomRight.x, 1e-2f);
    EXPECT_NEAR(bottomRight.y, c.bottomRight.y, 1e-2f);
  }
  engine::Screen::SetSafeInsets({});
}

// An upright screen shorter than 9:16 keeps the reference width while the least height
// fits, so a 320 x 480 phone's buttons are as wide as a 320 x 568 one's; below that, and
// on any screen on its side, the height decides as before.
TEST(CanvasLayout, AnUprightShortScreenKeepsTheWidthDownToTheLeastHeight) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(
      fixture.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "leastHeight": 760}]}]})"));
  auto* canvas = fixture.Find("Canvas")->GetComponent<engine::Canvas>();
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {320, 568, 320.0f / 540.0f},   {320, 480, 320.0f / 540.0f},  {320, 400, 400.0f / 760.0f},
      {768, 1024, 1024.0f / 760.0f}, {1280, 720, 720.0f / 960.0f}, {1080, 2340, 2.0f},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.width, c.height);
    canvas->Layout();
    EXPECT_FLOAT_EQ(canvas->Scale(), c.scale) << c.width << "x" << c.height;
  }
}

}  // namespace
