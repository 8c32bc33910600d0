// The coin fly-in: two coins per pickup, the money credited before they arrive, and coins
// that land exactly on the player, however the player moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/current_farm.h"
#include "support/pickup_fixture.h"
#include "ui/ui_manager.h"

namespace {
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::UIManager;
using testing_support::PickupFixture;

// Watches coins after the frame's routines: a coin the fly routine has just destroyed is
// still there, where the routine left it.
struct CatchProbe : engine::Component {
  std::vector<Ref<GameObject>> coins;
  Ref<Transform> player;
  int caught = 0;
  int caughtOnPlayer = 0;

  void LateUpdate() override {
    for (Ref<GameObject>& coin : coins) {
      if (!coin || !coin->IsBeingDestroyed()) continue;
      ++caught;
      if (coin->transform().Position() == player->Position()) ++caughtOnPlayer;
      coin = nullptr;
    }
  }
};

TEST(CoinFlyIn, EveryPickupSpringsExactlyTwoCoinsAndCreditsTheMoneyAtOnce) {
  PickupFixture yard;
  GameObject& jar = yard.Spawn("Jar", {6, 1, 6});
  int coins = 0;
  for (int amount : {5, 20, 5, 20, 5, 20}) {
    const int before = yard.Money();
    testing_support::CurrentFarm().ui->InstianteMoney(jar.transform(), amount);
    coins += 2;
    EXPECT_EQ(yard.CoinsInFlight(), coins);
    EXPECT_EQ(yard.Money(), before + amount);
    EXPECT_EQ(yard.MoneyLabel(), std::to_string(before + amount));
  }
  const int credited = yard.Money();
  for (int i = 0; i < 150 && yard.CoinsInFlight() > 0; ++i) yard.Frames(1);
  EXPECT_EQ(yard.CoinsInFlight(), 0) << "every coin reaches the player";
  EXPECT_EQ(yard.Money(), credited) << "arriving coins add nothing more";
}

TEST(CoinFlyIn, CoinsSpringTwoToFourUnitsSidewaysAndUpFromTheJar) {
  PickupFixture yard;
  const glm::vec3 from{6, 1, 6};
  GameObject& jar = yard.Spawn("Jar", from);
  for (int i = 0; i < 10; ++i) testing_support::CurrentFarm().ui->InstianteMoney(jar.transform(), 5);
  yard.Frames(24);  // 0.48 s of the 0.5 s spring: all but a thousandth of the way
  ASSERT_EQ(yard.CoinsInFlight(), 20);
  for (GameObject* coin : yard.Coins()) {
    const glm::vec3 offset = coin->transform().Position() - from;
    for (float sideways : {std::abs(offset.x), std::abs(offset.z)}) {
      EXPECT_GE(sideways, 1.99f);
      EXPECT_LE(sideways, 4.0f);
    }
    EXPECT_GE(offset.y, 1.99f);
    EXPECT_LE(offset.y, 4.0f);
  }
}

TEST(CoinFlyIn, ACoinIsCaughtExactlyOnThePlayer) {
  PickupFixture yard;
  Transform& player = yard.Player();
  player.SetPosition({1.234f, 0.0f, -2.5f});
  // One frame's flight (25 x 0.02 = 0.5) leaves it 0.05 short: close enough to be caught.
  GameObject& coin = yard.Spawn("Coin", player.Position() + glm::vec3(0.33f, 0.44f, 0.0f));
  UIManager& ui = *testing_support::CurrentFarm().ui;
  ui.StartRoutine(ui.move_to_player(coin, player, 5));
  EXPECT_TRUE(coin.IsBeingDestroyed());
  EXPECT_EQ(coin.transform().Position(), player.Position());
}

TEST(CoinFlyIn, CoinsHomeInOnAPlayerWhoWalksAway) {
  PickupFixture yard;
  Transform& player = yard.Player();
  GameObject& jar = yard.Spawn("Jar", {0, 1, 3});
  testing_support::CurrentFarm().ui->InstianteMoney(jar.transform(), 20);
  auto* probe = yard.scene().CreateObject("Probe")->AddComponent<CatchProbe>();
  probe->player = player;
  for (GameObject* coin : yard.Coins()) probe->coins.push_back(coin);
  ASSERT_EQ(probe->coins.size(), 2u);
  for (int frame = 0; frame < 200 && probe->caught < 2; ++frame) {
    player.SetPosition(player.Position() + glm::vec3(0.2f, 0.0f, 0.04f));  // 10 units/s
    yard.Frames(1);
  }
  EXPECT_EQ(probe->caught, 2);
  EXPECT_EQ(probe->caughtOnPlayer, 2) << "each coin ends where the player is in the frame it is caught";
  EXPECT_GT(player.Position().x, 6.0f) << "the player was well away from where the coins sprang";
}

}  // namespace
