#pragma once
// Animator: named bool and trigger parameters driving an animation controller from the
// scene data (states, transitions, clips). Game code only sets parameters; the animation
// module evaluates the controller once a frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_type.h"

namespace engine {

class AnimatorController;

class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Every bool parameter with its value, in the order they were first set or declared.
  const std::vector<std::pair<std::string, bool>>& Bools() const { return bools_; }

  static void Reflect(Fields<Animator>& f) { f.Field("controller", &Animator::controller); }

 private:
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;  // set and not yet consumed by a transition
};

}  // namespace engine
