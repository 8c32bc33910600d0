#include "app/autoplay/planner.h"

#include <algorithm>

namespace app::autoplay {
namespace {
// The comb is worth a trip when a plot's cycle of honey is in, or when no more has come
// for a while (the bees are done, or the flowers ran out).
constexpr size_t kFullEnough = 9;
constexpr long kHoneyQuietFrames = 60 * 6;
constexpr long kRefusalFrames = 60 * 180;
constexpr int kWaitFrames = 30;
}  // namespace

std::unique_ptr<Errand> Planner::Next(const FarmView& view, const Tally& tally, long frame) {
  NoteRefusal(view, tally, frame);
  if (!view.PlayerWalking()) return LeaveComb();
  if (JarsWaiting(view)) return PickUpJars();
  if (auto purchase = Purchase(view, tally, frame)) return purchase;
  if (auto plot = Plot(view)) return plot;
  if (ScrapeNow(view, frame)) return Scrape();
  return Wait(kWaitFrames);
}

// A stand that took no coins although the counter still covers its price refused them.
// One whose price turned out to be above the coins (a label read before the stand had
// written it, as in a launch's first frame) is simply looked at again.
void Planner::NoteRefusal(const FarmView& view, const Tally& tally, long frame) {
  if (buying_ == Buying::Bee && tally.beesBought == before_.beesBought && view.Affords(view.BeePrice())) {
    beesRefusedUntil_ = frame + kRefusalFrames;
  }
  if (buying_ == Buying::Upgrade && tally.upgradesBought == before_.upgradesBought &&
      view.Affords(view.UpgradePrice())) {
    upgradesRefusedUntil_ = frame + kRefusalFrames;
  }
  buying_ = Buying::Nothing;
}

bool Planner::JarsWaiting(const FarmView& view) {
  view.Jars(jars_);
  return std::any_of(jars_.begin(), jars_.end(), [](const Jar& jar) { return jar.standing; });
}

std::unique_ptr<Errand> Planner::Purchase(const FarmView& view, const Tally& tally, long frame) {
  const int bee = view.BeePrice();
  const int upgrade = view.UpgradePrice();
  const bool beeAffordable = frame >= beesRefusedUntil_ && view.Affords(bee);
  const bool upgradeAffordable = frame >= upgradesRefusedUntil_ && view.Affords(upgrade);
  before_ = tally;
  if (beeAffordable && (!upgradeAffordable || bee <= upgrade)) {
    buying_ = Buying::Bee;
    return BuyBees(1);
  }
  if (upgradeAffordable) {
    buying_ = Buying::Upgrade;
    return BuyUpgrades(1);
  }
  return nullptr;
}

std::unique_ptr<Errand> Planner::Plot(const FarmView& view) {
  const size_t count = view.Plots().size();
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (nextPlot_ + k) % count;
    if (view.StateOf(view.Plots()[i]) == game::GardenState::Collecting) continue;
    // This may equal count; the modulo above wraps it, so with two plots index 1 is followed by 0.
    nextPlot_ = i + 1;
    return TendPlot(i);
  }
  return nullptr;
}

bool Planner::ScrapeNow(const FarmView& view, long frame) {
  view.HoneyCells(cells_);
  if (cells_.size() != honey_) {
    honey_ = cells_.size();
    honeySince_ = frame;
  }
  // Four cells unchanged since frame 1000 are worth the trip from frame 1360.
  return honey_ >= kFullEnough || (honey_ > 0 && frame - honeySince_ >= kHoneyQuietFrames);
}

}  // namespace app::autoplay
