#pragma once
// An animator controller (scene section "controllers"): the parameters an Animator
// offers, the states it can be in (each playing a clip, or none) and the transitions
// between them. Transitions are tried in the order listed, from the current state or from
// "any" state; the first whose conditions all hold is taken, at most one a frame, and
// enters its state at time 0. A transition from "any" state into the current one is taken
// only when it needs a trigger (restarting the state); a bool alone would restart it in
// every frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnimationClip;

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the state animates nothing
  float speed = 1.0f;
  bool loop = false;        // the clip's own flag unless the state overrides it
  size_t firstBinding = 0;  // where this state's curves start in an Animator's target table
};

struct BoolCondition {
  std::string parameter;
  bool value = false;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<BoolCondition> bools;
  std::string trigger;  // empty: none; consumed when this transition is taken
  float exitTime = -1;  // fraction of the clip played, loops counted; negative: none
};

class AnimatorController {
 public:
  std::vector<std::pair<std::string, bool>> bools;  // declared bool parameters, with defaults
  std::vector<std::string> triggers;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
  size_t bindingCount = 0;  // curves of all states' clips together

  int FindState(std::string_view name) const;  // -1 when there is none
  // The declared default of a bool, false for one not declared.
  bool DefaultOf(std::string_view parameter) const;
  bool DeclaresBool(std::string_view parameter) const;
  bool DeclaresTrigger(std::string_view parameter) const;
};

}  // namespace engine
