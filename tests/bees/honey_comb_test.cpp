// The comb as an allocator of cells: its staggered grid, the lending order, exact
// identities on hand-back, and the bee a hand-back sends.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "bee_scene.h"
#include "platform/core/log.h"

namespace {
using bees_test::BeeYard;
using bees_test::YardOptions;

// Copies the free cells from front to back, so a test can compare their lending order as well as
// their membership with a plain vector.
std::vector<glm::vec3> FreeCells(const game::HoneyComb& comb) {
  return {comb.FreePositions.begin(), comb.FreePositions.end()};
}

// StartPoint at (0, 0, 5), a cell one unit wide, x_offset 1, y_offset 0.9.
const std::vector<glm::vec3> kGrid3x4 = {{0.5f, 0, 5},    {1.5f, 0, 5},    {2.5f, 0, 5},    {3.5f, 0, 5},
                                         {0, 0.9f, 5},    {1, 0.9f, 5},    {2, 0.9f, 5},    {3, 0.9f, 5},
                                         {0.5f, 1.8f, 5}, {1.5f, 1.8f, 5}, {2.5f, 1.8f, 5}, {3.5f, 1.8f, 5}};

TEST(HoneyComb, LaysOutEvenRowsShiftedByHalfACellAndHangsOneCloneUnderStartPointPerCell) {
  BeeYard yard;
  const auto& cells = yard.comb().HoneyPositions;
  ASSERT_EQ(cells.size(), kGrid3x4.size());
  // The expected cells run row by row, four to a row. Cell 9 is row 2, column 1: x is 0.5 + 1 =
  // 1.5 and y is 2 x 0.9 = 1.8. The tolerance absorbs float rounding in those sums.
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_NEAR(glm::distance(cells[i], kGrid3x4[i]), 0.0f, 1e-5f) << "cell " << i;
  }
  // Exact equality is wanted here: the free cells must be the same floats as HoneyPositions,
  // because a hand-back is matched by exact value.
  EXPECT_EQ(FreeCells(yard.comb()), cells) << "first lending order is the grid order";
  EXPECT_EQ(yard.comb().StartPoint->ChildCount(), 12);
  EXPECT_EQ(yard.comb().StartPoint->Child(5)->Position(), cells[5]);
}

TEST(HoneyComb, WithoutRowsHasNoCellsAndTheFirstRequestFindsItFull) {
  BeeYard yard(YardOptions{.rows = 0});
  EXPECT_TRUE(yard.comb().HoneyPositions.empty());
  EXPECT_TRUE(yard.comb().FreePositions.empty());
  EXPECT_EQ(yard.comb().StartPoint->ChildCount(), 0);
  EXPECT_FALSE(yard.comb().isFull);
  // The zero vector is the answer when no cell is left, so callers have to look at isFull to know
  // that the request failed.
  EXPECT_EQ(yard.comb().GetFreeSpace(), glm::vec3(0.0f));
  EXPECT_TRUE(yard.comb().isFull);
}

TEST(HoneyComb, LendsEveryCellOnceInGridOrderAndOnlyAnEmptyRequestMarksItFull) {
  BeeYard yard;
  // A copy, so the expected order stays fixed whatever the requests do to the comb.
  const std::vector<glm::vec3> cells = yard.comb().HoneyPositions;
  for (const glm::vec3& cell : cells) {
    EXPECT_EQ(yard.comb().GetFreeSpace(), cell);
    EXPECT_FALSE(yard.comb().isFull) << "taking the last free cell does not mark the comb full";
  }
  EXPECT_EQ(yard.comb().GetFreeSpace(), glm::vec3(0.0f));
  EXPECT_TRUE(yard.comb().isFull);
}

TEST(HoneyComb, TakesBackOnlyExactCellsThatAreNotFreeAndSendsOneBeeForEach) {
  BeeYard yard;
  yard.AddBees(1);
  const glm::vec3 cell = yard.comb().HoneyPositions[1];  // (1.5, 0, 5)
  while (!yard.comb().isFull) yard.comb().GetFreeSpace();

  // The capture starts after the comb has been drained, so it holds only what the hand-backs below
  // write.
  engine::LogCapture log;
  yard.comb().AddFreeSpace(cell);
  EXPECT_FALSE(yard.comb().isFull);
  EXPECT_EQ(FreeCells(yard.comb()), std::vector<glm::vec3>{cell});
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"looking for Idle bee", "Idle bee"})) << "one bee sent";

  yard.comb().AddFreeSpace(cell);
  // One ten-thousandth of a unit off is already another cell: the lookup compares floats exactly
  // and does not search for the nearest cell.
  yard.comb().AddFreeSpace(cell + glm::vec3(0, 0.0001f, 0));
  yard.comb().AddFreeSpace(glm::vec3(100, 0, 5));
  EXPECT_EQ(yard.comb().FreePositions.size(), 1u) << "a free cell, a near miss and a stranger are all ignored";
  EXPECT_TRUE(log.Lines().empty()) << "and send no bee";
}

TEST(HoneyComb, AHandedBackCellIsLentAfterEveryCellThatWasAlreadyFree) {
  BeeYard yard;
  const std::vector<glm::vec3> cells = yard.comb().HoneyPositions;
  const glm::vec3 c = yard.comb().GetFreeSpace();
  // With 12 cells, i runs from 1 to 9. Together with c that makes ten cells lent, so only cells 10
  // and 11 are still free when c comes back.
  for (size_t i = 1; i + 2 < cells.size(); ++i) yard.comb().GetFreeSpace();
  yard.comb().AddFreeSpace(c);
  EXPECT_EQ(yard.comb().GetFreeSpace(), cells[cells.size() - 2]);
  EXPECT_EQ(yard.comb().GetFreeSpace(), cells.back());
  EXPECT_EQ(yard.comb().GetFreeSpace(), c);
}

// Many trips, with cells handed back in a shuffled order: the comb lends exactly as a plain
// first-in first-out line of cells would, also after it has dropped the cells lent long ago.
TEST(HoneyComb, LendsInFirstFreedOrderOverManyTrips) {
  BeeYard yard;
  game::HoneyComb& comb = yard.comb();
  std::deque<glm::vec3> line(comb.HoneyPositions.begin(), comb.HoneyPositions.end());
  std::vector<glm::vec3> lent;
  // A fixed seed makes each run repeat the same trips, so a failing trip number can be reproduced.
  // The unsigned arithmetic below wraps by definition.
  uint32_t seed = 7;
  for (int trip = 0; trip < 500; ++trip) {
    seed = seed * 1664525u + 1013904223u;
    // Lends on roughly two trips in three, and whenever nothing is lent yet. The other branch
    // therefore finds at least one lent cell: either lent is not empty, or the line is empty and
    // all the cells are out. This keeps the modulo below from dividing by zero.
    if (!line.empty() && (lent.empty() || seed % 3 != 0)) {
      ASSERT_EQ(comb.GetFreeSpace(), line.front()) << "trip " << trip;
      lent.push_back(line.front());
      line.pop_front();
    } else {
      // The shift drops the lowest bits, which repeat with short periods in this kind of
      // generator.
      const size_t pick = (seed >> 8) % lent.size();
      const glm::vec3 cell = lent[pick];
      lent.erase(lent.begin() + static_cast<std::ptrdiff_t>(pick));
      comb.AddFreeSpace(cell);
      line.push_back(cell);
    }
    // Compares the whole free list on each trip and stops at the first difference, since the comb
    // and the model would stay out of step from there on.
    ASSERT_EQ(FreeCells(comb), std::vector<glm::vec3>(line.begin(), line.end())) << "trip " << trip;
  }
}

}  // namespace
