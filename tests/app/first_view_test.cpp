// The first view of the farm on every screen players have, from a 3:4 tablet to a 9:21
// phone upright and desktop windows on their side: both plots, the comb, the hive, the
// stands and the player are in the picture, the comb is never under the counters or the
// guide's banner at the top, the plots' tags cover neither each other, the hive, the comb
// nor the stands, and no two of the interface's shown elements or tags overlap.
#include "app/screen_rects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/drawn_texts.h"
#include "player/camera_controller.h"
#include "support/current_farm.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

struct ScreenSize {
  int width, height;
};

// Upright from 3:4 to 9:21 (with the small 2:3, 9:16 and 9:19.5), then on their sides.
const ScreenSize kScreens[] = {{768, 1024},  {320, 480},   {540, 960},  {360, 640},  {390, 844},  {412, 915},
                               {1080, 2340}, {1080, 2520}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
const char* const kFarmParts[] = {"Garden_1_Bed", "Garden_2_Bed", "HoneyComb",   "Hive",
                                  "HoneyStation", "BeeShop",      "Player/Model"};
// What the comb stays below: the counters and the guide's banner along the top.
const char* const kAboveTheComb[] = {"Canvas/MoneyCounter", "Canvas/BeeCounter", "Canvas/PauseButton",
                                     "Canvas/GuideBanner"};
// The farm's parts a tag must leave in sight. A part's rectangle is its box's, which
// reaches past what is drawn at the corners: a tag may reach into its edge, but covers
// no more than this share of it.
const char* const kUnderNoTag[] = {"HoneyComb", "Hive", "HoneyStation", "BeeShop"};
constexpr float kTagCoversAtMost = 0.2f;
// The interface's elements that can be shown together at the start (the top row, the
// guide's banner) and on the way (the stick, the buttons of a stand, the back button).
const char* const kInterface[] = {"Canvas/MoneyCounter",    "Canvas/BeeCounter",        "Canvas/PauseButton",
                                  "Canvas/GuideBanner",     "Canvas/Joystick",          "Canvas/BackButton",
                                  "Canvas/HUD/WaterButton", "Canvas/HUD/Plant_1_Button"};
// Those shown at the start, around the plots' tags.
const char* const kShownAtStart[] = {"Canvas/MoneyCounter", "Canvas/BeeCounter", "Canvas/PauseButton",
                                     "Canvas/GuideBanner", "Canvas/Joystick"};

bool Overlap(const app::ScreenRect& a, const app::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// How much of `part` lies under `cover`, as a share of its area.
float CoveredShare(const app::ScreenRect& part, const app::ScreenRect& cover) {
  const glm::vec2 shared = glm::max(glm::min(part.max, cover.max) - glm::max(part.min, cover.min), glm::vec2(0.0f));
  const glm::vec2 whole = part.max - part.min;
  return whole.x > 0.0f && whole.y > 0.0f ? shared.x * shared.y / (whole.x * whole.y) : 0.0f;
}

std::string Text(const app::ScreenRect& r) {
  char line[120];
  std::snprintf(line, sizeof line, "(%.0f, %.0f)-(%.0f, %.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
  return line;
}

std::vector<engine::DrawnText> Drawn(const engine::Scene& scene) {
  std::vector<engine::DrawnText> words;
  engine::ListDrawnTexts(scene, words);
  return words;
}

TEST(FirstView, ShowsTheFarmsPartsWholeAndClearOfTheInterface) {
  std::vector<std::string> faults;
  for (const ScreenSize& screen : kScreens) {
    testing_support::TempDir dir;
    app::SessionOptions options{"", dir.File("save.db")};
    options.width = screen.width;
    options.height = screen.height;
    auto session = testing_support::OpenSession(options);
    session->Step(1.0f / 60.0f);
    const engine::Scene& scene = session->scene();
    const std::string at = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " ";
    for (const char* part : kFarmParts) {
      std::optional<app::ScreenRect> seen = app::MeshScreenRect(*scene.Find(part));
      ASSERT_TRUE(seen) << part;
      if (!seen->ahead || seen->min.x < 0 || seen->min.y < 0 || seen->max.x > screen.width ||
          seen->max.y > screen.height) {
        faults.push_back(at + part + " out of the picture: " + Text(*seen));
      }
    }
    const app::ScreenRect comb = *app::MeshScreenRect(*scene.Find("HoneyComb"));
    for (const char* above : kAboveTheComb) {
      const app::ScreenRect rect = *app::InterfaceScreenRect(*scene.Find(above));
      if (Overlap(comb, rect)) faults.push_back(at + "the comb " + Text(comb) + " under " + above + " " + Text(rect));
    }
    for (size_t i = 0; i < std::size(kInterface); ++i) {
      for (size_t j = i + 1; j < std::size(kInterface); ++j) {
        const app::ScreenRect a = *app::InterfaceScreenRect(*scene.Find(kInterface[i]));
        const app::ScreenRect b = *app::InterfaceScreenRect(*scene.Find(kInterface[j]));
        if (Overlap(a, b))
          faults.push_back(at + kInterface[i] + " " + Text(a) + " on " + kInterface[j] + " " + Text(b));
      }
    }
    // The tags as drawn, and the interface shown with them at the start.
    std::vector<std::pair<std::string, app::ScreenRect>> shown;
    for (const char* element : kShownAtStart)
      shown.push_back({element, *app::InterfaceScreenRect(*scene.Find(element))});
    int tags = 0;
    for (const engine::DrawnText& w : Drawn(scene)) {
      if (!w.worldLabel) continue;
      ++tags;
      const app::ScreenRect tag{w.min, w.max};
      const std::string name = "tag " + std::to_string(tags);
      for (const char* part : kUnderNoTag) {
        const app::ScreenRect rect = *app::MeshScreenRect(*scene.Find(part));
        if (CoveredShare(rect, tag) > kTagCoversAtMost)
          faults.push_back(at + name + " " + Text(tag) + " on " + part + " " + Text(rect));
      }
      shown.push_back({name, tag});
    }
    EXPECT_EQ(tags, 2) << at << "both plots' tags are shown";
    for (size_t i = std::size(kShownAtStart); i < shown.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        const auto& [a, aRect] = shown[i];
        const auto& [b, bRect] = shown[j];
        if (Overlap(aRect, bRect)) faults.push_back(at + a + " " + Text(aRect) + " on " + b + " " + Text(bRect));
      }
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// The scraping tool keeps to a band of the screen as the camera over the comb sees it: that
// view has the plain lens on every screen, the follow view's frame blends out on the way
// there and back in on the way back.
TEST(FirstView, TheViewOverTheCombHasThePlainLens) {
  testing_support::TempDir dir;
  app::SessionOptions options{"", dir.File("save.db")};
  options.width = 1080;
  options.height = 2340;
  auto session = testing_support::OpenSession(options);
  session->Step(1.0f / 60.0f);
  game::CameraController& rig = *testing_support::CurrentFarm().camera;
  const engine::Camera& camera = *rig.MainCamera;
  const float framedScale = camera.viewHeightScale, framedShift = camera.lensShift;
  ASSERT_NE(framedScale, 1.0f);
  ASSERT_NE(framedShift, 0.0f);
  rig.ChangeViewToScrape();
  float lastScale = framedScale;
  for (int frame = 0; frame < 600 && rig.IsInSceneView(); ++frame) {
    session->Step(1.0f / 60.0f);
    EXPECT_LE(std::abs(camera.viewHeightScale - 1.0f), std::abs(lastScale - 1.0f)) << "frame " << frame;
    lastScale = camera.viewHeightScale;
  }
  ASSERT_FALSE(rig.IsInSceneView());
  session->Step(1.0f / 60.0f);
  EXPECT_EQ(camera.viewHeightScale, 1.0f);
  EXPECT_EQ(camera.lensShift, 0.0f);
  rig.FollowPlayer();
  for (int frame = 0; frame < 600; ++frame) session->Step(1.0f / 60.0f);
  EXPECT_NEAR(camera.viewHeightScale, framedScale, 1e-3f);
  EXPECT_NEAR(camera.lensShift, framedShift, 1e-3f);
}

}  // namespace
