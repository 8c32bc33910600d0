#include "platform/physics/bullet_memory.h"

#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/block_pool.h"

namespace engine {
namespace {
// Bullet frees a block without saying its size, so each block starts with a header that
// keeps it. Bullet aligns inside the block itself.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Malloc(size_t size) {
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void Free(void* block) { std::free(block); }

// Apart from the game's pool, on malloc as Bullet's own memory was: the count is Bullet's alone.
// The autoplay farm's world carves about 1.2 MiB of its reserve.
constexpr size_t kBulletReserve = 4 << 20;
constinit BlockPool gBulletBlocks(Malloc, Free, kBulletReserve);

void* Allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(gBulletBlocks.Take(kHeader + size));
  *reinterpret_cast<size_t*>(block) = kHeader + size;
  return block + kHeader;
}

void Release(void* memory) {
  if (!memory) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
  gBulletBlocks.Give(block, *reinterpret_cast<size_t*>(block));
}
}  // namespace

void UseBulletMemoryPool() {
  // Bullet must not have allocated anything yet: a block from the default allocator has
  // no header to give it back by.
  static const bool installed = (btAlignedAllocSetCustom(Allocate, Release), true);
  (void)installed;
}

size_t BulletHeapAllocations() { return gBulletBlocks.HeapBlocks(); }

}  // namespace engine
