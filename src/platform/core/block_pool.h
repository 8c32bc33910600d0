#pragma once
// Recycled blocks of memory in size classes, for the small things the game makes and drops
// in play (coroutine frames, material copies, animators' lists, Bullet's objects). A block
// given back goes on its class's free list and the next request of that class takes it, so
// a game that keeps making and dropping such things stops going to the heap once warm. An
// empty class takes a slab of several blocks at once, so a farm that grows goes to the
// heap a few times rather than once for every new thing. Blocks are kept, never handed
// back to the heap. One thread only (the game's).
#include <array>
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  static constexpr size_t kGranule = alignof(std::max_align_t);
  static constexpr size_t kClasses = 256;  // blocks under 4 KiB; larger ones come and go on the heap
  static constexpr size_t kSlabBytes = 4096;

  using HeapTake = void* (*)(size_t size);
  using HeapGive = void (*)(void* block);
  constexpr BlockPool(HeapTake take, HeapGive give) : heapTake_(take), heapGive_(give) {}

  void* Take(size_t size);
  void Give(void* block, size_t size) noexcept;
  size_t HeapBlocks() const { return heapBlocks_; }  // slabs and large blocks taken from the heap so far

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }
  void PushFree(size_t sizeClass, void* block) noexcept;

  HeapTake heapTake_;
  HeapGive heapGive_;
  std::array<FreeBlock*, kClasses> free_{};
  size_t heapBlocks_ = 0;
};

// The game's pool, on operator new.
BlockPool& SharedBlocks();

// A standard allocator on the game's pool, for containers that are made and dropped in play.
template <class T>
struct PooledAllocator {
  using value_type = T;
  static_assert(alignof(T) <= BlockPool::kGranule);
  PooledAllocator() = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(SharedBlocks().Take(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { SharedBlocks().Give(p, n * sizeof(T)); }
  friend bool operator==(const PooledAllocator&, const PooledAllocator&) { return true; }
};

}  // namespace engine
