// The farm's layout: wherever the player stands, no two of the interface's buttons are
// shown in one place (a tap there would press whichever is drawn on top), and no two
// stands (the plots, the bee shop, the honey station) offer their buttons at once.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

struct Stand {
  const char* name;
  std::vector<const char*> buttons;  // under Canvas/HUD
};

const std::vector<Stand> kStands = {
    {"Garden_1", {"Plant_1_Button"}},
    {"Garden_2", {"Plant_2_Button"}},
    {"bee shop", {"BuyButton", "BuyButton_inactive", "BeePanel"}},
    {"honey station", {"ScrapeButton", "UpgradeButton", "UpgradeButton_inactive"}},
};

struct Seen {
  std::set<std::string> stands;
  std::map<std::pair<float, float>, std::vector<std::string>> slots;  // shown buttons by where they sit
};

Seen Look(const engine::Scene& scene) {
  Seen seen;
  for (const Stand& stand : kStands) {
    for (const char* button : stand.buttons) {
      const engine::GameObject* object = scene.Find(std::string("Canvas/HUD/") + button);
      if (!object || !object->ActiveInHierarchy()) continue;
      seen.stands.insert(stand.name);
      glm::vec3 at = object->transform().LocalPosition();
      seen.slots[{at.x, at.y}].push_back(button);
    }
  }
  return seen;
}

// Walks the whole ground inside the fences in rows a quarter unit apart, a step at a time
// as a player would, and looks at the buttons after each step.
TEST(FarmStands, NoPointOfTheGroundShowsTwoButtonsInOnePlaceOrTwoStandsAtOnce) {
  testing_support::TempDir dir;
  auto session = testing_support::OpenSession({"", dir.File("save.db")});
  engine::Scene& scene = session->scene();
  session->Step(1.0f / 60.0f);
  engine::GameObject* player = scene.Find("Player");
  ASSERT_NE(player, nullptr);
  constexpr float kStep = 0.25f, kWest = -9.0f, kEast = 9.0f, kSouth = -7.0f, kNorth = 17.0f;
  int points = 0, stands = 0;
  std::vector<std::string> faults;
  for (int row = 0; kSouth + row * kStep <= kNorth; ++row) {
    for (int i = 0; kWest + i * kStep <= kEast; ++i) {
      float x = row % 2 == 0 ? kWest + i * kStep : kEast - i * kStep;
      float z = kSouth + row * kStep;
      player->transform().SetPosition({x, 0.0f, z});
      for (int frame = 0; frame < 3; ++frame) session->Step(1.0f / 60.0f);
      Seen seen = Look(scene);
      ++points;
      stands += !seen.stands.empty();
      std::string at = "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
      if (seen.stands.size() > 1) faults.push_back(at + ": " + *seen.stands.begin() + " and " + *seen.stands.rbegin());
      for (const auto& [slot, shown] : seen.slots) {
        if (shown.size() > 1) faults.push_back(at + ": " + shown[0] + " over " + shown[1]);
      }
    }
  }
  EXPECT_GT(stands, points / 20) << "the walk reached the stands";
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
