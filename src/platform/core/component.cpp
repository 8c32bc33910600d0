#include "platform/core/component.h"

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

}  // namespace engine
