#include "platform/core/block_pool.h"

#include <algorithm>

namespace engine {

void* BlockPool::Take(size_t size) {
  const size_t c = ClassOf(size);
  if (c >= kClasses) {
    ++heapBlocks_;
    return heapTake_(size);
  }
  if (FreeBlock* b = free_[c]) {
    free_[c] = b->next;
    return b;
  }
  const size_t bytes = c == 0 ? kGranule : c * kGranule;
  const size_t count = std::max<size_t>(1, kSlabBytes / bytes);
  ++heapBlocks_;
  auto* slab = static_cast<unsigned char*>(heapTake_(bytes * count));
  for (size_t i = 1; i < count; ++i) free_[c] = ::new (slab + i * bytes) FreeBlock{free_[c]};
  return slab;
}

void BlockPool::Give(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c >= kClasses) return heapGive_(block);
  free_[c] = ::new (block) FreeBlock{free_[c]};
}

namespace {
void* NewBlock(size_t size) { return ::operator new(size); }
void DeleteBlock(void* block) { ::operator delete(block); }
constinit BlockPool gShared(NewBlock, DeleteBlock);
}  // namespace

BlockPool& SharedBlocks() { return gShared; }

}  // namespace engine
