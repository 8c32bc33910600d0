/*
 * Answers lookups by name with linear scans over the controller's lists.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

namespace engine {

// Returns the index form that transitions and defaultState store; the first match wins.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool AnimatorController::DefaultOf(std::string_view parameter) const {
  for (const auto& [name, value] : bools) {
    if (name == parameter) return value;
  }
  // An undeclared bool looks the same as one declared false; DeclaresBool tells them apart.
  return false;
}

bool AnimatorController::DeclaresBool(std::string_view parameter) const {
  return std::any_of(bools.begin(), bools.end(), [parameter](const auto& b) { return b.first == parameter; });
}

bool AnimatorController::DeclaresTrigger(std::string_view parameter) const {
  return std::find(triggers.begin(), triggers.end(), parameter) != triggers.end();
}

}  // namespace engine
