// Whose file the save is, through the real program: a file that is not a save of this
// game is never changed, one copy of the game owns a save at a time, a read-only save is
// played but never written, and no other path on the command line may be the save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/save_fixture.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/touch_script_builder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using store_test::Snapshot;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunResult;
using testing_support::TempDir;
using testing_support::TouchScriptBuilder;

constexpr int kCoinsPerFrame = 5000;  // three fingers held

class SaveOwnershipRun : public testing::Test {
 protected:
  std::string Save() const { return dir_.File("progress.db"); }

  // Three fingers held for `coinFrames` frames (none: the game only starts and stops).
  std::vector<std::string> Args(int coinFrames, const std::string& save, const std::string& report) const {
    TouchScriptBuilder script;
    if (coinFrames > 0) script.Fingers(3, coinFrames);
    std::string input = dir_.Write("touch-" + std::to_string(coinFrames) + ".txt", script.Text());
    return {"--headless", "--frames", std::to_string(script.NextFrame() + 5), "--input", input, "--report", report,
            "--save",     save};
  }

  json Play(int coinFrames, const std::string& save) {
    const std::string report = dir_.File("report.json");
    last_ = RunBeeyard(Args(coinFrames, save, report));
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(report))["progress"];
  }

  // The lines of the last run's standard error that speak of `save`.
  std::vector<std::string> SaveLines(const std::string& save) const {
    std::vector<std::string> lines;
    std::istringstream err(last_.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(save) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  TempDir dir_;
  RunResult last_;
};

// Everything the program printed on standard error is exactly `line`.
void ExpectOnlyLine(const RunResult& run, const std::string& line) {
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.err, "beeyard: " + line + "\n");
}

TEST_F(SaveOwnershipRun, AFileThatIsNotASaveIsRefusedAndLeftByteForByte) {
  const std::string notes = dir_.Write("notes.txt", "buy more jars\n");
  const std::string passwords = dir_.File("passwd");
  fs::copy_file("/etc/passwd", passwords);
  const std::string otherApp = dir_.File("other-app.db");
  store_test::RunSql(otherApp, "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x')");
  const std::string newer = dir_.File("newer.db");
  Play(2, newer);
  store_test::RunSql(newer, "PRAGMA user_version=7");
  const std::pair<std::string, std::string> cases[] = {
      {notes, " is not a save of this game"},
      {passwords, " is not a save of this game"},
      {otherApp, " is not a save of this game"},
      {newer, " was written by a newer version of the game"},
  };
  const auto before = Snapshot(dir_.Path());
  for (const auto& [path, why] : cases) {
    ExpectOnlyLine(RunBeeyard({"--headless", "--frames", "5", "--save", path}), path + why + "; it is left as it is");
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// The scene loads before the save is opened: a run that stops on a broken scene leaves even
// a damaged save of ours where it is.
TEST_F(SaveOwnershipRun, ABrokenSceneStopsTheRunBeforeTheSaveIsTouched) {
  Play(2, Save());
  fs::resize_file(Save(), fs::file_size(Save()) / 2 + 100);
  const std::string scene = dir_.Write("broken.scene.json", "{\"objects\": [");
  const auto before = Snapshot(dir_.Path());
  RunResult run = RunBeeyard({"--headless", "--frames", "5", "--scene", scene, "--save", Save()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(scene + ": at line 1"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(Save()), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

TEST_F(SaveOwnershipRun, PathsWhereNoSaveCanBeAreRefusedWithoutMakingAnything) {
  const std::string target = dir_.File("elsewhere/progress.db"), link = dir_.File("link.db");
  fs::create_symlink(target, link);
  const std::string folder = dir_.File("new") + "/";
  ExpectOnlyLine(RunBeeyard({"--headless", "--frames", "5", "--save", link}),
                 link + " is a link to a file that does not exist; it is left as it is");
  ExpectOnlyLine(RunBeeyard({"--headless", "--frames", "5", "--save", folder}),
                 folder + " names a folder; a save is a file; it is left as it is");
  EXPECT_FALSE(fs::exists(dir_.File("elsewhere")));
  EXPECT_FALSE(fs::exists(dir_.File("new")));
}

// A report, a screenshot, a recording or a touch script that is the save (by its name,
// through a link or a hard link) would overwrite the open database: refused before
// anything runs. So is a recording over any other file the run reads or writes.
TEST_F(SaveOwnershipRun, AnotherPathNamingTheSaveIsRefusedBeforeAnythingRuns) {
  Play(2, Save());
  const std::string link = dir_.File("link.json"), hardLink = dir_.File("hard.db");
  fs::create_symlink(Save(), link);
  fs::create_hard_link(Save(), hardLink);
  const std::string script = dir_.Write("touch.txt", ""), scene = dir_.Write("farm.scene.json", "{}");
  const std::string report = dir_.File("report.json"), log = dir_.Write("run.log", "");
  testing_support::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", dir_.Path());
  fs::create_directory(dir_.File("beeyard"));
  const std::string settings = dir_.Write("beeyard/settings.conf", "BEEYARD_ANALYTICS_API_KEY=abc\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--report", Save(), "--save", Save()},
      {"--headless", "--report", link, "--save", Save()},
      {"--headless", "--report", dir_.File("./progress.db"), "--save", Save()},
      {"--screenshot", Save(), "--at", "5", "--save", Save()},
      {"--headless", "--input", script, "--report", script, "--save", Save()},
      {"--headless", "--record", Save(), "--save", Save()},
      {"--headless", "--record", link, "--save", Save()},
      {"--headless", "--record", hardLink, "--save", Save()},
      {"--headless", "--record", scene, "--scene", scene, "--save", Save()},
      {"--headless", "--record", script, "--input", script, "--save", Save()},
      {"--headless", "--record", report, "--report", report, "--save", Save()},
      {"--headless", "--record", log, "--log", log, "--save", Save()},
      {"--headless", "--record", settings, "--save", Save()},
  };
  const auto before = Snapshot(dir_.Path());
  for (const auto& args : cases) {
    RunResult run = RunBeeyard(args);
    EXPECT_EQ(run.exitCode, 2) << args[1] << " " << args[2];
    EXPECT_NE(run.err.find("name the same file"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// Two copies started together on a save that does not exist yet, again and again: one
// plays and saves, the other is refused without touching it. Should the second start
// only after the first has ended, it must play on from the first one's progress.
TEST_F(SaveOwnershipRun, TwoCopiesStartedTogetherNeverShareTheSave) {
  constexpr int kRounds = 20;
  int refusals = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string save = dir_.File("race-" + std::to_string(round) + ".db");
    const std::string reports[] = {dir_.File("a.json"), dir_.File("b.json")};
    const int coinFrames[] = {2, 4};
    for (const std::string& report : reports) fs::remove(report);
    std::vector<RunResult> runs = testing_support::RunBeeyardTogether(
        {Args(coinFrames[0], save, reports[0]), Args(coinFrames[1], save, reports[1])});
    std::vector<json> played;
    for (int copy = 0; copy < 2; ++copy) {
      if (runs[copy].exitCode == 2) {
        ++refusals;
        EXPECT_EQ(runs[copy].err, "beeyard: " + save + " is in use by another copy of the game\n") << "round " << round;
        EXPECT_FALSE(fs::exists(reports[copy]));
        continue;
      }
      EXPECT_EQ(runs[copy].exitCode, 0) << runs[copy].err;
      played.push_back(json::parse(ReadFile(reports[copy]))["progress"]["store"]);
    }
    ASSERT_FALSE(played.empty()) << "round " << round;
    const json stored = Play(0, save)["store"];
    int expected = 25;
    for (int copy = 0; copy < 2; ++copy) {
      if (runs[copy].exitCode == 0) expected += kCoinsPerFrame * (coinFrames[copy] + 2);
    }
    // Alone, or one after the other (the later copy playing on from the earlier one's
    // coins): the save holds all that was played, as the last copy left it.
    EXPECT_EQ(stored["money"], expected) << "round " << round;
    EXPECT_TRUE(stored == played.front() || stored == played.back()) << "round " << round;
  }
  EXPECT_GT(refusals, 0) << "the copies never overlapped";
}

// A save the player made read-only (the file, or its folder): played from, said once, and
// never written, not even by root, whom the system would let write.
TEST_F(SaveOwnershipRun, AReadOnlySaveIsPlayedFromAndNeverWritten) {
  for (const bool folderReadOnly : {false, true}) {
    SCOPED_TRACE(folderReadOnly ? "folder 0555" : "file 0444");
    const std::string folder = dir_.File(folderReadOnly ? "locked" : "open"), save = folder + "/progress.db";
    fs::create_directory(folder);
    const json stored = Play(3, save)["store"];
    fs::permissions(folderReadOnly ? folder : save, fs::perms(folderReadOnly ? 0555 : 0444));
    const auto before = Snapshot(folder);

    const json played = Play(2, save);
    EXPECT_EQ(played["money"], stored["money"].get<int>() + kCoinsPerFrame * 4) << "play starts from the stored coins";
    EXPECT_EQ(SaveLines(save), std::vector<std::string>{"warning: save file " + save +
                                                        " cannot be written (it is read-only); playing from its "
                                                        "progress, which will not be saved this session"});
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(Play(0, save)["store"], stored) << "the next launch finds the stored progress again";

    fs::permissions(folder, fs::perms(0755));
    fs::permissions(save, fs::perms(0644));
  }
}

}  // namespace
