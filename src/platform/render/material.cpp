#include "platform/render/material.h"

#include <memory>
#include <new>

#include "platform/math/math.h"

namespace engine {

namespace {
// Copies come and go with colour fades and renderers' own materials. Each is made in one
// block (with its holders' count) that goes back to a free list when the last holder drops
// it, and the next copy takes it: making a copy in play needs no allocation.
template <class T>
struct RecyclingAllocator {
  using value_type = T;
  RecyclingAllocator() = default;
  template <class U>
  RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n != 1 || !freeBlocks) return std::allocator<T>().allocate(n);
    Block* b = freeBlocks;
    freeBlocks = b->next;
    return reinterpret_cast<T*>(b);
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) return std::allocator<T>().deallocate(p, n);
    freeBlocks = ::new (static_cast<void*>(p)) Block{freeBlocks};
  }
  friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }

 private:
  struct Block {
    Block* next;
  };
  static_assert(sizeof(T) >= sizeof(Block) && alignof(T) >= alignof(Block));
  static inline Block* freeBlocks = nullptr;  // blocks of a T, kept as long as the program
};
}  // namespace

std::shared_ptr<Material> Material::Copy(const Material& source) {
  return std::allocate_shared<Material>(RecyclingAllocator<Material>(), source);
}

void Material::LerpColorToward(Color target, float t) { color_ = math::Lerp(color_, target, t); }

}  // namespace engine
