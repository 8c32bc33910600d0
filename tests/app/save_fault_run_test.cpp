// The save on a full disk, through the real program during play: coins from three fingers
// change the save in every frame while its writes are refused. The game plays on, says so
// in one line, writes everything again once there is room, and never loses what was saved.
//
// The disk fills up by a file-size limit on the game (a folder's permissions do not stop
// root); a last test uses a small disk of its own where it may mount one. The game runs traced: each refused write
// stops it, so the test frees the space after a known number of refused writes instead of racing the running game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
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
    return testing_support::RunBeeyardWith(args,
                                           {[this] { LimitAndTrace(); }, [this](pid_t pid) { return Await(pid); }});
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
  bool savesAgain;  // the space is freed, or the log makes do with the room there is
};

// The launch on the full disk: coins for 32 frames, a bee bought, coins for 122 frames.
// Each change is one commit of about 4 KiB to the save's log. 4 KiB lets no change through
// (not even a new save's first): the coins' 32 changes and the purchase's two are refused,
// and the space comes back six changes later. The purchase is never changed again, so the
// save has it only if the game keeps it and writes it with a later change. 64 KiB holds
// 15 changes' worth of log: the 16th is refused, and from then on the log is folded back
// into the save before it grows that long, so every later change is saved.
constexpr int kCoinFramesBefore = 30, kCoinFramesAfter = 120;  // held; the frames they land and lift count too
const FaultCase kFaultCases[] = {
    {"DiskFillsDuringPlayAndIsFreed", true, 4 << 10, 40, true},
    {"DiskStaysFullUntilTheGameEnds", true, 4 << 10, kNever, false},
    {"FirstLaunchOnAFullDiskThatIsFreed", false, 4 << 10, 22, true},
    {"LogMeetsTheLimitAndIsKeptShorter", true, 64 << 10, kNever, true},
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class SaveFaultRun : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override { buttons_ = testing_support::ReadFarmButtons(dir_.File("layout.db")); }

  std::string Save() const { return dir_.File("progress.db"); }

  std::vector<std::string> Args(const std::string& script, long frames) const {
    return {"--headless",
            "--frames",
            std::to_string(frames),
            "--input",
            dir_.Write("touch.txt", script),
            "--report",
            dir_.File("report.json"),
            "--save",
            Save()};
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
  EXPECT_EQ(played["store"], json({{"money", played["money"]},
                                   {"bee_count", played["bee_count"]},
                                   {"upgrade_level", before["upgrade_level"]}}))
      << "the game reads back what it could not write";
  const std::vector<std::string> lines = SaveLines();
  ASSERT_EQ(lines.size(), c.savesAgain ? 2u : 1u) << last_.err;
  EXPECT_NE(lines[0].find("progress is kept in memory"), std::string::npos) << lines[0];
  if (c.savesAgain) {
    EXPECT_EQ(lines[1], "warning: save file " + Save() + " is written again");
  }

  const json next = Launch("", 10)["progress"]["store"];
  EXPECT_TRUE(SaveLines().empty()) << last_.err;
  if (c.savesAgain) {
    EXPECT_EQ(next, played["store"]) << "the coins and the bee bought while the disk was full, too";
  } else {
    EXPECT_EQ(next, before) << "the last commit before the disk was full";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultRun, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// A file-size limit (ulimit -f) on the game, which then gets the system's signal at its
// first write past it: the write fails as on a full disk, and play goes on.
TEST(SaveFileSizeLimit, IsAFullDiskNotTheEndOfTheGame) {
  TempDir dir;
  const std::string save = dir.File("progress.db"), report = dir.File("report.json");
  TouchScriptBuilder coins;
  coins.Fingers(3, 20);
  const std::string script = dir.Write("touch.txt", coins.Text());
  ASSERT_EQ(testing_support::RunBeeyard({"--headless", "--frames", "10", "--save", save}).exitCode, 0);
  const std::string saved = ReadFile(save);

  testing_support::RunResult limited = testing_support::RunBeeyardWith(
      {"--headless", "--frames", "40", "--input", script, "--save", save}, {[] {
                                                                              signal(SIGXFSZ, SIG_DFL);
                                                                              rlimit limit{};
                                                                              getrlimit(RLIMIT_FSIZE, &limit);
                                                                              limit.rlim_cur =
                                                                                  4 << 10;  // no commit fits in the log
                                                                              setrlimit(RLIMIT_FSIZE, &limit);
                                                                            },
                                                                            {}});
  EXPECT_EQ(limited.exitCode, 0) << limited.err;
  EXPECT_EQ(testing_support::CountLines(limited.err, "warning: cannot write save file " + save +
                                                         " (disk I/O error); progress is kept in memory and saved "
                                                         "with the next change"),
            1u)
      << limited.err;
  EXPECT_EQ(ReadFile(save), saved) << "the save stays at its last commit";

  ASSERT_EQ(testing_support::RunBeeyard({"--headless", "--frames", "10", "--save", save, "--report", report}).exitCode,
            0);
  EXPECT_EQ(json::parse(ReadFile(report))["progress"]["store"],
            json({{"money", 25}, {"bee_count", 0}, {"upgrade_level", 1}}));
}

// Closes the folder's own small disk at scope end.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, const char* size) : folder_(folder) {
    std::filesystem::create_directory(folder);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

  // Fills the disk until only `freeBytes` are left.
  void LeaveFree(uint64_t freeBytes) const {
    struct statvfs disk {};
    statvfs(folder_.c_str(), &disk);
    const uint64_t available = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
    std::ofstream(folder_ + "/filler", std::ios::binary) << std::string(available - freeBytes, 'x');
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// A disk with a few hundred KiB left: the save's log is folded back into it every few
// changes, so it never outgrows the room and every change of a long session is saved.
TEST(SaveNearlyFullDisk, KeepsSavingEveryChange) {
  TempDir dir;
  SmallDisk disk(dir.File("disk"), "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "a small disk cannot be mounted here (mounting needs root's rights)";
  const std::string save = dir.File("disk/progress.db"), report = dir.File("report.json");
  ASSERT_EQ(testing_support::RunBeeyard({"--headless", "--frames", "10", "--save", save}).exitCode, 0);
  disk.LeaveFree(300 << 10);

  TouchScriptBuilder coins;
  coins.Fingers(3, 400);  // 402 changes, each a commit of about 4 KiB
  const std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         std::to_string(coins.NextFrame()),
                                         "--input",
                                         dir.Write("touch.txt", coins.Text()),
                                         "--save",
                                         save,
                                         "--report",
                                         report};
  testing_support::RunResult run = testing_support::RunBeeyard(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find(save), std::string::npos) << run.err;
  const json played = json::parse(ReadFile(report))["progress"]["store"];
  EXPECT_EQ(played["money"], 25 + 5000 * 402);

  ASSERT_EQ(testing_support::RunBeeyard({"--headless", "--frames", "10", "--save", save, "--report", report}).exitCode,
            0);
  EXPECT_EQ(json::parse(ReadFile(report))["progress"]["store"], played);
}

}  // namespace
