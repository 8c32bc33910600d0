// The save and the programs around it, through the real program: another program holding
// the file as the game starts, the file replaced or its folder removed during play, and a
// save with a second name (a hard link) after a kill. The game never shows a fresh game
// over saved progress, never reads one file's log into another, and never loses the
// session's progress without saying so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/prefs.h"
#include "support/run_binary.h"
#include "support/save_write_trace.h"
#include "support/touch_script_builder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunResult;
using testing_support::SaveWriteTrace;
using testing_support::TempDir;
using testing_support::TouchScriptBuilder;

constexpr int kCoinFrames = 60;  // three fingers held: a change of the save in every frame

// Another program reading the save, as a backup tool or a database shell does: it holds
// the file until closed.
class OutsideReader {
 public:
  explicit OutsideReader(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
  }
  ~OutsideReader() { sqlite3_close(db_); }

 private:
  sqlite3* db_ = nullptr;
};

class SaveSharedRun : public testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir_.File("saves")); }

  std::string Save() const { return dir_.File("saves/progress.db"); }

  // A save as a game leaves it, holding `money` coins.
  void MakeSave(const std::string& path, int32_t money) const {
    ASSERT_EQ(RunBeeyard({"--headless", "--frames", "2", "--save", path}).exitCode, 0);
    engine::Prefs::Open(path).Set("money", money);
  }

  std::vector<std::string> Args(const std::string& save, int coinFrames = kCoinFrames) const {
    TouchScriptBuilder coins;
    coins.Fingers(3, coinFrames);
    return {"--headless",
            "--frames",
            std::to_string(coins.NextFrame() + 5),
            "--input",
            dir_.Write("coins.txt", coins.Text()),
            "--report",
            dir_.File("report.json"),
            "--save",
            save};
  }

  json Store() const { return json::parse(ReadFile(dir_.File("report.json")))["progress"]["store"]; }

  // What the next launch on `save` plays from; it says nothing about the save.
  json NextLaunch(const std::string& save) {
    RunResult run = RunBeeyard({"--headless", "--frames", "1", "--save", save, "--report", dir_.File("report.json")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(SaveLines(run, save).empty()) << run.err;
    return Store();
  }

  static std::vector<std::string> SaveLines(const RunResult& run, const std::string& save) {
    std::vector<std::string> lines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(save) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  TempDir dir_;
};

// Held all through the launch, the save cannot be read: the game says so and does not
// start. Let go within a moment, the game waits for it and plays on from it.
TEST_F(SaveSharedRun, AnotherProgramHoldingTheSaveAtLaunch) {
  MakeSave(Save(), 55025);
  const std::string saved = ReadFile(Save());
  {
    OutsideReader reader(Save());
    RunResult run = RunBeeyard(Args(Save()));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::vector<std::string> lines = SaveLines(run, Save());
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("in use by another program"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(ReadFile(Save()), saved);

  std::optional<OutsideReader> reader(std::in_place, Save());
  RunResult run =
      testing_support::RunBeeyardWith(Args(Save()), {{}, [&reader](pid_t game) {
                                                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                       reader.reset();
                                                       int status = 0;
                                                       waitpid(game, &status, 0);
                                                       return status;
                                                     }});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(SaveLines(run, Save()).empty()) << run.err;
  const json played = Store();
  EXPECT_EQ(played["money"], 55025 + 5000 * (kCoinFrames + 2)) << "played on from the stored coins";
  EXPECT_EQ(NextLaunch(Save()), played);
}

enum class Change { Replaced, FileRemoved, FolderRemoved };

struct ChangeCase {
  const char* name;
  bool afterLastChange;  // after the game's last change, as it closes; else early in play
  Change change;         // another save renamed over it, or the save or its folder removed
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const ChangeCase kChangeCases[] = {
    {"ReplacedDuringPlay", false, Change::Replaced},
    {"ReplacedAfterTheLastChange", true, Change::Replaced},
    {"FileRemovedDuringPlay", false, Change::FileRemoved},
    {"FolderRemovedDuringPlay", false, Change::FolderRemoved},
    {"FolderRemovedAfterTheLastChange", true, Change::FolderRemoved},
};

class SaveChangedRun : public SaveSharedRun, public testing::WithParamInterface<ChangeCase> {};

// A file renamed over the save is left as it is, and the next launch reads it alone; a
// save whose folder was removed is made again with the session's progress. Either way
// the session says so in one line.
TEST_P(SaveChangedRun, TheNextLaunchFindsWhatTheChangeLeft) {
  const ChangeCase& c = GetParam();
  const bool replaced = c.change == Change::Replaced;
  MakeSave(Save(), 1000);
  const std::string other = dir_.File("other.db");
  MakeSave(other, 777);
  const json otherStore = NextLaunch(other);
  fs::copy_file(Save(), dir_.File("scratch.db"));
  SaveWriteTrace counting(dir_.File("scratch.db"), SaveWriteTrace::kNever);
  ASSERT_EQ(counting.Run(Args(dir_.File("scratch.db"))).exitCode, 0);

  const int at = c.afterLastChange ? counting.LastWriteTo(dir_.File("scratch.db-wal")) : 20;
  SaveWriteTrace change(Save(), at, [&](pid_t) {
    switch (c.change) {
      case Change::Replaced: fs::rename(other, Save()); break;
      case Change::FileRemoved: fs::remove(Save()); break;
      case Change::FolderRemoved: fs::remove_all(dir_.File("saves")); break;
    }
  });
  RunResult run = change.Run(Args(Save()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json played = Store();
  EXPECT_EQ(played["money"], 1000 + 5000 * (kCoinFrames + 2));
  const std::vector<std::string> lines = SaveLines(run, Save());
  EXPECT_EQ(lines.size(), 1u) << run.err;
  for (const std::string& line : lines) EXPECT_NE(line.find(replaced ? "replaced" : "removed"), std::string::npos);

  EXPECT_EQ(NextLaunch(Save()), replaced ? otherStore : played);
  for (const auto& entry : fs::directory_iterator(dir_.File("saves"))) {
    EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, SaveChangedRun, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// A game killed leaves its latest progress in the log beside the name it played under; the
// save's other name would not see it, and what was played there would be undone by that
// log later. A save with two names is not played under either until one is removed.
TEST_F(SaveSharedRun, ASaveWithASecondNameIsNotPlayed) {
  MakeSave(Save(), 1000);
  SaveWriteTrace kill(Save(), 30);
  ASSERT_EQ(kill.Run(Args(Save())).exitCode, 128 + SIGKILL);
  const std::string second = dir_.File("second.db");
  fs::create_hard_link(Save(), second);
  for (const std::string& name : {second, Save()}) {
    RunResult run = RunBeeyard(Args(name));
    EXPECT_EQ(run.exitCode, 2) << name << ": " << run.err;
    const std::vector<std::string> lines = SaveLines(run, name);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("another name"), std::string::npos) << lines[0];
  }
  fs::remove(second);
  EXPECT_GT(NextLaunch(Save())["money"], 1000) << "the killed game's last progress";
}

}  // namespace
