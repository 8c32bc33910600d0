#include "ui/collect_ui_trigger.h"

#include <string>

#include "common/farm.h"
#include "common/names.h"
#include "platform/physics/collider.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(CollectUITrigger);

namespace {
// From this level on the tool is at its best and no upgrade is offered.
constexpr int32_t kTopLevel = 9;

bool IsPlayer(const Collider& other) { return other.gameObject().CompareTag(tags::Player); }
}  // namespace

void CollectUITrigger::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) PlayerInside();
}

void CollectUITrigger::OnTriggerStay(Collider& other) {
  if (IsPlayer(other)) PlayerInside();
}

void CollectUITrigger::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other)) return;
  B_CollectHny->SetActive(false);
  B_UpgradeTool->SetActive(false);
  B_UpgradeTool_inactive->SetActive(false);
}

// Decided anew at every step, so a change of money or price shows within one step. The
// affordability test comes first: a player at the top level who cannot pay sees the
// inactive look.
void CollectUITrigger::PlayerInside() {
  B_CollectHny->SetActive(true);
  const int32_t price = FarmOf(*this).manager->GetUpgradePrice();
  if (FarmOf(*this).stats->GetMoneyCount() < price) {
    B_UpgradeTool_inactive->SetActive(true);
    B_UpgradeTool->SetActive(false);
  } else if (FarmOf(*this).stats->upgrdLvl > kTopLevel) {
    B_UpgradeTool->SetActive(false);
  } else {
    FarmOf(*this).ui->UpdateUpgradePrice_txt(std::to_string(price));
    B_UpgradeTool->SetActive(true);
    B_UpgradeTool_inactive->SetActive(false);
  }
}

}  // namespace game
