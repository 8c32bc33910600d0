/*
 * Serves small blocks from one free list per size class and passes larger requests to the heap
 * functions the pool was built with. Take pops a free block or cuts a new slab, and Give returns a
 * block through PushFree. Give finds the list from the size alone, so that size must fall in the
 * same class as the one given to Take.
 */
#include "platform/core/block_pool.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define BEEYARD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BEEYARD_ASAN 1
#endif
#endif
#ifdef BEEYARD_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {
// Under the address sanitizer a free block stays poisoned, so a use after it was given back
// is still caught although the memory never returns to the heap.
void Poison(void* block, size_t bytes) {
#ifdef BEEYARD_ASAN
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block, (void)bytes;
#endif
}
void Unpoison(void* block, size_t bytes) {
#ifdef BEEYARD_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block, (void)bytes;
#endif
}
}  // namespace

void BlockPool::PushFree(size_t c, void* block) noexcept {
  // The link lives inside the free block itself, so it is written before poisoning and, in Take,
  // read only after unpoisoning.
  free_[c] = ::new (block) FreeBlock{free_[c]};
  Poison(block, c == 0 ? kGranule : c * kGranule);
}

void* BlockPool::Take(size_t size) {
  const size_t c = ClassOf(size);
  if (c >= kClasses) {
    ++heapBlocks_;
    return heapTake_(size);
  }
  if (FreeBlock* b = free_[c]) {
    Unpoison(b, c == 0 ? kGranule : c * kGranule);
    free_[c] = b->next;
    return b;
  }
  const size_t bytes = c == 0 ? kGranule : c * kGranule;
  // A 48-byte class gets 4096 / 48 = 85 blocks: one is returned, 84 go on the free list.
  const size_t count = std::max<size_t>(1, kSlabBytes / bytes);
  ++heapBlocks_;
  auto* slab = static_cast<unsigned char*>(heapTake_(bytes * count));
  for (size_t i = 1; i < count; ++i) PushFree(c, slab + i * bytes);
  return slab;
}

void BlockPool::Give(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c >= kClasses) return heapGive_(block);
  PushFree(c, block);
}

namespace {
void* NewBlock(size_t size) { return ::operator new(size); }
void DeleteBlock(void* block) { ::operator delete(block); }
// Initialised at compile time, so static initialisers can already use it.
constinit BlockPool gShared(NewBlock, DeleteBlock);
}  // namespace

BlockPool& SharedBlocks() { return gShared; }

}  // namespace engine
