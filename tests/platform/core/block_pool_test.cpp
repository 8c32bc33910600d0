// The block pool: blocks of any size in use at once never share memory, a block given back
// serves the next request of its size class, and a warm pool no longer goes to the heap.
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
  std::vector<Taken> taken = TakeAndFill(pool, 40);
  ExpectIntact(taken);
  for (const Taken& t : taken) pool.Give(t.block, t.size);
  const size_t warm = pool.HeapBlocks();

  taken = TakeAndFill(pool, 40);
  ExpectIntact(taken);
  // Only the blocks past the largest class (4096, 4097 and 9000 bytes) went to the heap again.
  EXPECT_EQ(pool.HeapBlocks() - warm, 3u * 40);
  for (const Taken& t : taken) pool.Give(t.block, t.size);
}

TEST_F(BlockPoolTest, AnEmptyClassTakesASlabSoAGrowingGameRarelyGoesToTheHeap) {
  std::vector<void*> frames;
  for (int i = 0; i < 100; ++i) frames.push_back(pool.Take(200));
  // 4 KiB slabs of 208-byte blocks: nineteen to a slab.
  EXPECT_EQ(pool.HeapBlocks(), 6u);
  for (void* f : frames) pool.Give(f, 200);
}

}  // namespace
