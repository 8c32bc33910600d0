// The lasting progress through the real program: a first launch, a second one on the same
// save, and saves that are damaged or hold values no honest game writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using nlohmann::json;
using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

class ProgressRun : public testing::Test {
 protected:
  std::string Save() const { return atDefaultPath_ ? dir_.File("beeyard/progress.db") : dir_.File("progress.db"); }

  // Runs the farm for a few frames on the save; returns the report.
  json Launch() {
    std::string report = dir_.File("report.json");
    std::vector<std::string> args = {"--headless", "--frames", "10", "--report", report};
    if (!atDefaultPath_) args.insert(args.end(), {"--save", Save()});
    last_ = RunBeeyard(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(report));
  }

  static void ExpectFirstLaunchState(const json& report) {
    EXPECT_EQ(report["progress"]["money"], 25);
    EXPECT_EQ(report["progress"]["bee_count"], 0);
    EXPECT_EQ(report["progress"]["upgrade_level"], 1);
    EXPECT_EQ(report["progress"]["store"], json({{"money", 25}, {"bee_count", 0}, {"upgrade_level", 1}}));
    EXPECT_EQ(report["hud"]["labels"]["money"], "25");
    EXPECT_EQ(report["hud"]["labels"]["bee_count"], "0");
  }

  // The game's own data folder in dir_, holding the default save.
  void UseTheDefaultSave() {
    env_.Set("XDG_DATA_HOME", dir_.Path());
    atDefaultPath_ = true;
  }

  TempDir dir_;
  testing_support::ScopedEnv env_;
  bool atDefaultPath_ = false;
  testing_support::RunResult last_;
};

TEST_F(ProgressRun, FirstLaunchWritesTheDefaultsAndTheSecondReadsThemBack) {
  ExpectFirstLaunchState(Launch());
  EXPECT_EQ(CountLines(last_.out, "load bee count"), 0u);

  ExpectFirstLaunchState(Launch());
  EXPECT_EQ(CountLines(last_.out, "load bee count"), 1u);
  json buttons = Launch()["hud"]["buttons"];
  for (const auto& [name, shown] : buttons.items()) EXPECT_FALSE(shown) << name << " is shown at the start";
}

// A damaged save in the game's own folder is set aside untouched, said so in one line, and
// play starts afresh. There, even random bytes can only be a save gone wrong.
TEST_F(ProgressRun, ADamagedSaveIsSetAsideUnchangedAndTheGameStartsFromTheDefaults) {
  UseTheDefaultSave();
  Launch();
  std::string good = ReadFile(Save());
  ASSERT_GT(good.size(), 1000u);
  std::string noise(6000, '\0');
  std::mt19937 rng(7);
  for (char& c : noise) c = static_cast<char>(rng());
  for (const std::string& damaged : {noise, good.substr(0, good.size() / 2 + 37)}) {
    SCOPED_TRACE(damaged == noise ? "random bytes" : "cut off in the middle");
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::create_directories(dir_.File("beeyard"));
    dir_.Write("beeyard/progress.db", damaged);

    ExpectFirstLaunchState(Launch());
    EXPECT_NE(last_.err.find("save file " + Save() + " cannot be read"), std::string::npos) << last_.err;
    std::string asideLine = "moved it to ";
    size_t at = last_.err.find(asideLine);
    ASSERT_NE(at, std::string::npos) << last_.err;
    std::string aside = last_.err.substr(at + asideLine.size());
    aside = aside.substr(0, aside.find_first_of(" ;\n"));
    EXPECT_EQ(ReadFile(aside), damaged) << aside;
  }
}

TEST_F(ProgressRun, ImpossibleStoredValuesStartTheGameWithSaneBeesAndKeepTheSave) {
  {
    engine::Prefs save = engine::Prefs::Open(Save());
    save.Set("money", std::numeric_limits<int32_t>::min());
    save.Set("bee_count", 4000);
    save.Set("upgrade_level", -7);
  }
  json report = Launch();
  EXPECT_EQ(CountLines(last_.out, "load bee count"), 1u);
  EXPECT_EQ(CountLines(last_.out, "stored bee count 4000 is outside 0 to 10; restoring 10 bees"), 1u) << last_.out;
  EXPECT_EQ(report["progress"]["bee_count"], 10);
  EXPECT_EQ(report["hud"]["labels"]["bee_count"], "10");
  EXPECT_EQ(report["hud"]["labels"]["money"], std::to_string(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(report["progress"]["store"],
            json({{"money", std::numeric_limits<int32_t>::min()}, {"bee_count", 4000}, {"upgrade_level", -7}}));
}

}  // namespace
