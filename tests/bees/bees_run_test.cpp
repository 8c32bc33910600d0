// The bees through the real program, by touch alone: a first launch buys a bee at the
// shop, plants and waters "Garden_1" and lets the bee collect the whole cycle; a second
// launch on the same save brings the bee back to idle above its hive.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/garden_walk.h"
#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;
using testing_support::TouchScriptBuilder;

// Nine visits of about four seconds each, then the withering.
constexpr long kCycleFrames = 60 * 60;

class BeesRun : public ::testing::Test {
 protected:
  void SetUp() override { buttons_ = testing_support::ReadFarmButtons(dir_.File("layout.db")); }

  json Run(const std::string& script, long frames) {
    std::string report = dir_.File("report.json");
    last_ = RunBeeyard({"--headless", "--frames", std::to_string(frames), "--input", dir_.Write("touch.txt", script),
                        "--report", report, "--save", dir_.File("save.db")});
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(report));
  }

  TempDir dir_;
  testing_support::FarmButtons buttons_{};
  testing_support::RunResult last_;
};

TEST_F(BeesRun, ABoughtBeeCollectsAWholeGardenCycleAndIsBackAfterARestart) {
  TouchScriptBuilder script;
  BuyABee(script, buttons_);
  PlantAndWaterGarden1(script, buttons_);
  json first = Run(script.Text(), script.NextFrame() + kCycleFrames);

  EXPECT_EQ(first["progress"]["money"], 15);
  EXPECT_EQ(first["progress"]["store"]["bee_count"], 1);
  EXPECT_EQ(first["hud"]["labels"]["bee_count"], "1");
  EXPECT_EQ(first["hud"]["labels"]["bee_price"], "20");
  EXPECT_EQ(first["shop"]["bee_count"], 2);
  EXPECT_EQ(first["hive"]["BeeCount"], 1);
  EXPECT_EQ(CountLines(last_.out, "flower growed"), 9u);
  EXPECT_EQ(first["comb"], json({{"filled", 9}, {"free", 71}, {"isFull", false}})) << "one cell per flower";
  EXPECT_EQ(
      first["garden"]["Garden_1"],
      json({{"state", "Planting"}, {"planted", 0}, {"not_grown", 0}, {"active", 0}, {"collected", 0}, {"withered", 0}}))
      << "collected, withered and back to planting";
  ASSERT_EQ(first["bees"].size(), 1u);
  EXPECT_EQ(first["bees"][0]["isIdle"], true);

  json second = Run("", 600);
  EXPECT_EQ(CountLines(last_.out, "load bee count"), 1u);
  EXPECT_EQ(second["hive"]["BeeCount"], 1);
  EXPECT_EQ(second["shop"]["bee_count"], 2);
  EXPECT_EQ(second["hud"]["labels"]["bee_price"], "20");
  ASSERT_EQ(second["bees"].size(), 1u);
  const json& bee = second["bees"][0];
  EXPECT_EQ(bee["isIdle"], true);
  EXPECT_EQ(bee["state"], "Idle");
  // The idle area: within five units of a point eight above the hive at (-6.6, 0, 7).
  const glm::vec3 at(bee["position"][0].get<float>(), bee["position"][1].get<float>(), bee["position"][2].get<float>());
  EXPECT_LT(glm::distance(at, glm::vec3(-6.6f, 8.0f, 7.0f)), 5.5f);
  EXPECT_EQ(CountLines(last_.out, "Moving towards flower") + CountLines(last_.out, "Working"), 0u)
      << "no flower, no work";
}

}  // namespace
