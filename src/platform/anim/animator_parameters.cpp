// An animator's bool and trigger parameters.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
  // Set even when the value stays the same, which costs TakeTransition no more than one full pass
  // over the transitions.
  conditionsChanged_ = true;
  for (auto& [key, v] : bools_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [key, v] : bools_) {
    if (key == name) return v;
  }
  // Without a controller, a bool that was never set reads false.
  return controller && controller->DefaultOf(name);
}

void Animator::SetTrigger(std::string_view name) {
  conditionsChanged_ = true;
  // Kept once however often it is set, so two calls before a tick still fire one transition.
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  conditionsChanged_ = true;
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

}  // namespace engine
