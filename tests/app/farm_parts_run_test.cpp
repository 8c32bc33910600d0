// The farm's parts find each other however its scene lists them: any order of the include
// list plays the same game, a part that another needs and that is missing stops the run
// naming both, and a part that fails as the game starts ends the run instead of leaving
// a broken game playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunResult;
using testing_support::TempDir;

using Includes = std::vector<std::string>;

// A copy of the farm's files whose main file and parts the test may change.
class FarmCopy {
 public:
  FarmCopy() {
    fs::copy(std::string(BEEYARD_ASSET_DIR) + "/farm", dir_.File("farm"), fs::copy_options::recursive);
    main_ = json::parse(ReadFile(std::string(BEEYARD_ASSET_DIR) + "/farm.scene.json"));
  }
  Includes List() const { return main_["include"].get<Includes>(); }
  void SetList(const Includes& list) { main_["include"] = list; }
  // Edits a part's JSON in place.
  void EditPart(const std::string& part, const std::function<void(json&)>& edit) {
    json doc = json::parse(ReadFile(dir_.File(part)));
    edit(doc);
    dir_.Write(part, doc.dump());
  }
  // Two game minutes of the bot, seeded.
  RunResult Play(const std::string& name) {
    const std::string scene = dir_.Write(name + ".scene.json", main_.dump());
    report_ = dir_.File(name + ".report.json");
    return RunBeeyard({"--headless", "--autoplay", "--seed", "3", "--frames", "7200", "--scene", scene, "--report",
                       report_, "--save", dir_.File(name + ".db")});
  }
  std::string Report() const { return ReadFile(report_); }

 private:
  TempDir dir_;
  json main_;
  std::string report_;
};

Includes Moved(Includes list, const std::string& part, const std::string& before) {
  list.erase(std::find(list.begin(), list.end(), part));
  list.insert(std::find(list.begin(), list.end(), before), part);
  return list;
}

// The last file first and so on, the progress before the interface it shows itself on (the
// order that once stopped its creation step), the player before the plot that can end its
// walk in the same frame, and the interface after everything placed on it.
TEST(FarmPartsRun, AnyOrderOfTheIncludeListPlaysTheSameGame) {
  FarmCopy farm;
  const Includes listed = farm.List();
  RunResult first = farm.Play("listed");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_NE(first.out.find("autoplay: minute 1: "), std::string::npos) << "the bot played two minutes";
  const std::string report = farm.Report();

  Includes reversed(listed.rbegin(), listed.rend());
  Includes interfaceLast = listed;
  std::rotate(interfaceLast.begin(), interfaceLast.begin() + 2, interfaceLast.end());
  const std::vector<std::pair<const char*, Includes>> orders = {
      {"reversed", reversed},
      {"progress first", Moved(listed, "farm/progress.json", listed.front())},
      {"player before garden", Moved(listed, "farm/player.json", "farm/garden.json")},
      {"interface last", interfaceLast},
  };
  for (const auto& [name, list] : orders) {
    SCOPED_TRACE(name);
    farm.SetList(list);
    RunResult run = farm.Play(name);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("stopped"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out == first.out) << "the log differs";
    EXPECT_EQ(farm.Report(), report);
  }
}

TEST(FarmPartsRun, APartThatIsNeededButMissingStopsTheRunNamingBoth) {
  FarmCopy farm;
  Includes list = farm.List();
  list.erase(std::find(list.begin(), list.end(), "farm/progress.json"));
  farm.SetList(list);
  RunResult run = farm.Play("without progress");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("without progress.scene.json: FirstLoopGuide needs a PlayerStats, and the scene has none"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "") << "nothing of the game ran";
}

// A counter the interface was not given: the progress cannot show its balance as it is
// created, the bee shop cannot show its price as it starts in the first frame.
TEST(FarmPartsRun, ACallbackThatStopsAsTheGameStartsEndsTheRun) {
  struct Case {
    const char* label;
    const char* hook;
  };
  for (Case c : {Case{"Money_Text", "Awake of PlayerStats on 'PlayerStats'"},
                 Case{"BeePrice_Text", "Start of BeeShop on 'BeeShop'"}}) {
    SCOPED_TRACE(c.label);
    FarmCopy farm;
    farm.EditPart("farm/hud.json", [&](json& doc) {
      std::function<void(json&)> clear = [&](json& object) {
        for (json& component : object["components"]) {
          if (component["type"] == "UIManager") component[c.label] = nullptr;
        }
        if (object.contains("children")) {
          for (json& child : object["children"]) clear(child);
        }
      };
      for (json& object : doc["objects"]) clear(object);
    });
    RunResult run = farm.Play("broken");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("broken.scene.json: the game did not start: " + std::string(c.hook) + " stopped: "),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
