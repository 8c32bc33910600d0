#pragma once
// Recycled blocks of memory in size classes, for the things the game makes and drops in play
// (objects, components and their lists, coroutine frames, material copies, animators' lists,
// Bullet's objects). A block given back goes on its class's free list and the next request
// of that class takes it, so a game that keeps making and dropping such things stops going
// to the heap once warm. Small classes (under 4 KiB, in steps of the granule) are filled a
// slab of several blocks at a time; larger blocks, up to 1 MiB, come in powers of two, so a
// list that doubles finds the room its shorter self gave back. Slabs and large blocks are
// carved from one reserve taken from the heap at the first need: its pages cost memory only
// once touched, and a farm that grows takes no more from the heap until the reserve is
// spent. Pooled blocks are kept, never handed back to the heap; blocks over 1 MiB come and
// go on the heap. One thread only (the game's).
#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class BlockPool {
 public:
  static constexpr size_t kGranule = alignof(std::max_align_t);
  static constexpr size_t kClasses = 256;  // small blocks, under 4 KiB
  static constexpr size_t kSlabBytes = 4096;
  static constexpr size_t kLargeClasses = 9;  // 4 KiB to 1 MiB; larger ones come and go on the heap
  static constexpr size_t kLargestBlock = kSlabBytes << (kLargeClasses - 1);

  using HeapTake = void* (*)(size_t size);
  using HeapGive = void (*)(void* block);
  // reserveBytes 0: each slab and large block is taken from the heap on its own.
  constexpr BlockPool(HeapTake take, HeapGive give, size_t reserveBytes = 0)
      : heapTake_(take), heapGive_(give), reserveBytes_(reserveBytes) {}

  void* Take(size_t size);
  void Give(void* block, size_t size) noexcept;
  size_t HeapBlocks() const { return heapBlocks_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kAllClasses = kClasses + kLargeClasses;
  static size_t ClassOf(size_t size);
  static size_t BytesOf(size_t sizeClass);
  void PushFree(size_t sizeClass, void* block) noexcept;
  unsigned char* Carve(size_t bytes);

  HeapTake heapTake_;
  HeapGive heapGive_;
  size_t reserveBytes_;
  unsigned char* reserve_ = nullptr;
  size_t reserveLeft_ = 0;
  std::array<FreeBlock*, kAllClasses> free_{};
  size_t heapBlocks_ = 0;
};

// The game's pool, on operator new.
BlockPool& SharedBlocks();

// A standard allocator on the game's pool, for containers that are made and dropped, or
// grow, in play.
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

template <class T>
using PooledVector = std::vector<T, PooledAllocator<T>>;

}  // namespace engine
