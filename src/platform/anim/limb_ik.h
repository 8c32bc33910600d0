#pragma once
// LimbIK: bends a chain of bones so that the hand reaches for a target, solved in the
// after-update step (after the animation has posed the bones) by cyclic coordinate descent.
//
// The hand is `hand`, or this component's own object when `hand` is unset. The chain is
// the `chainLength` objects above the hand (its parent, the parent's parent, ...): those
// are turned, the hand itself only rides along. A target out of reach leaves the chain
// stretched toward it. Bones keep the pose the solver left them in from frame to frame;
// when the solver is disabled, or a bone drops out of a shortened chain, the bone gets
// back the local rotation it had before the solver first turned it.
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

  // Local rotations from before the solver turned each bone, nearest the hand first.
  std::array<glm::quat, kMaxChain> ownPose_{};
  int remembered_ = 0;
};

}  // namespace engine
