#include "platform/core/component.h"

#include "platform/core/block_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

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

// Components are made and dropped all through play (clones of flowers, honey, coins), so
// their memory comes from the game's block pool. Over-aligned ones go to the heap as usual.
void* Component::operator new(std::size_t size) { return SharedBlocks().Take(size); }

void Component::operator delete(void* block, std::size_t size) noexcept { SharedBlocks().Give(block, size); }

void* Component::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void Component::operator delete(void* block, std::size_t /*size*/, std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}

}  // namespace engine
