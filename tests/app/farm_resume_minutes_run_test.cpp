// Ten game minutes of the bot's play, once without a break and once quitting and starting
// again on the same save every game minute: the farm comes back each time as it was left
// (no honey made or lost by a restart), and the two end up with the same bees, and coins
// and tool level no further apart than one loop of the bot over both plots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "platform/store/prefs.h"
#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

constexpr long kGameMinute = 3600;
constexpr int kGameMinutes = 10;
// One loop of the bot: both plots of nine flowers collected and sold, at 5 and 20 coins
// (about 24 seconds of its play).
constexpr int kOneBotLoop = 9 * 5 + 9 * 20;
constexpr int kTopLevel = 10;

// The comb's full cells and the jars standing, counting what was on its way as the restore
// puts it: carried honey in its cell, running honey in its jar.
std::string FarmLeftAtQuit(const json& r) {
  const int flows = r["flows"];
  const int full = r["comb"]["filled"].get<int>() - flows + r["farm"]["bees_carrying"].get<int>();
  const int jars = r["jars"]["standing"]["HoneyJar"].get<int>() + r["jars"]["standing"]["HoneyJar2"].get<int>() + flows;
  return std::to_string(full) + "/80 comb cells full, " + std::to_string(jars) + " jars standing";
}

std::string FarmRestoredLine(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m,
                         std::regex("restored the farm: .*; ([0-9]+/80 comb cells full, [0-9]+ jars standing)")))
    return "no farm restored";
  return m[1];
}

struct Ending {
  int coins = 0, bees = 0, level = 0;
};

Ending EndingOf(const json& report) {
  const json& p = report["progress"];
  return {p["money"].get<int>() + report["farm"]["coins_in_the_air"].get<int>(), p["bee_count"], p["upgrade_level"]};
}

std::string Describe(const Ending& e) {
  return "coins " + std::to_string(e.coins) + ", bees " + std::to_string(e.bees) + ", level " + std::to_string(e.level);
}

class FarmResumeMinutesRun : public testing::TestWithParam<int> {
 protected:
  // A save as a first launch leaves it, or one holding the tool at `level`.
  std::string Save(const std::string& name) {
    const std::string path = dir_.File(name);
    if (GetParam() > 1) engine::Prefs::Open(path).Set("upgrade_level", GetParam());
    return path;
  }
  std::pair<std::string, json> Play(const std::string& save, long frames) {
    const std::string report = dir_.File("report.json");
    testing_support::RunResult run = RunBeeyard(
        {"--headless", "--autoplay", "--frames", std::to_string(frames), "--save", save, "--report", report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return {run.out, json::parse(ReadFile(report))};
  }

  TempDir dir_;
};

// From a first launch, each launch's tool upgrades start again at the first price (the
// game's rule: the price climbs within a run), so the session that quits every minute buys
// the tool's ten levels for less and may end ahead; never behind by more than a loop. From
// the tool at its best no upgrade is sold and the two end alike, give or take one loop.
TEST_P(FarmResumeMinutesRun, QuittingEveryMinuteLosesNoHoneyAndEndsLikeOneSession) {
  const Ending whole = EndingOf(Play(Save("whole.db"), kGameMinute * kGameMinutes).second);

  const std::string save = Save("minutes.db");
  json last;
  for (int minute = 1; minute <= kGameMinutes; ++minute) {
    auto [out, r] = Play(save, kGameMinute);
    EXPECT_EQ(FarmRestoredLine(out), minute == 1 ? "no farm restored" : FarmLeftAtQuit(last)) << "minute " << minute;
    last = r;
  }
  const Ending resumed = EndingOf(last);
  SCOPED_TRACE("quitting every minute: " + Describe(resumed) + "; in one go: " + Describe(whole));
  EXPECT_EQ(resumed.bees, whole.bees);
  EXPECT_GE(resumed.coins, whole.coins - kOneBotLoop);
  EXPECT_GE(resumed.level, whole.level);
  if (GetParam() == kTopLevel) {
    EXPECT_LE(resumed.coins, whole.coins + kOneBotLoop);
    EXPECT_EQ(resumed.level, whole.level);
  }
}

INSTANTIATE_TEST_SUITE_P(FromAFirstLaunchAndFromTheToolAtItsBest, FarmResumeMinutesRun, testing::Values(1, kTopLevel),
                         [](const testing::TestParamInfo<int>& level) {
                           return level.param == 1 ? std::string("FirstLaunch") : "ToolAtLevel10";
                         });

}  // namespace
