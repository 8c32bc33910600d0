// The farm across launches, through the real program: the bot plays a first launch by
// touch, the game quits at a moment of the first loop, and the next launch on the same
// save shows the same farm, with what could not be taken up half-way at its sound state.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

// The farm as the player sees it, with what is on its way counted where it ends up.
struct ResumedFarm {
  std::vector<std::string> plots;  // per plot: state, planted, cells and the books' counts
  std::string comb;                // the comb's cells
  int combFull = 0;
  int jars = 0;
  int coins = 0;
  int level = 0;
  std::string guide;

  // A cell a bee carries honey to ('c') is full after the restart, of whichever kind.
  bool operator==(const ResumedFarm& after) const {
    if (comb.size() != after.comb.size()) return false;
    for (size_t k = 0; k < comb.size(); ++k) {
      if (comb[k] != after.comb[k] && !(comb[k] == 'c' && std::isdigit(after.comb[k]))) return false;
    }
    return plots == after.plots && combFull == after.combFull && jars == after.jars && coins == after.coins &&
           level == after.level && GuideMatches(after.guide);
  }
  // Honey carried in may end the bees' step in the first frame, as its arrival would have.
  bool GuideMatches(const std::string& after) const {
    return guide == after || (comb.find('c') != std::string::npos && guide == "bees_working" && after == "ride_tool");
  }
};

std::string ResumedPlotLine(const json& plot, const std::string& cells) {
  return plot["state"].get<std::string>() + " planted " + std::to_string(plot["planted"].get<int>()) + " cells " +
         cells + " not grown " + std::to_string(plot["not_grown"].get<int>()) + " grown " +
         std::to_string(plot["active"].get<int>()) + " collected " + std::to_string(plot["collected"].get<int>()) +
         " withered " + std::to_string(plot["withered"].get<int>());
}

// Honey a bee carries counts in its cell, honey running off the comb in its jar, a jar in
// the air in the coins, and a cell lent to a bee on its way to a flower counts as free.
ResumedFarm ResumedFarmOf(const json& report) {
  ResumedFarm seen;
  for (const auto& [tag, plot] : report["garden"].items()) {
    seen.plots.push_back(tag + ": " + ResumedPlotLine(plot, report["farm"]["cells"][tag]));
  }
  const json& comb = report["comb"];
  seen.comb = report["farm"]["comb"].get<std::string>();
  std::replace(seen.comb.begin(), seen.comb.end(), 'o', '.');
  for (char& c : seen.comb) {
    if (c == 'f') c = '.';
  }
  seen.combFull = comb["filled"].get<int>() - report["flows"].get<int>() + report["farm"]["bees_carrying"].get<int>();
  const json& jars = report["jars"];
  seen.jars =
      jars["standing"]["HoneyJar"].get<int>() + jars["standing"]["HoneyJar2"].get<int>() + report["flows"].get<int>();
  seen.coins = report["progress"]["store"]["money"].get<int>() + report["farm"]["coins_in_the_air"].get<int>();
  seen.level = report["progress"]["upgrade_level"];
  seen.guide = report["guide"]["step"];
  return seen;
}

std::string DescribeResumed(const ResumedFarm& f) {
  std::string s;
  for (const std::string& p : f.plots) s += p + "\n";
  return s + "comb " + f.comb + " (" + std::to_string(f.combFull) + " full), jars " + std::to_string(f.jars) +
         ", coins " + std::to_string(f.coins) + ", level " + std::to_string(f.level) + ", guide " + f.guide;
}

int FarmRestoreLines(const std::string& out) {
  int lines = 0;
  for (size_t at = 0; (at = out.find("restored the farm: ", at)) != std::string::npos; ++at) {
    if (at == 0 || out[at - 1] == '\n') ++lines;
  }
  return lines;
}

class FarmResumeRun : public testing::Test {
 protected:
  json Play(const std::string& save, long frames, const std::vector<std::string>& more = {}) {
    const std::string report = dir_.File("report.json");
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--save", save,
                                     "--report",   report};
    args.insert(args.end(), more.begin(), more.end());
    last_ = RunBeeyard(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(report));
  }

  TempDir dir_;
  testing_support::RunResult last_;
};

// The moments of the first loop the bot passes through, read off the farm at a quit.
struct FirstLoopMoments {
  bool halfPlanted = false, watered = false, grown = false, combPart = false, jars = false, level2 = false;

  void Note(const json& report) {
    for (const auto& [tag, plot] : report["garden"].items()) {
      const int planted = plot["planted"];
      const std::string cells = report["farm"]["cells"][tag];
      if (planted > 0 && planted < static_cast<int>(cells.size())) halfPlanted = true;
      if (std::any_of(cells.begin(), cells.end(), [](char c) { return std::isupper(c); })) watered = true;
      if (plot["active"].get<int>() > 0) grown = true;
    }
    const int filled = report["comb"]["filled"], free = report["comb"]["free"];
    if (filled > 0 && free > 0) combPart = true;
    if (report["jars"]["standing"]["HoneyJar"].get<int>() + report["jars"]["standing"]["HoneyJar2"].get<int>() > 0)
      jars = true;
    if (report["progress"]["upgrade_level"] == 2) level2 = true;
  }
  bool All() const { return halfPlanted && watered && grown && combPart && jars && level2; }
};

TEST_F(FarmResumeRun, EachMomentOfTheFirstLoopComesBackAfterAQuit) {
  FirstLoopMoments seen;
  for (long frames = 150; frames <= 9000 && !seen.All(); frames += 150) {
    SCOPED_TRACE("quit after " + std::to_string(frames) + " frames");
    const std::string save = dir_.File("moment-" + std::to_string(frames) + ".db");
    const json before = Play(save, frames, {"--autoplay"});
    EXPECT_EQ(FarmRestoreLines(last_.out), 0) << "a first launch restores nothing";
    seen.Note(before);
    const json after = Play(save, 1);
    EXPECT_EQ(FarmRestoreLines(last_.out), 1) << last_.out;
    const ResumedFarm a = ResumedFarmOf(before), b = ResumedFarmOf(after);
    EXPECT_EQ(a, b) << "before the quit:\n" << DescribeResumed(a) << "\nafter it:\n" << DescribeResumed(b);
  }
  EXPECT_TRUE(seen.halfPlanted);
  EXPECT_TRUE(seen.watered);
  EXPECT_TRUE(seen.grown);
  EXPECT_TRUE(seen.combPart);
  EXPECT_TRUE(seen.jars);
  EXPECT_TRUE(seen.level2);
}

}  // namespace
