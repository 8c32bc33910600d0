#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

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

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->scene().OnEnabledChanged(*this);
}

void Component::StartRoutine(Routine routine) {
  owner_->scene().Routines().Start(owner_->handle(), std::move(routine));
}

// ---- storage -------------------------------------------------------------------------

namespace {
// Freed blocks by size class, in steps of the platform's plain alignment. A block is made
// for the top size of its class, so any component of that class fits a reused one. Larger
// components (none the game clones) and over-aligned ones go to the heap as usual.
constexpr size_t kStep = alignof(std::max_align_t);
constexpr size_t kPooledClasses = 256;  // up to 4 KiB

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* gFreeBlocks[kPooledClasses + 1] = {};  // the game's components live on one thread

size_t SizeClass(size_t size) { return (size + kStep - 1) / kStep; }

// Under the address sanitizer a pooled block stays poisoned past its link, so a use after
// destruction is still caught although the memory is never handed back, and the leak
// checker, which reads no poisoned memory, still finds every block through the links.
#ifdef BEEYARD_ASAN
void Poison(void* block, size_t size) {
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), size - sizeof(FreeBlock));
}
void Unpoison(void* block, size_t size) { ASAN_UNPOISON_MEMORY_REGION(block, size); }
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif
}  // namespace

void* Component::operator new(std::size_t size) {
  const size_t sizeClass = SizeClass(size);
  if (sizeClass > kPooledClasses) return ::operator new(size);
  const size_t blockSize = sizeClass * kStep;
  FreeBlock* block = gFreeBlocks[sizeClass];
  if (!block) return ::operator new(blockSize);
  Unpoison(block, blockSize);
  gFreeBlocks[sizeClass] = block->next;
  return block;
}

void Component::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  const size_t sizeClass = SizeClass(size);
  if (sizeClass > kPooledClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = gFreeBlocks[sizeClass];
  gFreeBlocks[sizeClass] = freed;
  Poison(block, sizeClass * kStep);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void Component::operator delete(void* block, std::size_t /*size*/, std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}

}  // namespace engine
