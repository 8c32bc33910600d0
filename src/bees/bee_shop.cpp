#include "bees/bee_shop.h"

#include <algorithm>
#include <string>

#include "analytics/product_events.h"
#include "bees/bee_hive.h"
#include "common/farm.h"
#include "common/names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_button.h"
#include "progress/player_stats.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(BeeShop);

void BeeShop::Reflect(Fields<BeeShop>& f) {
  f.Field("BuyButton_B", &BeeShop::BuyButton_B)
      .Field("BeeCount_B", &BeeShop::BeeCount_B)
      .Field("BuyBee_Unabled", &BeeShop::BuyBee_Unabled)
      .Field("animator", &BeeShop::animator)
      .Handler("BuyBee", &BeeShop::BuyBee);
}

// The shop continues from the bees restored at creation, which the hive already counts.
void BeeShop::Start() {
  count_price = {{1, 10}, {2, 20}, {3, 40}, {4, 80}, {5, 100}, {6, 200}, {7, 300}, {8, 500}, {9, 800}, {10, 1000}};
  hive = FarmOf(*this).hive;
  bee_count = hive->BeeCount + 1;
  FarmOf(*this).ui->Update_Bee_Price_txt(std::to_string(GetCurrentBeePrice()));
}

// Capped at the last bee so the look-up stays in the table once the shop is sold out; a
// stored count below zero would otherwise find no price at all.
int32_t BeeShop::GetCurrentBeePrice() const { return count_price.at(std::clamp(bee_count, 1, max_bee_count)); }

void BeeShop::BuyBee() {
  beePrice = GetCurrentBeePrice();
  if (FarmOf(*this).stats->GetMoneyCount() < beePrice) return;
  if (IsSoldOut()) return;
  Prefs::Batch purchase = FarmOf(*this).stats->Purchase();
  FarmOf(*this).stats->AddMoney(-beePrice);
  hive->AddBees(1);
  FarmOf(*this).ui->UpdateBeeCountText(std::to_string(hive->BeeCount));
  animator->SetTrigger(anim::buy_trigger);
  Sounds::Play(Sound::Purchase);
  ProductEvents::BeeBought(beePrice, hive->BeeCount);
  bee_count += 1;
  if (FarmOf(*this).stats->GetMoneyCount() < beePrice) ShowBuyButton(false);
}

void BeeShop::BuyChoice() { ShowBuyButton(FarmOf(*this).stats->GetMoneyCount() >= GetCurrentBeePrice()); }

// Exactly one of the two buy buttons shows.
void BeeShop::ShowBuyButton(bool affordable) {
  BuyButton_B->SetActive(affordable);
  BuyBee_Unabled->SetActive(!affordable);
}

void BeeShop::ShowOffer() {
  BeeCount_B->SetActive(true);
  FarmOf(*this).ui->Update_Bee_Price_txt(std::to_string(GetCurrentBeePrice()));
  BuyChoice();
}

void BeeShop::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Player) || IsSoldOut()) return;
  ShowOffer();
}

// Once sold out the panel shows without buttons, whoever stands in the volume.
void BeeShop::OnTriggerStay(Collider& other) {
  if (IsSoldOut()) {
    BeeCount_B->SetActive(true);
    BuyBee_Unabled->SetActive(false);
    BuyButton_B->SetActive(false);
  } else if (other.gameObject().CompareTag(tags::Player)) {
    ShowOffer();
  }
}

void BeeShop::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Player)) return;
  BuyButton_B->SetActive(false);
  BeeCount_B->SetActive(false);
  BuyBee_Unabled->SetActive(false);
}

std::string BeeShop::Validate() const {
  if (!BuyButton_B || !BeeCount_B || !BuyBee_Unabled) return "BuyButton_B, BeeCount_B and BuyBee_Unabled must be set";
  if (!BuyButton_B->GetComponent<UIButton>()) return "BuyButton_B must carry a UIButton";
  if (!animator) return "animator must be set";
  return {};
}

}  // namespace game
