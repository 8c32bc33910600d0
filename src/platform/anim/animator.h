#pragma once
// Animator: named bool and trigger parameters driving an animation controller from the
// scene data (states, transitions, clips). Game code only sets parameters; the scene's
// AnimationSystem advances every active, enabled Animator once a frame.
//
// Without a controller an Animator just keeps its parameters. A trigger stays set until a
// transition that needs it is taken (or it is reset). Each frame the current state's clip
// is sampled and written to the objects its curves name; a clip that does not loop holds
// its last pose by writing it once and then nothing more, so game code may move those
// objects afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/component_type.h"

namespace engine {

class AnimatorController;
class PoseCache;
struct AnimatorState;
struct AnimatorTransition;

class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // a declared bool not yet set reads its default
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Every bool parameter with its value, in the order they were first set or declared.
  using BoolList = std::vector<std::pair<std::string, bool>, PooledAllocator<std::pair<std::string, bool>>>;
  const BoolList& Bools() const { return bools_; }

  // Playback, advanced by the animation system; the poses it writes come from `poses`.
  void Tick(float deltaTime, PoseCache& poses);
  const AnimatorState* CurrentState() const;      // null before the first tick, or without states
  float StateTime() const { return stateTime_; }  // seconds in the current state, times its speed

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Every curve of the controller's clips must find its object (and blend shapes a skinned
  // mesh renderer) below this one.
  std::string Validate() const override;

  static void Reflect(Fields<Animator>& f) { f.Field("controller", &Animator::controller); }

 private:
  void Bind();
  void SeedDeclaredBools();
  bool TakeTransition();
  bool Allows(const AnimatorTransition& t) const;
  void Enter(int state);
  void ApplyPose(PoseCache& poses);

  // Pooled: animators are cloned with flowers and bees, and their lists come and go with them.
  BoolList bools_;
  std::vector<std::string, PooledAllocator<std::string>> triggers_;  // set and not yet consumed
  const AnimatorController* boundTo_ = nullptr;
  std::vector<Handle, PooledAllocator<Handle>> targets_;  // per curve of every state: its object, or its renderer
  int state_ = -1;
  float stateTime_ = 0.0f;
  bool justEntered_ = false;  // the state's first pose is its time 0
  bool poseHeld_ = false;
  bool conditionsChanged_ = true;  // a parameter was set or the state entered since the last look
};

}  // namespace engine
