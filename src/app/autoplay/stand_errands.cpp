// Buying at a stand: walk into its volume, then press its buy button while it shows
// (the stand shows the unaffordable look instead once the coins run short). A price that
// the coins no longer cover on the way (its label written after the errand was chosen)
// turns the bot back.
#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/tally.h"
#include "app/autoplay/walker.h"

namespace app::autoplay {
namespace {

constexpr float kStandRadius = 0.35f;
// Frames for a stand to answer: its buttons are shown at the physics step after the player
// walks in, and a purchase shows on the counters within a frame or two.
constexpr int kAnswerFrames = 30;
constexpr int kSettleFrames = 4;
constexpr int kStandBudgetFrames = 60 * 40;

class BuyAtStand : public Errand {
 public:
  using AreaOf = const Area& (FarmView::*)() const;
  using PriceOf = int (FarmView::*)() const;
  BuyAtStand(const char* name, AreaOf area, PriceOf price, Button buy, Button cannot, int count, int Tally::*bought)
      : Errand(kStandBudgetFrames),
        name_(name),
        area_(area),
        price_(price),
        buy_(buy),
        cannot_(cannot),
        left_(count),
        bought_(bought) {}
  const char* Name() const override { return name_; }

 private:
  bool Work(Senses& s) override {
    const FarmView& view = s.view;
    if (!arrived_) {
      if (!view.Affords((view.*price_)())) {
        s.hand.Lift();
        return false;
      }
      arrived_ = s.walker.Toward((view.*area_)().centre, kStandRadius, view, s.hand);
      return true;
    }
    if (settle_ > 0) return Settle(view, s.tally);
    if (left_ <= 0 || view.Shown(cannot_)) return false;
    if (!view.Shown(buy_)) return ++waited_ < kAnswerFrames;
    if (s.hand.Tap(view.Centre(buy_))) {
      moneyBefore_ = view.Money();
      settle_ = kSettleFrames;
    }
    return true;
  }

  // A purchase shows as coins gone from the counter.
  bool Settle(const FarmView& view, Tally& tally) {
    if (--settle_ > 0) return true;
    --left_;
    if (view.Money() >= moneyBefore_) return false;  // the stand refused
    ++(tally.*bought_);
    return true;
  }

  const char* name_;
  AreaOf area_;
  PriceOf price_;
  Button buy_;
  Button cannot_;
  int left_;
  int Tally::*bought_;
  bool arrived_ = false;
  int waited_ = 0;
  int settle_ = 0;
  int moneyBefore_ = 0;
};

}  // namespace

std::unique_ptr<Errand> BuyBees(int count) {
  return std::make_unique<BuyAtStand>("buy bees", &FarmView::Shop, &FarmView::BeePrice, Button::Buy,
                                      Button::BuyInactive, count, &Tally::beesBought);
}

std::unique_ptr<Errand> BuyUpgrades(int count) {
  return std::make_unique<BuyAtStand>("buy upgrades", &FarmView::Station, &FarmView::UpgradePrice, Button::Upgrade,
                                      Button::UpgradeInactive, count, &Tally::upgradesBought);
}

}  // namespace app::autoplay
