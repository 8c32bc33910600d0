// The block pool: blocks of any size in use at once never share memory, a block given back
// serves the next request of its size class, a warm pool no longer goes to the heap, and a
// reserve serves a growing pool until it is spent.
#include "platform/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using engine::BlockPool;

// The heap as the pool sees it; what the pool keeps is freed when a test ends.
std::vector<void*> gHeld;
void* Malloc(size_t size) { return gHeld.emplace_back(std::malloc(size)); }
void Free(void* block) {
  std::erase(gHeld, block);
  std::free(block);
}

class BlockPoolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (void* block : gHeld) std::free(block);
    gHeld.clear();
  }
  BlockPool pool{Malloc, Free};
};

struct Taken {
  unsigned char* block;
  size_t size;
};

// Sizes across the classes, the slab edges and past the largest class.
const std::vector<size_t> kSizes = {0, 1, 8, 16, 17, 100, 255, 1000, 2048, 2049, 4096, 4097, 9000};

std::vector<Taken> TakeAndFill(BlockPool& pool, int rounds) {
  std::vector<Taken> taken;
  for (int r = 0; r < rounds; ++r) {
    for (size_t size : kSizes) {
      auto* block = static_cast<unsigned char*>(pool.Take(size));
      std::memset(block, static_cast<int>(taken.size() & 0xff), size);
      taken.push_back({block, size});
    }
  }
  return taken;
}

void ExpectIntact(const std::vector<Taken>& taken) {
  for (size_t i = 0; i < taken.size(); ++i) {
    for (size_t b = 0; b < taken[i].size; ++b) {
      ASSERT_EQ(taken[i].block[b], static_cast<unsigned char>(i & 0xff)) << "block " << i << " byte " << b;
    }
  }
}

TEST_F(BlockPoolTest, BlocksInUseNeverOverlapAndGivenBackOnesServeTheSameSizesAgain) {
  // Without a reserve, and with one that runs out early in the first round.
  for (size_t reserve : {size_t{0}, size_t{64} << 10}) {
    SCOPED_TRACE(reserve);
    BlockPool tried{Malloc, Free, reserve};
    std::vector<Taken> taken = TakeAndFill(tried, 40);
    ExpectIntact(taken);
    for (const Taken& t : taken) tried.Give(t.block, t.size);
    const size_t warm = tried.HeapBlocks();

    taken = TakeAndFill(tried, 40);
    ExpectIntact(taken);
    EXPECT_EQ(tried.HeapBlocks(), warm) << "every size, up to the large ones, was served again from the pool";
    for (const Taken& t : taken) tried.Give(t.block, t.size);
  }
}

TEST_F(BlockPoolTest, AnEmptyClassTakesASlabSoAGrowingGameRarelyGoesToTheHeap) {
  std::vector<void*> frames;
  for (int i = 0; i < 100; ++i) frames.push_back(pool.Take(200));
  // 4 KiB slabs of 208-byte blocks: nineteen to a slab.
  EXPECT_EQ(pool.HeapBlocks(), 6u);
  for (void* f : frames) pool.Give(f, 200);
}

TEST_F(BlockPoolTest, AReserveServesSlabsAndLargeBlocksUntilSpentThenTheHeapDoes) {
  BlockPool reserved{Malloc, Free, 64 << 10};
  std::vector<void*> frames;
  for (int i = 0; i < 100; ++i) frames.push_back(reserved.Take(200));
  void* list = reserved.Take(32 << 10);
  EXPECT_EQ(reserved.HeapBlocks(), 1u) << "six slabs and a large block, all from the one reserve";
  void* longer = reserved.Take(32 << 10);
  EXPECT_EQ(reserved.HeapBlocks(), 2u) << "the reserve has no room for a second one";
  EXPECT_EQ(gHeld.size(), 2u);
  for (void* f : frames) reserved.Give(f, 200);
  reserved.Give(list, 32 << 10);
  reserved.Give(longer, 32 << 10);
}

TEST_F(BlockPoolTest, ALargeBlockServesAnyRequestOfItsPowerOfTwoAndHugeOnesGoBackToTheHeap) {
  // A list that grows by doubling leaves its shorter room to the next list of that length.
  void* eightK = pool.Take(8 << 10);
  void* sixteenK = pool.Take(16 << 10);
  pool.Give(eightK, 8 << 10);
  EXPECT_EQ(pool.Take(5000), eightK) << "5000 bytes round up to 8 KiB";
  EXPECT_EQ(pool.HeapBlocks(), 2u);

  const size_t huge = BlockPool::kLargestBlock + 1;
  void* block = pool.Take(huge);
  pool.Give(block, huge);
  EXPECT_EQ(gHeld.size(), 2u) << "the block over the largest class was handed back";
  pool.Give(eightK, 5000);
  pool.Give(sixteenK, 16 << 10);
}

}  // namespace
