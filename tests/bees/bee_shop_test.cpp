// The bee shop on the farm: what the stand shows to the player, the price of each bee,
// and what a purchase changes (coins, bees, store, labels, the stand's animation).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "bees/bee_hive.h"
#include "bees/bee_shop.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {
using game::BeeHive;
using game::BeeShop;
using game::PlayerStats;

// Each test calls Launch first, since shop_ and session_ are null until then. The tests then call
// the shop's trigger handlers and BuyBee directly, so no walking or tapping is simulated.
class BeeShopTest : public ::testing::Test {
 protected:
  // Launches the farm on a save that already holds `storedBees` bees (none: a first launch).
  void Launch(int storedBees = -1) {
    // The default of -1 writes nothing, so the save has no bee_count at all; passing 0 would store
    // a zero instead. The store handle closes with this block, before the session opens the same
    // path.
    if (storedBees >= 0) {
      engine::Prefs save = engine::Prefs::Open(dir_.File("save.db"));
      save.Set("bee_count", storedBees);
    }
    app::SessionOptions options;
    options.savePath = dir_.File("save.db");
    session_ = testing_support::OpenSession(options);
    // One frame runs before the test looks at the shop, so the checks see the farm after its first
    // step.
    session_->Step(1.0f / 60);
    shop_ = session_->scene().FindObjectOfType<BeeShop>();
    ASSERT_NE(shop_, nullptr);
  }
  engine::Collider& Player() { return *Find("Player")->GetComponent<engine::Collider>(); }
  // The comb's collider serves as one that is not the player's.
  engine::Collider& Stranger() { return *Find("HoneyComb")->GetComponent<engine::Collider>(); }
  engine::GameObject* Find(const std::string& path) { return session_->scene().Find(path); }
  std::string Label(const std::string& path) { return Find(path)->GetComponent<engine::UIText>()->text; }
  std::string PriceLabel() { return Label("Canvas/HUD/BuyButton/BeePrice_Text"); }
  // Which of panel, buy button and disabled buy button show, in that order.
  std::vector<bool> Shown() {
    return {shop_->BeeCount_B->ActiveSelf(), shop_->BuyButton_B->ActiveSelf(), shop_->BuyBee_Unabled->ActiveSelf()};
  }
  int32_t Money() { return testing_support::CurrentFarm().stats->GetMoneyCount(); }
  // The fallback of -1 tells a missing key apart from a stored count of zero.
  int32_t StoredBees() { return session_->scene().Service<engine::Prefs>()->Get("bee_count", -1); }

  // Declared before session_, so it is destroyed after it: members go in reverse order, and the
  // save's directory outlives the session using it.
  testing_support::TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
  BeeShop* shop_ = nullptr;
};

using Visible = std::vector<bool>;

TEST_F(BeeShopTest, OnAFirstLaunchTheFirstBeeCostsTenAndTheNextOneIsOutOfReach) {
  Launch();
  EXPECT_EQ(PriceLabel(), "10");
  EXPECT_EQ(Shown(), (Visible{false, false, false})) << "hidden until the player comes";
  shop_->OnTriggerEnter(Player());
  EXPECT_EQ(Shown(), (Visible{true, true, false}));

  shop_->BuyBee();
  // A first launch starts with 25 coins, and the first bee takes 10.
  EXPECT_EQ(Money(), 15);
  EXPECT_EQ(Label("Canvas/MoneyCounter/Money_Text"), "15");
  EXPECT_EQ(testing_support::CurrentFarm().hive->BeeCount, 1);
  EXPECT_EQ(testing_support::CurrentFarm().hive->ActiveBees.size(), 1u);
  EXPECT_EQ(StoredBees(), 1);
  EXPECT_EQ(Label("Canvas/BeeCounter/BeeCount_Text"), "1");
  EXPECT_TRUE(shop_->animator->IsTriggerSet("buy_trigger"));
  EXPECT_EQ(Shown(), (Visible{true, true, false})) << "15 coins still pay for the bee just bought";
  EXPECT_EQ(PriceLabel(), "10") << "the purchase itself does not rewrite the price";

  // Staying is what moves the stand on to the next bee: its price of 20 is above the 15 coins
  // left, so the disabled button replaces the active one.
  shop_->OnTriggerStay(Player());
  EXPECT_EQ(PriceLabel(), "20");
  EXPECT_EQ(Label("Canvas/HUD/BuyButton_inactive/BeePrice_inactive_Text"), "20");
  EXPECT_EQ(Shown(), (Visible{true, false, true}));
  // This call does not go through the hidden button, so the shop itself has to refuse the
  // purchase.
  shop_->BuyBee();
  EXPECT_EQ(Money(), 15) << "too dear: nothing happens";
  EXPECT_EQ(testing_support::CurrentFarm().hive->BeeCount, 1);

  shop_->OnTriggerExit(Player());
  EXPECT_EQ(Shown(), (Visible{false, false, false}));
}

TEST_F(BeeShopTest, EachBeeCostsMoreUntilTheTenthAndThenTheShopIsSoldOut) {
  Launch();
  // The starting 25 coins plus these 3025 make 3050, the sum of the ten prices listed below.
  testing_support::CurrentFarm().stats->AddMoney(3050 - 25);  // exactly the ten prices together
  std::vector<int32_t> paid;
  for (int i = 0; i < 10; ++i) {
    const int32_t before = Money();
    shop_->OnTriggerStay(Player());  // the player stands at the stand while buying
    shop_->BuyBee();
    // The price is measured as the drop in coins, so a refused purchase would show up as 0.
    paid.push_back(before - Money());
  }
  EXPECT_EQ(paid, (std::vector<int32_t>{10, 20, 40, 80, 100, 200, 300, 500, 800, 1000}));
  EXPECT_EQ(Money(), 0) << "the tenth bee, bought with exactly its price, took the last coins";
  // With 0 coins the last price of 1000 is out of reach, so the purchase itself already swaps the
  // buttons.
  EXPECT_EQ(Shown(), (Visible{true, false, true}));
  EXPECT_EQ(testing_support::CurrentFarm().hive->BeeCount, 10);
  EXPECT_EQ(StoredBees(), 10);
  // The shop's number runs one ahead of the hive's: 11 here means ten bees are owned.
  EXPECT_EQ(shop_->bee_count, 11);

  // 5000 coins would cover any of the ten prices, so lack of money can't explain the refusal.
  testing_support::CurrentFarm().stats->AddMoney(5000);
  shop_->BuyBee();
  EXPECT_EQ(Money(), 5000) << "sold out";
  EXPECT_EQ(testing_support::CurrentFarm().hive->BeeCount, 10);
  shop_->OnTriggerStay(Stranger());
  EXPECT_EQ(Shown(), (Visible{true, false, false})) << "whoever stays sees the panel without buttons";
  shop_->OnTriggerExit(Player());
  shop_->OnTriggerEnter(Player());
  EXPECT_EQ(Shown(), (Visible{false, false, false})) << "entering shows nothing";
  EXPECT_EQ(PriceLabel(), "1000") << "the last price written stays";
}

TEST_F(BeeShopTest, ALaunchWithTenStoredBeesStartsSoldOutAtTheLastPrice) {
  Launch(10);
  EXPECT_EQ(testing_support::CurrentFarm().hive->BeeCount, 10);
  // The number comes from the save: ten stored bees put the shop at 11 without a purchase in this
  // session.
  EXPECT_EQ(shop_->bee_count, 11);
  EXPECT_EQ(PriceLabel(), "1000");
}

TEST_F(BeeShopTest, OtherCollidersNeitherOpenNorCloseTheStand) {
  Launch();
  shop_->OnTriggerEnter(Stranger());
  shop_->OnTriggerStay(Stranger());
  EXPECT_EQ(Shown(), (Visible{false, false, false}));
  // The player opens the stand first, so that the stranger's exit has something it could wrongly
  // close.
  shop_->OnTriggerEnter(Player());
  shop_->OnTriggerExit(Stranger());
  EXPECT_EQ(Shown(), (Visible{true, true, false}));
}

}  // namespace
