/*
 * Turns the bones above a hand, a little at a time, until the hand meets the target. Each late
 * update first settles which bones belong to the chain, then records everything the solver will
 * read, and solves only if that differs from the last solve's start. The rotations noted before
 * the first turn outlive the solves, so that leaving the chain or disabling the component can undo
 * them.
 */
#include "platform/anim/limb_ik.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/math/math.h"

namespace engine {

BEEYARD_COMPONENT(LimbIK);

namespace {
constexpr int kIterations = 12;
constexpr float kReachedSq = 1e-6f;    // within a millimetre
constexpr float kNoLengthSq = 1e-12f;  // a vector too short to have a direction

// Bit by bit, so that only a start the solver would see as exactly the same matches.
bool SamePlacement(const auto& a, const auto& b) {
  return a.transform == b.transform && math::SameBits(a.position, b.position) &&
         math::SameBits(a.rotation, b.rotation) && math::SameBits(a.scale, b.scale);
}

bool SameStart(const auto& a, const auto& b) {
  if (!math::SameBits(a.goal, b.goal) || a.count != b.count || !SamePlacement(a.base, b.base)) return false;
  // Runs to count inclusive, because slot 0 is the hand and the bones fill 1 to count.
  for (int i = 0; i <= a.count; ++i) {
    if (!SamePlacement(a.own[i], b.own[i])) return false;
  }
  return true;
}
}  // namespace

Transform& LimbIK::Hand() const { return hand ? *hand : transform(); }

int LimbIK::Bones(Chain& out, int wanted) const {
  int count = 0;
  for (Transform* bone = Hand().Parent(); bone && count < wanted; bone = bone->Parent()) out[count++] = bone;
  return count;
}

// Bones new to the chain are noted before they are first turned; bones that left it get
// their own rotation back.
void LimbIK::Remember(const Chain& bones, int found, int count) {
  for (int i = remembered_; i < count; ++i) ownPose_[i] = bones[i]->LocalRotation();
  // With a chain cut from 3 bones to 2, slot 2 gets its rotation back. The bound by `found` keeps
  // the loop off empty slots when the hierarchy above the hand has become shorter.
  for (int i = count; i < std::min(remembered_, found); ++i) bones[i]->SetLocalRotation(ownPose_[i]);
  remembered_ = count;
}

void LimbIK::LateUpdate() {
  Chain bones{};
  const int length = std::clamp(chainLength, 0, kMaxChain);
  // Looks as far up as the longer of the new and the remembered chain, so bones that just dropped
  // out can still be restored.
  const int found = Bones(bones, std::max(length, remembered_));
  const int count = std::min(found, length);
  Remember(bones, found, count);
  if (!target || count <= 0) return;
  // Must be taken before Solve, which overwrites the rotations it records.
  const SolveStart start = StartOf(bones, count, target->Position());
  if (solved_ && SameStart(start, lastStart_)) {
    for (int i = 0; i < count; ++i) bones[i]->RestoreLocalRotation(lastResult_[i]);
    return;
  }
  Solve(bones, count, start.goal);
  for (int i = 0; i < count; ++i) lastResult_[i] = bones[i]->LocalRotation();
  lastStart_ = start;
  solved_ = true;
}

LimbIK::SolveStart LimbIK::StartOf(const Chain& bones, int count, glm::vec3 goal) const {
  SolveStart start;
  start.goal = goal;
  start.count = count;
  if (const Transform* base = bones[count - 1]->Parent()) {
    start.base = {base, base->Position(), base->Rotation(), base->LossyScale()};
  }
  const Transform& end = Hand();
  start.own[0] = {&end, end.LocalPosition(), end.LocalRotation(), end.LocalScale()};
  for (int i = 0; i < count; ++i) {
    const Transform& bone = *bones[i];
    start.own[i + 1] = {&bone, bone.LocalPosition(), bone.LocalRotation(), bone.LocalScale()};
  }
  return start;
}

void LimbIK::OnDisable() {
  Chain bones{};
  // A count of 0 puts every remembered bone back and empties the memory, so the next enable notes
  // fresh rotations.
  Remember(bones, Bones(bones, remembered_), 0);
}

void LimbIK::Solve(const Chain& bones, int count, glm::vec3 goal) const {
  const Transform& end = Hand();
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    // Starts at the bone nearest the hand; positions are read anew for each joint because the turn
    // before it moved the hand.
    for (int i = 0; i < count; ++i) {
      Transform& joint = *bones[i];
      const glm::vec3 pivot = joint.Position();
      const glm::vec3 toEnd = end.Position() - pivot;
      const glm::vec3 toGoal = goal - pivot;
      // A joint lying on the hand or on the goal gives no direction to normalize, so it sits out
      // this pass.
      if (glm::dot(toEnd, toEnd) < kNoLengthSq || glm::dot(toGoal, toGoal) < kNoLengthSq) continue;
      const glm::quat turn = glm::rotation(glm::normalize(toEnd), glm::normalize(toGoal));
      joint.SetRotation(glm::normalize(turn * joint.Rotation()));
    }
    const glm::vec3 miss = goal - end.Position();
    if (glm::dot(miss, miss) < kReachedSq) return;
  }
}

}  // namespace engine
