#include "platform/core/block_pool.h"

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
  ++heapBlocks_;
  return heapTake_(c == 0 ? kGranule : c * kGranule);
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
