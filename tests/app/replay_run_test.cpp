// A session played in a window, under a virtual display, with the autoplay bot's finger
// and frames stepped by the measured time, is recorded with --record and played again
// headless from the recording alone: the game ends where it ended in the window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunBeeyardUnder;
using testing_support::RunBeeyardWith;
using testing_support::RunHooks;
using testing_support::TempDir;

// What the game itself reports: the bot's own section is there only while it plays.
nlohmann::json GameReport(const std::string& path) {
  nlohmann::json report = nlohmann::json::parse(ReadFile(path));
  report.erase("autoplay");
  return report;
}

// Every byte the run wrote, to any file or pipe: read from /proc once it has ended, before
// it is reaped.
RunHooks CountingWrites(long long& written) {
  return {{}, [&written](pid_t pid) {
            siginfo_t info{};
            waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
            std::ifstream io("/proc/" + std::to_string(pid) + "/io");
            for (std::string key; io >> key >> written && key != "wchar:";) {
            }
            int status = 0;
            waitpid(pid, &status, 0);
            return status;
          }};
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

// Ten game minutes of the bot: the recording is written once, by appending, not again
// and again as it grows (which cost hundreds of times its size), and replays to the same end.
TEST(ReplayRun, ARecordingCostsItsOwnSizeInWrites) {
  TempDir dir;
  long long plain = 0, recorded = 0;
  auto r = RunBeeyardWith({"--headless", "--autoplay", "--frames", "36000", "--save", dir.File("plain.db")},
                          CountingWrites(plain));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunBeeyardWith({"--headless", "--autoplay", "--frames", "36000", "--save", dir.File("recorded.db"), "--record",
                      dir.File("session.txt"), "--report", dir.File("recorded.json")},
                     CountingWrites(recorded));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const long long size = static_cast<long long>(ReadFile(dir.File("session.txt")).size());
  ASSERT_GT(size, 100000);
  EXPECT_LT(recorded - plain, size * 3 / 2) << "bytes written for a recording of " << size;

  r = RunBeeyard({"--headless", "--input", dir.File("session.txt"), "--save", dir.File("replay.db"), "--report",
                  dir.File("replay.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(GameReport(dir.File("replay.json")), GameReport(dir.File("recorded.json")));
}

// A session that ends without a word (killed) leaves a recording that says how many frames
// it holds, and replays them.
TEST(ReplayRun, ARecordingCutShortReplaysTheFramesItHolds) {
  TempDir dir;
  const std::string recording = dir.File("session.txt");
  RunHooks killedMidway{{}, [&recording](pid_t pid) {
                          for (int i = 0; i < 3000 && ReadFile(recording).find("frames 6000\n") == std::string::npos;
                               ++i) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                          }
                          kill(pid, SIGKILL);
                          int status = 0;
                          waitpid(pid, &status, 0);
                          return status;
                        }};
  auto r = RunBeeyardWith(
      {"--headless", "--autoplay", "--frames", "10000000", "--record", recording, "--save", dir.File("recorded.db")},
      killedMidway);
  ASSERT_EQ(r.exitCode, 128 + SIGKILL) << r.err;
  const std::string script = ReadFile(recording);
  const size_t last = script.rfind("\nframes ");
  ASSERT_NE(last, std::string::npos) << script.substr(0, 400);
  const long frames = std::stol(script.substr(last + 8));
  EXPECT_GE(frames, 6000);
  r = RunBeeyard(
      {"--headless", "--input", recording, "--save", dir.File("replay.db"), "--report", dir.File("replay.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.File("replay.json")))["frame"], frames);
}

// A day's recording is far beyond the 16 MiB a replay once took; a frame count beyond a
// day's play is refused at once instead of replaying for ever (each run may use 20 s of CPU).
TEST(ReplayRun, ALongRecordingIsReadWholeAndAnEndlessOneRefused) {
  TempDir dir;
  std::string moves = "seed 3\nsize 540x960\n1 dt 0.0166666675\n1 down 0 200 420\n";
  for (long frame = 2; moves.size() < (size_t{17} << 20); ++frame) {
    moves += std::to_string(frame) + " move 0 " + std::to_string(200 + frame % 97) + ".218079 409.035522\n";
  }
  RunHooks cpuLimited{[] {
                        rlimit twentySeconds{20, 20};
                        setrlimit(RLIMIT_CPU, &twentySeconds);
                      },
                      {}};
  auto r = RunBeeyardWith({"--headless", "--frames", "300", "--input", dir.Write("long.txt", moves), "--report",
                           dir.File("long.json"), "--save", dir.File("long.db")},
                          cpuLimited);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const char* frames : {"1000000000000000000", "9223372036854775807"}) {
    const std::string script =
        dir.Write("endless.txt", std::string("seed 3\n1 down 0 200 420\nframes ") + frames + "\n");
    r = RunBeeyardWith({"--headless", "--input", script, "--save", dir.File("endless.db")}, cpuLimited);
    EXPECT_EQ(r.exitCode, 2) << frames;
    EXPECT_NE(r.err.find("endless.txt: line 3: more frames than a day of play holds"), std::string::npos) << r.err;
  }
}

TEST(ReplayRun, ARecordingThatCannotBeWrittenStopsBeforePlay) {
  TempDir dir;
  auto r = RunBeeyard({"--headless", "--frames", "5", "--record", dir.File("no/such/folder/session.txt"), "--save",
                       dir.File("save.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("session.txt: the recording could not be written"), std::string::npos) << r.err;
}

}  // namespace
