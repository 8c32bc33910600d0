// The honey station on the farm: the scrape button and the upgrade button's affordable or
// unaffordable look follow the player's money, the price and the tool level at every step
// the player stands there, and all three go when the player leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_text.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {
using game::GameManager;
using game::PlayerStats;

constexpr glm::vec3 kAtStation{5.4f, 0.0f, 9.3f};  // in front of the counter
constexpr glm::vec3 kAway{0.0f, 0.0f, 0.0f};

class Station : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = testing_support::OpenSession({"", dir_.File("save.db")});
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session_->Step(0.02f);  // one physics step a frame
  }
  void PlayerTo(glm::vec3 at) {
    session_->scene().Find("Player")->transform().SetPosition(at);
    Step();
  }
  void SetMoney(int money) {
    testing_support::CurrentFarm().stats->AddMoney(money - testing_support::CurrentFarm().stats->GetMoneyCount());
  }
  bool Shown(const char* button) { return session_->scene().Find(std::string("Canvas/HUD/") + button)->ActiveSelf(); }
  std::string Looks() {
    return std::string(Shown("ScrapeButton") ? "scrape" : "-") + (Shown("UpgradeButton") ? " upgrade" : " -") +
           (Shown("UpgradeButton_inactive") ? " inactive" : " -");
  }
  std::string& PriceText() {
    return session_->scene().Find("Canvas/HUD/UpgradeButton/UpgradePrice_Text")->GetComponent<engine::UIText>()->text;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
};

TEST_F(Station, TheUpgradeLookFollowsMoneyPriceAndLevelAtEveryStep) {
  struct Case {
    int money, upgrade, level;
    const char* looks;
    const char* price;  // on the button afterwards
  };
  // Each case follows the one before in the same stay: the inactive look is only ever
  // replaced, never hidden by the top-level rule.
  const Case cases[] = {
      {9, 1, 1, "scrape - inactive", "10"},
      {10, 1, 1, "scrape upgrade -", "10"},   // exactly the price
      {29, 2, 2, "scrape - inactive", "10"},  // a purchase left too little for the next
      {30, 2, 2, "scrape upgrade -", "30"},   // earned while standing there
      {5000, 10, 10, "scrape - -", "30"},     // the top level: no offer, no price written
      {4999, 10, 10, "scrape - inactive", "30"},
      {5000, 10, 12, "scrape - inactive", "30"},  // the inactive look stays as it was
  };
  PlayerTo(kAtStation);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.money << " coins, upgrade " << c.upgrade << ", level " << c.level);
    SetMoney(c.money);
    testing_support::CurrentFarm().manager->upgrade_count = c.upgrade;
    testing_support::CurrentFarm().stats->upgrdLvl = c.level;
    Step();
    EXPECT_EQ(Looks(), c.looks);
    EXPECT_EQ(PriceText(), c.price);
  }
}

TEST_F(Station, LeavingHidesAllThreeAndOtherVisitorsChangeNothing) {
  SetMoney(10);
  PlayerTo(kAtStation);
  ASSERT_EQ(Looks(), "scrape upgrade -");

  // A moving body passes through the volume while the player stands there, and after.
  engine::GameObject& box = *session_->scene().CreateObject("Visitor");
  box.transform().SetPosition(kAway + glm::vec3(0.0f, 0.0f, -4.0f));
  box.AddComponent<engine::BoxCollider>();
  box.AddComponent<engine::Rigidbody>()->isKinematic = true;
  box.transform().SetPosition(kAtStation + glm::vec3(0.8f, 0.3f, 0.0f));
  Step(3);
  box.transform().SetPosition(kAway + glm::vec3(0.0f, 0.0f, -4.0f));
  Step();  // the step of its leaving
  EXPECT_EQ(Looks(), "scrape upgrade -");

  PlayerTo(kAway);
  EXPECT_EQ(Looks(), "- - -");
  box.transform().SetPosition(kAtStation);
  Step(3);
  EXPECT_EQ(Looks(), "- - -");
}

}  // namespace
