#pragma once
// The farm played in this process the way a player watches the screen (walk to what is
// there, press what is shown, steer the tool onto the honey that is left), with every
// finger event written down, so that the real program can replay the very same touches.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/touch_script.h"
#include "support/harvest_fixture.h"
#include "support/touch_script_builder.h"

namespace testing_support {

inline const glm::vec3 kAtStation{5.4f, 0.0f, 9.3f};  // inside the honey station's volume

// Plays the farm in this process and writes down every finger event it makes.
class RecordedPlay {
 public:
  explicit RecordedPlay(const std::string& savePath);

  engine::Scene& scene() { return game_.scene(); }
  long Frames() const { return game_.Frame(); }
  const std::string& Script() const { return script_; }
  glm::vec2 Button(const char* path) { return glm::vec2(game_.Find(path).transform().Position()); }
  bool Shown(const char* path) { return game_.Find(path).ActiveInHierarchy(); }
  glm::vec3 Player() { return game_.Find("Player").transform().Position(); }

  // The steps of `part`, from the next frame on, until its last step has ended.
  void Play(const TouchScriptBuilder& part);
  // One finger event in the next frame, which is then played. The position goes through
  // its text, so that this play and the program's replay read the very same numbers.
  void Finger(engine::TouchEvent::Kind kind, glm::vec2 at);
  template <class Done>
  bool IdleUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Idle(1);
    }
    return done();
  }
  void Idle(long frames);
  void AfterEveryFrame(std::function<void()> watch) { afterFrame_ = std::move(watch); }

  // Straight there by the stick, the larger axis at full deflection.
  void WalkTo(glm::vec3 target);
  void Tap(const char* button);

 private:
  void Record(const std::string& text);

  HarvestFixture game_;
  std::string script_;
  std::function<void()> afterFrame_;
};

// Honey cells still on the comb.
std::vector<engine::GameObject*> HoneyLeft(engine::Scene& scene);
// Jars standing on the ground, not yet touched.
std::vector<engine::GameObject*> StandingJars(engine::Scene& scene);
// One press of the tool onto `cell`: over it with a free finger, then down through it
// until it is scraped off; the finger lifts again.
void ScrapeOff(RecordedPlay& play, engine::Ref<engine::GameObject> cell);
// Every honey cell on the comb, lowest first; false when some is left.
bool ScrapeAllHoney(RecordedPlay& play);
// Garden_2 lies right of the path as Garden_1 lies left of it: the same work, mirrored in.
void PlantAndWaterGarden2(RecordedPlay& play);

}  // namespace testing_support
