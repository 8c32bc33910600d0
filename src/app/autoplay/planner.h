#pragma once
// Chooses the bot's next errand from what the screen shows, in this order: jars waiting
// on the ground, a bee or a tool upgrade that the coins allow (the cheaper first), a plot
// that wants planting or watering (the two in turn), and the comb once it is full enough
// or no more honey is coming; otherwise it waits a moment for the bees.
#include <memory>
#include <vector>

#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/tally.h"

namespace app::autoplay {

class Planner {
 public:
  // Called when the last errand is over; `tally` tells what it achieved.
  std::unique_ptr<Errand> Next(const FarmView& view, const Tally& tally, long frame);

 private:
  void NoteRefusal(const FarmView& view, const Tally& tally, long frame);
  std::unique_ptr<Errand> Purchase(const FarmView& view, const Tally& tally, long frame);
  std::unique_ptr<Errand> Plot(const FarmView& view);
  bool ScrapeNow(const FarmView& view, long frame);
  bool JarsWaiting(const FarmView& view);

  size_t nextPlot_ = 0;
  // Honey on the comb at the last look, and since when it has stayed so.
  size_t honey_ = 0;
  long honeySince_ = 0;
  // A stand that took no coins for a press (sold out, or the tool at its best) is left
  // alone for a while.
  long beesRefusedUntil_ = 0;
  long upgradesRefusedUntil_ = 0;
  // What the last purchase errand set out to buy, and the tally before it.
  enum class Buying { Nothing, Bee, Upgrade } buying_ = Buying::Nothing;
  Tally before_;
  std::vector<Jar> jars_;
  std::vector<glm::vec3> cells_;
};

}  // namespace app::autoplay
