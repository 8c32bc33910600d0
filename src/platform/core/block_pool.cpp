#include "platform/core/block_pool.h"

#include <algorithm>
#include <bit>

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

size_t BlockPool::ClassOf(size_t size) {
  const size_t small = (size + kGranule - 1) / kGranule;
  if (small < kClasses) return small;
  if (size > kLargestBlock) return kAllClasses;  // not pooled
  // Where the small classes end short of 4 KiB (a granule under 16 bytes), the first large
  // class takes the sizes between.
  return kClasses + std::bit_width(std::bit_ceil(std::max(size, kSlabBytes)) / kSlabBytes) - 1;
}

size_t BlockPool::BytesOf(size_t c) {
  if (c < kClasses) return c == 0 ? kGranule : c * kGranule;
  return kSlabBytes << (c - kClasses);
}

void BlockPool::PushFree(size_t c, void* block) noexcept {
  free_[c] = ::new (block) FreeBlock{free_[c]};
  Poison(block, BytesOf(c));
}

unsigned char* BlockPool::Carve(size_t bytes) {
  if (!reserve_ && reserveBytes_ > 0) {
    ++heapBlocks_;
    reserve_ = static_cast<unsigned char*>(heapTake_(reserveBytes_));
    reserveLeft_ = reserveBytes_;
    Poison(reserve_, reserveLeft_);
  }
  if (reserveLeft_ < bytes) {
    ++heapBlocks_;
    return static_cast<unsigned char*>(heapTake_(bytes));
  }
  unsigned char* carved = reserve_;
  reserve_ += bytes;
  reserveLeft_ -= bytes;
  Unpoison(carved, bytes);
  return carved;
}

void* BlockPool::Take(size_t size) {
  const size_t c = ClassOf(size);
  if (c == kAllClasses) {
    ++heapBlocks_;
    return heapTake_(size);
  }
  const size_t bytes = BytesOf(c);
  if (FreeBlock* b = free_[c]) {
    Unpoison(b, bytes);
    free_[c] = b->next;
    return b;
  }
  const size_t count = c < kClasses ? std::max<size_t>(1, kSlabBytes / bytes) : 1;
  unsigned char* slab = Carve(bytes * count);
  for (size_t i = 1; i < count; ++i) PushFree(c, slab + i * bytes);
  return slab;
}

void BlockPool::Give(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c == kAllClasses) return heapGive_(block);
  PushFree(c, block);
}

namespace {
void* NewBlock(size_t size) { return ::operator new(size); }
void DeleteBlock(void* block) { ::operator delete(block); }
// The autoplay farm carves about 1.4 MiB in 40 game minutes; farms far larger than the
// game's own go on to the heap a slab at a time.
constexpr size_t kSharedReserve = 8 << 20;
constinit BlockPool gShared(NewBlock, DeleteBlock, kSharedReserve);
}  // namespace

BlockPool& SharedBlocks() { return gShared; }

}  // namespace engine
