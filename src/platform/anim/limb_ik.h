#pragma once
// LimbIK: bends a chain of bones so that the hand reaches for a target, solved in the
// after-update step (after the animation has posed the bones) by cyclic coordinate descent.
//
// The hand is `hand`, or this component's own object when `hand` is unset. The chain is
// the `chainLength` objects above the hand (its parent, the parent's parent, ...): those
// are turned, the hand itself only rides along. A target out of reach leaves the chain
// stretched toward it. Bones keep the pose the solver left them in from frame to frame;
// when the solver is disabled, or a bone drops out of a shortened chain, the bone gets
// back the local rotation it had before the solver first turned it. A frame that hands the
// solver exactly what the last solve started from (the same goal, bones, hand and the
// placement they hang from) takes the last solve's result without solving again.
#include <array>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component_type.h"

namespace engine {

class LimbIK : public Component {
 public:
  static constexpr int kMaxChain = 16;

  Ref<Transform> target;
  int32_t chainLength = 2;
  Ref<Transform> hand;

  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(Fields<LimbIK>& f) {
    f.Field("target", &LimbIK::target).Field("chainLength", &LimbIK::chainLength).Field("hand", &LimbIK::hand);
  }

 private:
  Transform& Hand() const;
  using Chain = std::array<Transform*, kMaxChain>;
  int Bones(Chain& out, int wanted) const;  // nearest the hand first; how many there are
  void Remember(const Chain& bones, int found, int count);
  void Solve(const Chain& bones, int count, glm::vec3 goal) const;

  // Everything the solver reads: the goal, the bones' and the hand's own placements and
  // the world placement of what the chain hangs from.
  struct Placement {
    const Transform* transform = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 scale{1.0f};
  };
  struct SolveStart {
    glm::vec3 goal{0.0f};
    int count = 0;
    Placement base;                            // world; no transform: the scene root
    std::array<Placement, kMaxChain + 1> own;  // local: the hand, then the bones
  };
  SolveStart StartOf(const Chain& bones, int count, glm::vec3 goal) const;

  // Local rotations from before the solver turned each bone, nearest the hand first.
  std::array<glm::quat, kMaxChain> ownPose_{};
  int remembered_ = 0;
  // The last solve: what it started from and the bones' local rotations it left.
  bool solved_ = false;
  SolveStart lastStart_;
  std::array<glm::quat, kMaxChain> lastResult_{};
};

}  // namespace engine
