// An hour of play (216,000 frames at 60 per second) by the autoplay bot from a first
// launch, watched from outside the game: after a warm-up the live objects and the resident
// memory must not trend upward, the coins must only rise between purchases, and every comb
// cell must be free, lent to a bee on a trip, or filled with honey at every look. In the long
// tier: scripts/test runs it with the rest; ctest -L long runs it alone.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "bees/bee.h"
#include "bees/honey_comb.h"
#include "platform/core/log.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {
using testing_support::TempDir;

constexpr long kFramesPerMinute = 60 * 60;
constexpr long kMinutes = 60;
constexpr long kWarmUpMinutes = 10;  // ten bees, the tool near its best, both plots in their rhythm
constexpr long kCombLookFrames = 60;
// A leak shows as a steady climb: a few objects or kilobytes each minute would pass the
// marks within the hour. The object count swings by some hundreds with the plots' and the
// comb's cycles, so its mark leaves room for that.
constexpr double kMostObjectsPerMinute = 4.0;
constexpr double kMostKiBPerMinute = 16.0;
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer freed memory waits in its quarantine: the memory is its own.
constexpr bool kMemoryIsOurs = false;
#else
constexpr bool kMemoryIsOurs = true;
#endif

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the program holds from the allocator: finer than the resident pages, which a
// small leak fills only now and then.
long HeapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

double Mean(const std::vector<double>& y) {
  double sum = 0;
  for (double v : y) sum += v;
  return sum / static_cast<double>(y.size());
}

// The comb's books: cells free to lend, lent to bees on their way to a flower and back,
// and filled with honey (until the scraped honey has run off). Cells a bee on its way home
// last filled are no longer lent: they are filled, or free again once scraped.
struct CombBooks {
  size_t free = 0, lent = 0, filled = 0;
};

template <class Cells>
bool Holds(const Cells& cells, glm::vec3 cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

CombBooks ReadComb(engine::Scene& scene, const game::HoneyComb& comb) {
  CombBooks books{comb.FreePositions.size(), 0, comb.FilledPositions().size()};
  std::vector<glm::vec3> lent;
  for (const game::Bee* bee : scene.FindObjectsOfType<game::Bee>()) {
    const glm::vec3 cell = bee->CombCellPos;
    if (bee->isIdle || Holds(comb.FreePositions, cell) || Holds(comb.FilledPositions(), cell) || Holds(lent, cell))
      continue;
    lent.push_back(cell);
  }
  books.lent = lent.size();
  return books;
}

struct Purse {
  int money = 0, bees = 0, level = 0;
};

Purse ReadPurse() {
  const game::PlayerStats& stats = *testing_support::CurrentFarm().stats;
  return {stats.GetMoneyCount(), stats.bee_count, stats.upgrdLvl};
}

TEST(AutoplaySoak, AnHourOfPlayKeepsObjectsMemoryCoinsAndTheCombInCheck) {
  TempDir dir;
  app::SessionOptions options;
  options.savePath = dir.File("progress.db");
  std::unique_ptr<app::GameSession> session = testing_support::OpenSession(options);
  engine::Result<std::unique_ptr<app::autoplay::Bot>> made = app::autoplay::Bot::Create(session->scene());
  ASSERT_TRUE(made) << made.Error();
  std::unique_ptr<app::autoplay::Bot> bot = std::move(made).Value();
  session->SetTouchFeeder([&bot](long frame, engine::TouchTracker& touches) { bot->Feed(frame, touches); });
  engine::SetLogEnabled(false);  // the game's debug lines of an hour would be hundreds of megabytes

  const auto started = std::chrono::steady_clock::now();
  session->Step(1.0f / 60.0f);
  const game::HoneyComb& comb = *session->scene().FindObjectOfType<game::HoneyComb>();
  const size_t cells = static_cast<size_t>(comb.Rows * comb.Columns);
  Purse before = ReadPurse();
  long coinsLost = 0, combMisbooked = 0;
  std::vector<double> minutes, objects, residentKiB, heapKiB;
  CombBooks books;
  for (long frame = 2; frame <= kMinutes * kFramesPerMinute; ++frame) {
    session->Step(1.0f / 60.0f);
    const Purse now = ReadPurse();
    const bool bought = now.bees > before.bees || now.level > before.level;
    if (now.money < before.money && !bought && coinsLost++ == 0) ADD_FAILURE() << "coins lost at frame " << frame;
    before = now;
    if (frame % kCombLookFrames == 0) {
      books = ReadComb(session->scene(), comb);
      if (books.free + books.lent + books.filled != cells && combMisbooked++ == 0) {
        ADD_FAILURE() << "frame " << frame << ": " << books.free << " free + " << books.lent << " lent + "
                      << books.filled << " filled cells of " << cells;
      }
    }
    if (frame % kFramesPerMinute != 0) continue;
    const long minute = frame / kFramesPerMinute;
    std::printf(
        "soak: minute %ld: %zu objects, %ld KiB resident, %ld KiB heap; coins %d, bees %d, level %d; comb %zu free, "
        "%zu lent, %zu filled\n",
        minute, session->scene().ObjectCount(), ResidentKiB(), HeapInUseKiB(), now.money, now.bees, now.level,
        books.free, books.lent, books.filled);
    if (minute < kWarmUpMinutes) continue;
    minutes.push_back(static_cast<double>(minute));
    objects.push_back(static_cast<double>(session->scene().ObjectCount()));
    residentKiB.push_back(static_cast<double>(ResidentKiB()));
    heapKiB.push_back(static_cast<double>(HeapInUseKiB()));
  }
  engine::SetLogEnabled(true);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double objectSlope = Slope(minutes, objects);
  const double residentSlope = Slope(minutes, residentKiB), heapSlope = Slope(minutes, heapKiB);
  std::printf(
      "soak: %.1f s for an hour of play; over minutes %ld-%ld: objects %.0f on average, slope %.2f a minute; "
      "resident %.0f KiB on average, slope %.2f KiB a minute; heap %.0f KiB on average, slope %.2f KiB a minute\n",
      seconds, kWarmUpMinutes, kMinutes, Mean(objects), objectSlope, Mean(residentKiB), residentSlope, Mean(heapKiB),
      heapSlope);
  EXPECT_LT(objectSlope, kMostObjectsPerMinute);
  if (kMemoryIsOurs) {
    EXPECT_LT(residentSlope, kMostKiBPerMinute);
    EXPECT_LT(heapSlope, kMostKiBPerMinute);
  }
  EXPECT_EQ(coinsLost, 0);
  EXPECT_EQ(combMisbooked, 0);
  const app::autoplay::Tally& tally = bot->tally();
  EXPECT_GT(tally.scrapeTrips, kMinutes) << "the whole loop went round all the hour";
  EXPECT_EQ(tally.errandsGivenUp, 0);
}

}  // namespace
