// A window keeps the terminal quiet: its log lines go to the log file under the user's
// state folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyardUnder;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WarningLines;

TEST(WindowLog, AWindowWritesItsLinesToTheLogFileNotTheTerminal) {
  TempDir dir;
  ScopedEnv env;
  env.Set("XDG_STATE_HOME", dir.File("state"));
  std::string display = std::to_string(500 + getpid() % 400);
  auto window = RunBeeyardUnder({"xvfb-run", "-a", "-n", display, "-s", "-screen 0 1280x1024x24"},
                                {"--autoplay", "--frames", "600", "--dt", "0.11", "--size", "270x480", "--mute",
                                 "--save", dir.File("window.db")});
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(window.out, "");
  EXPECT_EQ(window.err, "");
  auto headless = testing_support::RunBeeyard({"--headless", "--autoplay", "--frames", "600", "--dt", "0.11", "--size",
                                               "270x480", "--save", dir.File("headless.db")});
  std::string log = ReadFile(dir.File("state/beeyard/beeyard.log"));
  ASSERT_NE(headless.out, "");
  // 600 frames of 0.11 s pass a game minute, so the bot's progress line is among them.
  EXPECT_NE(log.find("autoplay: minute 1: "), std::string::npos);
  EXPECT_EQ(WarningLines(log, false), WarningLines(headless.out, false))
      << "the lines of a headless run of the same play";
  EXPECT_EQ(WarningLines(log, true), WarningLines(headless.err, true));
}

// Without a sound device, what the sound library says goes to the log file before the
// game's own "sound is off", and the terminal stays quiet. The device named here is one no
// machine has.
TEST(WindowLog, TheSoundLibrarysLinesGoToTheLogFileToo) {
  TempDir dir;
  ScopedEnv env;
  env.Set("XDG_STATE_HOME", dir.File("state"));
  env.Set("SDL_AUDIODRIVER", "alsa");
  env.Set("AUDIODEV", "beeyard-no-such-device");
  std::string display = std::to_string(500 + getpid() % 400);
  auto window = RunBeeyardUnder({"timeout", "60", "xvfb-run", "-a", "-n", display, "-s", "-screen 0 1280x1024x24"},
                                {"--frames", "30", "--size", "270x480", "--save", dir.File("window.db")});
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(window.out, "");
  EXPECT_EQ(window.err, "");
  std::string log = ReadFile(dir.File("state/beeyard/beeyard.log"));
  size_t soundOff = log.find("warning: sound is off: ALSA");
  if (soundOff == std::string::npos) GTEST_SKIP() << "no sound through ALSA on this machine:\n" << log;
  size_t library = log.find("warning: ALSA lib pcm.c:");
  EXPECT_NE(log.find("Unknown PCM beeyard-no-such-device\n"), std::string::npos) << log;
  EXPECT_LT(library, soundOff) << log;
}

// A pipe at the log's path is not waited on: the window opens, its lines go to the
// terminal, and the pipe stays as it was.
TEST(WindowLog, APipeAtTheLogsPathIsNotWaitedOn) {
  TempDir dir;
  ScopedEnv env;
  env.Set("XDG_STATE_HOME", dir.File("state"));
  std::filesystem::create_directories(dir.File("state/beeyard"));
  const std::string log = dir.File("state/beeyard/beeyard.log");
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  std::string display = std::to_string(500 + getpid() % 400);
  auto window = RunBeeyardUnder({"timeout", "60", "xvfb-run", "-a", "-n", display, "-s", "-screen 0 1280x1024x24"},
                                {"--frames", "30", "--size", "270x480", "--mute", "--save", dir.File("window.db")});
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_NE(window.err.find("beeyard: " + log +
                            ": the log cannot be written: not a regular file (a pipe, a device or a socket); "
                            "logging to the terminal\n"),
            std::string::npos)
      << window.err;
  EXPECT_TRUE(std::filesystem::is_fifo(log));
  EXPECT_FALSE(std::filesystem::exists(dir.File("state/beeyard/beeyard.log.1")));
}

}  // namespace
