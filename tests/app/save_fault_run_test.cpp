// The save on a full disk, through the real program during play: coins from three fingers
// change the save in every frame while its writes are refused. The game plays on, says so
// in one line, writes everything again once there is room, and never loses what was saved.
//
// The disk fills up by a file-size limit on the game (a folder's permissions do not stop
// root). The game runs traced: each refused write stops it, so the test frees the space
// after a known number of refused writes instead of racing the running game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/garden_walk.h"
#include "support/run_binary.h"

namespace {
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TouchScriptBuilder;

constexpr int kNever = -1;

// The game with every file it writes limited to `bytes`; the limit is lifted after the
// game's `freeAfter`-th refused write (kNever: the disk stays full until it ends).
class FullDiskRun {
 public:
  FullDiskRun(rlim_t bytes, int freeAfter) : bytes_(bytes), freeAfter_(freeAfter) {}

  testing_support::RunResult Run(const std::vector<std::string>& args) {
    return testing_support::RunBeeyardWith(args, {[this] { LimitAndTrace(); }, [this](pid_t pid) { return Await(pid); }});
  }
  int Refused() const { return refused_; }

 private:
  void LimitAndTrace() const {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes_;
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);  // a refused write fails with an error, as on a full disk
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  }

  // A traced child stops at every signal, even an ignored one; the test passes on all but
  // the refused writes' SIGXFSZ.
  int Await(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);  // stopped as it starts the binary
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
      int signal = WSTOPSIG(status);
      if (signal == SIGXFSZ) {
        signal = 0;
        if (++refused_ == freeAfter_) FreeTheSpace(pid);
      }
      ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
    }
    return status;
  }

  static void FreeTheSpace(pid_t pid) {
    rlimit limit{};
    prlimit(pid, RLIMIT_FSIZE, nullptr, &limit);
    limit.rlim_cur = limit.rlim_max;
    prlimit(pid, RLIMIT_FSIZE, &limit, nullptr);
  }

  rlim_t bytes_;
  int freeAfter_;
  int refused_ = 0;
};

struct FaultCase {
  const char* name;
  bool savedBefore;  // an earlier launch bought a bee and saved coins
  rlim_t limitBytes;
  int freeAfter;
};

// The launch on the full disk: coins for 32 frames, a bee bought, coins for 122 frames.
// Each change is one commit of about 4 KiB to the save's log, and a refused commit stops
// the game once: 64 KiB lets the first 15 changes through, so the coins' next 17 changes
// and the purchase's two are refused, and the space comes back three changes later. The
// purchase is never changed again, so the save has it only if the game keeps it and writes
// it with a later change. 4 KiB lets not even a new save's first change through.
constexpr int kCoinFramesBefore = 30, kCoinFramesAfter = 120;  // held; the frames they land and lift count too
const FaultCase kFaultCases[] = {
    {"DiskFillsDuringPlayAndIsFreed", true, 64 << 10, 22},
    {"DiskStaysFullUntilTheGameEnds", true, 64 << 10, kNever},
    {"FirstLaunchOnAFullDiskThatIsFreed", false, 4 << 10, 22},
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class SaveFaultRun : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override { buttons_ = testing_support::ReadFarmButtons(dir_.File("layout.db")); }

  std::string Save() const { return dir_.File("progress.db"); }

  std::vector<std::string> Args(const std::string& script, long frames) const {
    return {"--headless", "--frames", std::to_string(frames), "--input", dir_.Write("touch.txt", script),
            "--report",   dir_.File("report.json"),  "--save",  Save()};
  }

  json Launch(const std::string& script, long frames) {
    last_ = testing_support::RunBeeyard(Args(script, frames));
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return json::parse(ReadFile(dir_.File("report.json")));
  }

  // The lines of standard error that speak of the save.
  std::vector<std::string> SaveLines() const {
    std::vector<std::string> lines;
    std::istringstream err(last_.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(Save()) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  TempDir dir_;
  testing_support::FarmButtons buttons_{};
  testing_support::RunResult last_;
};

TEST_P(SaveFaultRun, PlayGoesOnWithOneLineAndNothingSavedIsLost) {
  const FaultCase& c = GetParam();
  json before = {{"money", 25}, {"bee_count", 0}, {"upgrade_level", 1}};  // a first launch's defaults
  if (c.savedBefore) {
    TouchScriptBuilder script;
    BuyABee(script, buttons_);
    script.Fingers(3, 20);
    before = Launch(script.Text(), script.NextFrame())["progress"]["store"];
    ASSERT_EQ(before["bee_count"], 1);
  }

  TouchScriptBuilder play;
  play.Fingers(3, kCoinFramesBefore);
  BuyABee(play, buttons_);
  play.Fingers(3, kCoinFramesAfter);
  FullDiskRun full(c.limitBytes, c.freeAfter);
  last_ = full.Run(Args(play.Text(), play.NextFrame()));
  ASSERT_EQ(last_.exitCode, 0) << last_.err;
  const json played = json::parse(ReadFile(dir_.File("report.json")))["progress"];
  if (c.freeAfter == kNever) {
    EXPECT_GT(full.Refused(), 0) << "the disk was full while the game wrote";
  } else {
    EXPECT_EQ(full.Refused(), c.freeAfter);
  }
  const int beePrice = before["bee_count"] == 0 ? 10 : 20;
  const int coins = 5000 * (kCoinFramesBefore + 2 + kCoinFramesAfter + 2);
  EXPECT_EQ(played["money"], before["money"].get<int>() + coins - beePrice) << "every change, saved or not";
  EXPECT_EQ(played["bee_count"], before["bee_count"].get<int>() + 1);
  EXPECT_EQ(played["store"], json({{"money", played["money"]}, {"bee_count", played["bee_count"]},
                                   {"upgrade_level", before["upgrade_level"]}}))
      << "the game reads back what it could not write";
  const std::vector<std::string> lines = SaveLines();
  ASSERT_EQ(lines.size(), c.freeAfter == kNever ? 1u : 2u) << last_.err;
  EXPECT_NE(lines[0].find("progress is kept in memory"), std::string::npos) << lines[0];
  if (c.freeAfter != kNever) {
    EXPECT_EQ(lines[1], "warning: save file " + Save() + " is written again");
  }

  const json next = Launch("", 10)["progress"]["store"];
  EXPECT_TRUE(SaveLines().empty()) << last_.err;
  EXPECT_EQ(next["upgrade_level"], before["upgrade_level"]);
  if (c.freeAfter != kNever) {
    EXPECT_EQ(next, played["store"]) << "the coins and the bee bought while the disk was full, too";
  } else {
    // The last change that fitted: later coins than the earlier launch's, the bee bought
    // since lost with the game, every stored frame's coins whole.
    EXPECT_EQ(next["bee_count"], before["bee_count"]);
    const int gained = next["money"].get<int>() - before["money"].get<int>();
    EXPECT_GT(gained, 0);
    EXPECT_LT(next["money"], played["money"]);
    EXPECT_EQ(gained % 5000, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultRun, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
