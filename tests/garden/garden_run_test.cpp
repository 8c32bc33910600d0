// Planting and watering "Garden_1" by touch alone, through the real program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/garden_walk.h"
#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

// Every call of RunTo launches the program again and replays the same script from the first frame,
// so a later checkpoint doesn't build on an earlier one. The save name carries the frame count to
// keep the runs apart, while report.json is shared and must be parsed before the next run.
class GardenRun : public ::testing::Test {
 protected:
  // The buttons are read through a save of its own, layout.db, so the runs under test don't share
  // a file with this step. The script can only be built once the button places are known.
  void SetUp() override {
    testing_support::TouchScriptBuilder script;
    walk_ = PlantAndWaterGarden1(script, testing_support::ReadFarmButtons(dir_.File("layout.db")));
    script_ = dir_.Write("walk.txt", script.Text());
  }

  // The report after `frames` frames of the walk, on a fresh save.
  json RunTo(long frames) {
    std::string report = dir_.File("report.json");
    last_ = RunBeeyard({"--headless", "--frames", std::to_string(frames), "--input", script_, "--report", report,
                        "--save", dir_.File("run" + std::to_string(frames) + ".db")});
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(report));
  }

  TempDir dir_;
  testing_support::GardenWalk walk_{};
  std::string script_;
  testing_support::RunResult last_;
};

TEST_F(GardenRun, PlantingAndWateringByTouchBringsThePlotToCollecting) {
  json in = RunTo(walk_.walkedIn);
  EXPECT_EQ(in["player"]["currentGarden"], "Garden_1");
  EXPECT_EQ(in["player"]["isOutside"], false);
  EXPECT_EQ(in["hud"]["buttons"]["plant"], true);

  json planted = RunTo(walk_.planted);
  // The whole object is compared, so a missing or extra key fails too. Planted flowers count as
  // not_grown at once, and they still do after watering, when active has also risen to 9.
  EXPECT_EQ(
      planted["garden"]["Garden_1"],
      json(
          {{"state", "Watering"}, {"planted", 9}, {"not_grown", 9}, {"active", 0}, {"collected", 0}, {"withered", 0}}));
  EXPECT_EQ(planted["player"]["isWorking"], false) << "the planting mode ended by itself";
  EXPECT_EQ(planted["hud"]["buttons"]["water"], true);
  EXPECT_EQ(planted["hud"]["buttons"]["plant"], false);

  json watered = RunTo(walk_.watered);
  EXPECT_EQ(watered["garden"]["Garden_1"], json({{"state", "Collecting"},
                                                 {"planted", 9},
                                                 {"not_grown", 9},
                                                 {"active", 9},
                                                 {"collected", 0},
                                                 {"withered", 0}}));
  EXPECT_EQ(watered["player"]["isWorking"], false);
  EXPECT_EQ(watered["player"]["currentGarden"], "Garden_1");
  EXPECT_EQ(watered["hud"]["buttons"]["water"], false);
  EXPECT_EQ(watered["garden"]["Garden_2"]["planted"], 0);
  EXPECT_EQ(watered["garden"]["Garden_2"]["state"], "Planting");
  // last_ holds the watered run alone, but that run replayed the walk from its start, so its
  // output covers entry, planting and watering.
  EXPECT_EQ(last_.out.find("Player exit"), std::string::npos) << "the player stayed in the plot";
}

}  // namespace
