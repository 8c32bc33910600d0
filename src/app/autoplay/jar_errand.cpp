// Following the honey to the jars: walk onto the nearest standing jar until none is left.
// The player's pickup volume takes a jar it touches, so walking onto it is enough.
#include <algorithm>
#include <vector>

#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/walker.h"

namespace app::autoplay {
namespace {

constexpr float kOnJar = 0.2f;
constexpr int kFramesPerJar = 60 * 8;  // then it counts as out of reach
constexpr int kJarBudgetFrames = 60 * 60;

class JarRound : public Errand {
 public:
  JarRound() : Errand(kJarBudgetFrames) {}
  const char* Name() const override { return "pick up jars"; }

 private:
  bool Work(Senses& s) override {
    s.view.Jars(jars_);
    const Jar* jar = Nearest(s.view.PlayerPosition());
    if (!jar) {
      s.hand.Lift();
      return false;
    }
    if (!(jar->object == target_)) {
      target_ = jar->object;
      framesOnTarget_ = 0;
    }
    if (++framesOnTarget_ > kFramesPerJar || s.walker.Toward(jar->position, kOnJar, s.view, s.hand)) {
      unreachable_.push_back(target_);  // stood on it and it stayed, or never got there
    }
    return true;
  }

  const Jar* Nearest(glm::vec3 from) const {
    const Jar* nearest = nullptr;
    float best = 0.0f;
    for (const Jar& jar : jars_) {
      if (!jar.standing || std::find(unreachable_.begin(), unreachable_.end(), jar.object) != unreachable_.end()) {
        continue;
      }
      const float d = glm::distance(glm::vec2(from.x, from.z), glm::vec2(jar.position.x, jar.position.z));
      if (!nearest || d < best) {
        nearest = &jar;
        best = d;
      }
    }
    return nearest;
  }

  std::vector<Jar> jars_;
  std::vector<engine::Ref<engine::GameObject>> unreachable_;
  engine::Ref<engine::GameObject> target_;
  int framesOnTarget_ = 0;
};

}  // namespace

std::unique_ptr<Errand> PickUpJars() { return std::make_unique<JarRound>(); }

}  // namespace app::autoplay
