#pragma once
// The tween runner: a scene service and the frame's tween stage. It keeps every tween in a
// pool of records, so steady play allocates nothing, and updates them in the order they
// were started. Tweens started during an update (from a completion callback) join the
// next one.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/block_pool.h"
#include "platform/core/handle.h"
#include "platform/loop/frame_loop.h"
#include "platform/tween/tween.h"

namespace engine {

class Material;
class Scene;

class TweenRunner : public FrameStage {
 public:
  enum class Channel : unsigned char { Position, PositionY, LocalRotation, LocalScale, LocalScaleX, Alpha };

  // What a new tween animates: from `from` to `to` (PositionY, LocalScaleX and Alpha use
  // x only; LocalRotation uses fromRotation and the turn `axis` by `angle` radians).
  struct Motion {
    Channel channel = Channel::Position;
    Handle owner;                        // the target's object
    std::shared_ptr<Material> material;  // Alpha: the material faded
    float duration = 0.0f;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat fromRotation = glm::identity<glm::quat>();
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;
  };

  explicit TweenRunner(Scene& scene);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  Tween Start(const Motion& motion);
  void RunStage() override;
  size_t ActiveCount() const;  // started and not yet ended

 private:
  friend class Tween;
  struct Record {
    Motion motion;
    uint32_t generation = 0;
    bool live = false;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    int loopsLeft = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    double elapsed = 0.0;
    TweenCallback onComplete;
  };

  static Record* Find(const Tween& tween);  // null once it has ended, or for a tween that does nothing
  void Advance(uint32_t index, float deltaTime);
  void BeginNextLoop(Record& r);
  void Finish(uint32_t index);
  void Compact();

  Scene& scene_;
  PooledVector<Record> records_;
  PooledVector<uint32_t> free_;     // records ready for reuse
  PooledVector<uint32_t> running_;  // start order
  PooledVector<uint32_t> joining_;  // started since the last update
};

}  // namespace engine
