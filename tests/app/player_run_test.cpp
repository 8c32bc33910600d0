// The player through the real program on the default farm: a scripted drag held for one
// second walks it Speed world units up the screen (+z), √2 × Speed along a full diagonal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

// The farm's own player speed, so the test follows when the value is tuned.
float FarmSpeed() {
  nlohmann::json player = nlohmann::json::parse(ReadFile(std::string(BEEYARD_ASSET_DIR) + "/farm/player.json"));
  for (const auto& c : player["objects"][0]["components"]) {
    if (c["type"] == "PlayerController") return c["Speed"].get<float>();
  }
  ADD_FAILURE() << "no PlayerController on the farm's player";
  return 0.0f;
}

struct DragCase {
  float dx, dy;            // from the touch-down point; the stick's ring is 200 px
  float speedsX, speedsZ;  // expected travel in units of Speed × 1 s
};

class PlayerRun : public ::testing::TestWithParam<DragCase> {};

TEST_P(PlayerRun, AFullDragHeldForOneSecondWalksSpeedTimesOneSecond) {
  TempDir dir;
  const DragCase& c = GetParam();
  std::string to = std::to_string(270 + c.dx) + " " + std::to_string(300 + c.dy);
  // Down on frame 1, full deflection from frame 2 to frame 61 (60 frames = 1 s), lifted on 62.
  std::string script = dir.Write("drag.txt", "1 down 0 270 300\n2 move 0 " + to + "\n62 up 0 " + to + "\n");
  std::string report = dir.File("out.json");
  auto r = RunBeeyard(
      {"--headless", "--frames", "90", "--input", script, "--report", report, "--save", dir.File("save.db")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json player = nlohmann::json::parse(ReadFile(report))["player"];
  const float speed = FarmSpeed(), oneFrame = speed / 60.0f;
  EXPECT_NEAR(player["position"][0].get<float>(), c.speedsX * speed, oneFrame);
  EXPECT_NEAR(player["position"][1].get<float>(), 0.0f, 1e-6f);
  EXPECT_NEAR(player["position"][2].get<float>(), c.speedsZ * speed, oneFrame);
  EXPECT_NEAR(player["rotation_euler"][1].get<float>(), std::atan2(c.dx, c.dy) * 180.0f / 3.14159265f, 0.1f)
      << "faces where it went";
  EXPECT_EQ(player["animator"]["isRunning"], false) << "standing again after the release";
}

// Down and to the right the farm is open ground from the start up to the fence.
INSTANTIATE_TEST_SUITE_P(Drags, PlayerRun, ::testing::Values(DragCase{0, 200, 0, 1}, DragCase{200, -200, 1, -1}));

}  // namespace
