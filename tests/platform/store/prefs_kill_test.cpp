// The save survives the game being killed at any moment: a child process counts up and
// commits every number under all three keys, and is killed at a random moment, again and
// again; after each kill the save must open cleanly and hold a committed state.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/store/prefs.h"
#include "save_fixture.h"

namespace {
using Clock = std::chrono::steady_clock;
using engine::Prefs;

// Each number is set as "money", then "bee_count", then "upgrade_level", one commit each,
// and reported through the pipe once all three are committed. A child carries on from
// the last number that was fully committed. With several copies, copy k of `copies`
// writes the number n as n * copies + k, so every value tells which copy wrote it; a
// copy refused the save reports kRefused and ends.
constexpr int32_t kRefused = -1;

[[noreturn]] void CountUpUntilKilled(const std::string& path, int reportFd, int copy = 0, int copies = 1) {
  alarm(10);  // never outlives a test that failed to kill it
  Prefs prefs = Prefs::Open(path);
  if (!prefs.RefusalReason().empty()) {
    write(reportFd, &kRefused, sizeof kRefused);
    _exit(3);
  }
  for (int32_t n = prefs.Get("upgrade_level", 0) / copies + 1;; ++n) {
    const int32_t value = n * copies + copy;
    bool committed = prefs.Set("money", value) && prefs.Set("bee_count", value) && prefs.Set("upgrade_level", value);
    if (!committed || write(reportFd, &value, sizeof value) != sizeof value) _exit(1);
  }
}

// The last number the child reported, reading until `deadline` or the end of the pipe
// (or the first report, with `untilFirst`).
int32_t LastReport(int fd, int32_t last, Clock::time_point deadline, bool untilFirst = false) {
  int32_t reports[1024];  // whole reports only: each 4-byte write to a pipe is atomic
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) return last;
    ssize_t bytes = read(fd, reports, sizeof reports);
    if (bytes <= 0) return last;
    last = reports[bytes / sizeof(int32_t) - 1];
    if (last == kRefused) return last;
    if (untilFirst) return last;
  }
}

// What a child that reports numbers through a pipe had reported when it was killed, and
// whether the kill is what ended it.
struct KilledChild {
  int32_t reported = 0;
  bool killed = false;
};

// Runs `work(reportFd)` in a child, lets it reach its first report (with `waitForFirst`)
// and `delay` more, kills it and reads what it had reported by then.
template <typename Work>
KilledChild KillMidway(Work work, bool waitForFirst, std::chrono::microseconds delay) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(pipeFds[0]);
    work(pipeFds[1]);
  }
  close(pipeFds[1]);
  int32_t reported = 0;
  if (waitForFirst) reported = LastReport(pipeFds[0], 0, Clock::now() + std::chrono::seconds(5), true);
  reported = LastReport(pipeFds[0], reported, Clock::now() + delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  reported = LastReport(pipeFds[0], reported, Clock::time_point::max());
  close(pipeFds[0]);
  return {reported, WIFSIGNALED(status)};
}

class SaveKillTest : public store_test::SaveTest {};

TEST_F(SaveKillTest, SaveHoldsACommittedStateAfterEveryKill) {
  const std::string path = SavePath();
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> microseconds(0, 10000);
  int32_t reportedEver = 0;  // highest number any child reported committed
  int32_t level = 0;         // stored after the previous kill
  int roundsThatCounted = 0;

  for (int round = 0; round < 50; ++round) {
    // Every fifth child may die while still opening the save; the others once they write.
    const KilledChild child = KillMidway([&](int reportFd) { CountUpUntilKilled(path, reportFd); }, round % 5 != 0,
                                         std::chrono::microseconds(microseconds(random)));
    const int32_t reported = child.reported;
    ASSERT_TRUE(child.killed) << "the child stopped by itself in round " << round;

    std::optional<Prefs> prefs;
    EXPECT_TRUE(store_test::WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }).empty());
    ASSERT_TRUE(SetAsideFiles().empty()) << "round " << round;
    const int32_t previousLevel = level;
    const int32_t money = prefs->Get("money", 0), bees = prefs->Get("bee_count", 0);
    level = prefs->Get("upgrade_level", 0);
    reportedEver = std::max(reportedEver, reported);
    // Only the number in flight may be half-written, and only across keys, never in one.
    EXPECT_GE(money, bees) << "round " << round;
    EXPECT_GE(bees, level) << "round " << round;
    EXPECT_LE(money - level, 1) << "round " << round;
    EXPECT_GE(level, reportedEver) << "round " << round;
    EXPECT_GE(level, previousLevel) << "round " << round;
    EXPECT_LE(money, std::max(reported, previousLevel) + 1) << "round " << round;
    if (level > previousLevel) ++roundsThatCounted;
  }
  // The kills hit the writing, not only the start.
  EXPECT_GE(roundsThatCounted, 40);
}

// A running child and the reading end of its reports.
struct Copy {
  pid_t pid = -1;
  int reports = -1;
};

Copy StartCopy(const std::string& path, int copy, int copies) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::abort();
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    CountUpUntilKilled(path, pipeFds[1], copy, copies);
  }
  close(pipeFds[1]);
  return {child, pipeFds[0]};
}

// Two copies of the game on one save, started together, one of them killed at a random
// moment, again and again: one owns the save and the other is refused, and the save
// always holds values the owner committed, or those from before the round; never any of
// the refused copy's. The owner's values start above the level it read, but a number left
// half-written by the previous round may stand above them: money and bee_count can go
// back to the owner's first number.
TEST_F(SaveKillTest, TwoCopiesOnOneSaveLeaveOnlyTheOwnersValues) {
  const std::string path = SavePath();
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> microseconds(0, 10000);
  std::map<std::string, int32_t> before = {{"money", 0}, {"bee_count", 0}, {"upgrade_level", 0}};
  for (int round = 0; round < 30; ++round) {
    Copy copies[2] = {StartCopy(path, 0, 2), StartCopy(path, 1, 2)};
    int32_t first[2];
    for (int k = 0; k < 2; ++k)
      first[k] = LastReport(copies[k].reports, 0, Clock::now() + std::chrono::seconds(5), true);
    ASSERT_TRUE((first[0] == kRefused) != (first[1] == kRefused)) << "round " << round << ": one owner, one refused";
    const int owner = first[0] == kRefused ? 1 : 0;
    const int victim = std::uniform_int_distribution<int>(0, 1)(random);
    LastReport(copies[owner].reports, 0, Clock::now() + std::chrono::microseconds(microseconds(random)));
    kill(copies[victim].pid, SIGKILL);
    kill(copies[1 - victim].pid, SIGKILL);
    for (const Copy& copy : copies) {
      waitpid(copy.pid, nullptr, 0);
      close(copy.reports);
    }

    std::optional<Prefs> prefs;
    EXPECT_TRUE(store_test::WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }).empty());
    ASSERT_TRUE(SetAsideFiles().empty()) << "round " << round;
    const int32_t levelBefore = before["upgrade_level"];
    for (auto& [key, last] : before) {
      const int32_t value = prefs->Get(key, 0);
      EXPECT_TRUE(value == last || (value > levelBefore && value % 2 == owner))
          << "round " << round << ": " << key << " = " << value << ", owner " << owner;
      last = value;
    }
  }
}

// The farm's record of the number n: 16 KiB that tell n in their first bytes and in their last.
std::string FarmRecord(int32_t n) {
  std::string record(16 << 10, static_cast<char>(n));
  const std::string number = std::to_string(n) + ";";
  record.replace(0, number.size(), number);
  record.replace(record.size() - number.size(), number.size(), number);
  return record;
}

// Sets each number as "money", the farm's record and "bee_count" in one batch, and reports it.
[[noreturn]] void BatchUntilKilled(const std::string& path, int reportFd) {
  alarm(10);
  Prefs prefs = Prefs::Open(path);
  for (int32_t n = prefs.Get("money", 0) + 1;; ++n) {
    {
      Prefs::Batch batch(prefs);
      prefs.Set("money", n);
      prefs.SetBytes("farm", FarmRecord(n));
      prefs.Set("bee_count", n);
    }
    if (!prefs.HasBytes("farm") || write(reportFd, &n, sizeof n) != sizeof n) _exit(1);
  }
}

// A record set in a batch reaches the save with the batch's integers or not at all, killed
// at any moment, and so whole.
TEST_F(SaveKillTest, ABatchsRecordAndIntegersSurviveEveryKillTogether) {
  const std::string path = SavePath();
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  int32_t reportedEver = 0;
  for (int round = 0; round < 30; ++round) {
    const KilledChild child = KillMidway([&](int reportFd) { BatchUntilKilled(path, reportFd); }, true,
                                         std::chrono::microseconds(microseconds(random)));
    reportedEver = std::max(reportedEver, child.reported);

    std::optional<Prefs> prefs;
    EXPECT_TRUE(store_test::WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }).empty());
    const int32_t money = prefs->Get("money", 0);
    EXPECT_GE(money, reportedEver) << "round " << round;
    EXPECT_EQ(prefs->Get("bee_count", 0), money) << "round " << round;
    EXPECT_TRUE(prefs->GetBytes("farm") == FarmRecord(money)) << "round " << round;
  }
}

}  // namespace
