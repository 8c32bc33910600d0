// A player's window opens where and as large as it was last closed, under a virtual X
// display. The place is kept as the game's state; the settings file, which may hold the
// service keys, is read and never written: not its bytes, nor its mode, nor a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/settings/setting.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunBeeyardUnder;
using testing_support::ScopedEnv;
using testing_support::TempDir;

void PlayInAWindow(const TempDir& dir) {
  std::string display = std::to_string(900 + getpid() % 400);
  auto run = RunBeeyardUnder({"xvfb-run", "-a", "-n", display, "-s", "-screen 0 1280x1024x24"},
                             {"--frames", "5", "--mute", "--save", dir.File("progress.db")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(WindowPlace, ClosingAWindowKeepsItsPlaceAsStateAndNeverWritesTheSettings) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "settings.conf a link" : "settings.conf a file");
    TempDir dir;
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", dir.File("config")).Set("XDG_STATE_HOME", dir.File("state"));
    env.Unset("BEEYARD_WINDOW_SIZE").Unset("BEEYARD_WINDOW_POSITION");
    fs::create_directories(dir.File("config/beeyard"));
    // An older version kept the size in the settings: it is still taken, once.
    const std::string keys = "# mine\nBEEYARD_ANALYTICS_API_KEY=abc123\nBEEYARD_WINDOW_SIZE=320x560\n";
    const std::string settings = engine::SettingsFilePath();
    const std::string keysFile = dir.Write(linked ? "keys.conf" : "config/beeyard/settings.conf", keys);
    fs::permissions(keysFile, fs::perms::owner_read | fs::perms::owner_write);
    if (linked) fs::create_symlink(keysFile, settings);

    PlayInAWindow(dir);
    const std::string state = dir.File("state/beeyard/window.conf");
    EXPECT_NE(ReadFile(state).find("size=320x560\n"), std::string::npos) << ReadFile(state);
    dir.Write("state/beeyard/window.conf", "size=300x500\nposition=0,0\n");
    PlayInAWindow(dir);
    EXPECT_NE(ReadFile(state).find("size=300x500\n"), std::string::npos) << "the kept size wins: " << ReadFile(state);

    EXPECT_EQ(fs::is_symlink(settings), linked);
    EXPECT_EQ(ReadFile(settings), keys);
    EXPECT_EQ(fs::status(keysFile).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("config/beeyard")), fs::directory_iterator()), 1)
        << "nothing beside settings.conf";
  }
}

}  // namespace
