// The autoplay bot through the real program: from a first launch it plays by touch alone,
// buying bees and tool upgrades, tending both plots, scraping the comb and picking up the
// jars; once a game minute it says how it is doing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

// Ten game minutes take a couple of seconds.
TEST(AutoplayRun, TenMinutesFromAFirstLaunchBuyBeesAnUpgradeAndJarsOfBothKinds) {
  TempDir dir;
  const std::string report = dir.File("out.json");
  auto r =
      RunBeeyard({"--headless", "--autoplay", "--frames", "36000", "--report", report, "--save", dir.File("save.db")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json out = nlohmann::json::parse(ReadFile(report));
  const nlohmann::json& progress = out["progress"];
  const nlohmann::json& bot = out["autoplay"];
  EXPECT_GE(progress["upgrade_level"], 2) << "a tool upgrade";
  EXPECT_GE(progress["bee_count"], 3);
  EXPECT_GE(bot["jars"]["HoneyJar"], 1);
  EXPECT_GE(bot["jars"]["HoneyJar2"], 1);
  EXPECT_EQ(out["jars"]["picked_up"], bot["jars"]["HoneyJar"].get<int>() + bot["jars"]["HoneyJar2"].get<int>())
      << "the bot saw every jar the game paid for";
  EXPECT_EQ(bot["bees_bought"], progress["bee_count"]);
  EXPECT_EQ(bot["upgrades_bought"], progress["upgrade_level"].get<int>() - 1);
  EXPECT_EQ(progress["store"]["money"], progress["money"]) << "saved as played";
  EXPECT_EQ(progress["store"]["bee_count"], progress["bee_count"]);
  EXPECT_EQ(progress["store"]["upgrade_level"], progress["upgrade_level"]);

  // One progress line a game minute (the tenth would come after the last frame), on
  // standard output among the game's lines but plainly the bot's.
  std::istringstream lines(r.out);
  int minutes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("autoplay: ", 0) != 0) continue;
    ++minutes;
    EXPECT_EQ(line.rfind("autoplay: minute " + std::to_string(minutes) + ": coins ", 0), 0u) << line;
    EXPECT_NE(line.find(", bees "), std::string::npos) << line;
    EXPECT_NE(line.find(", level "), std::string::npos) << line;
    EXPECT_NE(line.find(", jars "), std::string::npos) << line;
  }
  EXPECT_EQ(minutes, 9);
}

TEST(AutoplayRun, RefusesAScriptBesideItAndASceneWithoutAFarm) {
  TempDir dir;
  const std::string script = dir.Write("touch.txt", "1 down 0 10 10\n");
  auto r = RunBeeyard({"--headless", "--autoplay", "--input", script});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--autoplay plays by itself: leave out --input"), std::string::npos) << r.err;

  const std::string bare =
      dir.Write("bare.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
  r = RunBeeyard({"--headless", "--autoplay", "--frames", "10", "--scene", bare, "--save", dir.File("save.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--autoplay plays the farm, and this scene has no interface"), std::string::npos) << r.err;
}

}  // namespace
