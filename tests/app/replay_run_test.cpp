// A session played in a window, under a virtual display, with the autoplay bot's finger
// and frames stepped by the measured time, is recorded with --record and played again
// headless from the recording alone: the game ends where it ended in the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunBeeyardUnder;
using testing_support::TempDir;

// What the game itself reports: the bot's own section is there only while it plays.
nlohmann::json GameReport(const std::string& path) {
  nlohmann::json report = nlohmann::json::parse(ReadFile(path));
  report.erase("autoplay");
  return report;
}

std::string WordsOf(const std::string& script, const std::string& word) {
  std::istringstream lines(script);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string frame, kind, value;
    if (words >> frame >> kind >> value && kind == word) found += value + " ";
  }
  return found;
}

TEST(ReplayRun, AWindowSessionRecordedReplaysHeadlessToTheSameReport) {
  TempDir dir;
  const std::string recording = dir.File("session.txt");
  std::string firstDisplay = std::to_string(100 + getpid() % 400);
  auto window =
      RunBeeyardUnder({"xvfb-run", "-a", "-n", firstDisplay, "-s", "-screen 0 1280x1024x24"},
                      {"--mute", "--autoplay", "--seed", "11", "--size", "216x384", "--frames", "240", "--record",
                       recording, "--report", dir.File("window.json"), "--save", dir.File("window.db")});
  ASSERT_EQ(window.exitCode, 0) << window.err;
  const std::string script = ReadFile(recording);
  EXPECT_NE(script.find("seed 11\n"), std::string::npos) << script;
  EXPECT_NE(script.find("size 216x384\n"), std::string::npos) << script;
  EXPECT_NE(script.find("frames 240\n"), std::string::npos) << script;
  EXPECT_NE(WordsOf(script, "down"), "") << "the bot's finger went down";
  std::istringstream times(WordsOf(script, "dt"));
  std::set<std::string> distinct{std::istream_iterator<std::string>(times), {}};
  EXPECT_GE(distinct.size(), 2u) << "frames stepped by the measured time";

  auto replay = RunBeeyard(
      {"--headless", "--input", recording, "--report", dir.File("replay.json"), "--save", dir.File("replay.db")});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(GameReport(dir.File("replay.json")), GameReport(dir.File("window.json")));
}

TEST(ReplayRun, ARecordingThatCannotBeWrittenStopsBeforePlay) {
  TempDir dir;
  auto r = RunBeeyard({"--headless", "--frames", "5", "--record", dir.File("no/such/folder/session.txt"), "--save",
                       dir.File("save.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("session.txt: the recording could not be written"), std::string::npos) << r.err;
}

}  // namespace
