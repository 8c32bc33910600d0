#pragma once
// The autoplay bot: plays the farm from a first launch by touch alone, like a person
// holding the phone. Every frame it looks at the screen (FarmView), lets the current
// errand act through its one finger, and, when that errand is over, asks the planner for
// the next. Once a game minute it prints a progress line, "autoplay: ...", where the game's log lines go.
// While it plays it is a service of the scene, so the report can tell what it did.
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/planner.h"
#include "app/autoplay/tally.h"
#include "app/autoplay/walker.h"
#include "platform/core/result.h"

namespace engine {
class Scene;
class TouchTracker;
}  // namespace engine

namespace app::autoplay {

class Bot {
 public:
  // Fails, saying why, when the scene is no farm that the bot can play.
  static engine::Result<std::unique_ptr<Bot>> Create(engine::Scene& scene);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // The touch feeder of the session: this frame's finger events.
  void Feed(long frame, engine::TouchTracker& touches);
  const Tally& tally() const { return tally_; }
  // The errand under way, for a person watching ("tend plot", "scrape", ...).
  const char* Doing() const { return errand_ ? errand_->Name() : "nothing"; }

 private:
  explicit Bot(engine::Scene& scene);
  void CountJars();
  void PrintProgress();

  engine::Scene& scene_;
  FarmView view_;
  Hand hand_;
  Walker walker_;
  Planner planner_;
  Tally tally_;
  std::unique_ptr<Errand> errand_;
  // Jars seen on the ground; each is counted once, when it is seen rising to the player.
  struct SeenJar {
    engine::Ref<engine::GameObject> object;
    bool counted = false;
  };
  std::vector<SeenJar> seenJars_;
  std::vector<Jar> jars_;
  long minutesPrinted_ = 0;
};

}  // namespace app::autoplay
