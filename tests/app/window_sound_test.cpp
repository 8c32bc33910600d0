// What a window plays: each sound at the moment of play it belongs to, and the music loop
// while both the sound and the music switches are on. SDL's dummy driver stands in for a
// sound card, so the sounds are really handed to an open device; a headless run of the
// same play opens none, hears nothing and reports no sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/prefs.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using nlohmann::json;
using testing_support::TempDir;

constexpr int kPlotCells = 9;

class WindowSound : public testing::Test {
 protected:
  // A farm well on: bees, honey in the comb, plots going, so a short window run meets every
  // moment that sounds.
  void SetUp() override {
    env_.Set("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(
        testing_support::RunBeeyard({"--headless", "--autoplay", "--seed", "7", "--frames", "6000", "--save", Save()})
            .exitCode,
        0);
  }
  std::string Save() const { return dir_.File("progress.db"); }

  json Play(long frames, std::vector<std::string> extra = {}) {
    const std::string report = dir_.File("report.json");
    std::vector<std::string> args = {"--autoplay", "--seed",    "7",      "--frames", std::to_string(frames),
                                     "--dt",       "0.0166667", "--size", "180x320",  "--save",
                                     Save(),       "--report",  report,   "--log",    dir_.File("log.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string display = std::to_string(100 + getpid() % 400);
    auto run =
        testing_support::RunBeeyardUnder({"xvfb-run", "-a", "-n", display, "-s", "-screen 0 1280x1024x24"}, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(testing_support::ReadFile(report));
  }

  TempDir dir_;
  testing_support::ScopedEnv env_;
};

TEST_F(WindowSound, EachSoundPlaysAtItsMomentAndTheMusicUnderThem) {
  const json r = Play(1800);
  const json& played = r["sound"]["played"];
  EXPECT_TRUE(r["sound"]["music_playing"]);
  const int plots = r["autoplay"]["plots_tended"], jarsPlaced = r["honey_to_jar"];
  const int paid = r["jars"]["picked_up"];
  ASSERT_GT(plots, 0);
  ASSERT_GT(paid, 0) << "the run reaches a jar picked up";
  // One a cell planted and one as a cell turns wet: whole plots, and a part of the next.
  for (const char* sound : {"Plant", "Water"}) {
    EXPECT_GE(played[sound], kPlotCells * plots) << sound;
    EXPECT_LT(played[sound], kPlotCells * (plots + 1)) << sound;
  }
  EXPECT_EQ(played["Scrape"], jarsPlaced + r["flows"].get<int>()) << "one a cell scraped off the comb";
  EXPECT_EQ(played["JarFilled"], jarsPlaced);
  // Heard as the jar lifts; it pays a moment later.
  EXPECT_GE(played["JarPickup"], paid);
  EXPECT_LE(played["JarPickup"], paid + 2);
  EXPECT_EQ(played["Purchase"], r["autoplay"]["bees_bought"].get<int>() + r["autoplay"]["upgrades_bought"].get<int>());
}

// Music off leaves the sounds on; sound off silences the music as well, whatever its switch.
TEST_F(WindowSound, TheMusicPlaysOnlyWhileBothSwitchesAreOn) {
  for (const auto& [key, sound, music] : {std::tuple{"music", true, false}, {"sound", false, true}}) {
    SCOPED_TRACE(key);
    {
      engine::Prefs store = engine::Prefs::Open(Save());
      store.Set("sound", 1);
      store.Set("music", 1);
      store.Set(key, 0);
    }
    const json r = Play(30);
    EXPECT_EQ(r["settings"]["sound"], sound);
    EXPECT_EQ(r["settings"]["music"], music);
    EXPECT_FALSE(r["sound"]["music_playing"]);
  }
}

TEST_F(WindowSound, AHeadlessRunOfTheSamePlayHearsNothing) {
  const std::string report = dir_.File("headless.json");
  ASSERT_EQ(testing_support::RunBeeyard(
                {"--headless", "--autoplay", "--seed", "7", "--frames", "1800", "--save", Save(), "--report", report})
                .exitCode,
            0);
  const json r = json::parse(testing_support::ReadFile(report));
  ASSERT_GT(r["jars"]["picked_up"].get<int>(), 0);
  EXPECT_FALSE(r.contains("sound")) << "no device, nothing heard: " << r["sound"];
  EXPECT_TRUE(r["settings"]["music"]) << "the switch is there all the same";
}

}  // namespace
