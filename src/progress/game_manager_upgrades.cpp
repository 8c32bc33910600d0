// The game manager's tool upgrades: the price table, buying the next level, and loading
// the tool of a level.

#include "analytics/product_events.h"
#include "common/farm.h"
#include "harvest/collecting_tool.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/particle_burst.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"

namespace game {

namespace {
constexpr int32_t kMaxUpgrades = 10;       // per run
constexpr int32_t kFirstSwappedLevel = 6;  // from this level on an upgrade swaps the tool
// An upgrade bought at levels 1 to 4 also adds upgrade_power_count to the tool; the one bought at
// level 5 calls only Upgrade.
constexpr int32_t kLastPoweredLevel = 4;
}  // namespace

const std::map<int32_t, int32_t> GameManager::upgradeLvl_price = {
    {1, 10}, {2, 30}, {3, 50}, {4, 100}, {5, 250}, {6, 500}, {7, 1000}, {8, 1500}, {9, 2000}, {10, 5000},
};

// The table is read with at, which throws for a missing key, so the count must be at least 1.
// Counts past the table use its last key: after the tenth purchase the count is 11 and the price
// stays 5000, so the price event can still be raised.
int32_t GameManager::GetUpgradePrice() const {
  return upgradeLvl_price.at(upgrade_count <= kMaxUpgrades - 1 ? upgrade_count : kMaxUpgrades);
}

bool GameManager::UpgradeForSale() const {
  const int32_t level = FarmOf(*this).stats->upgrdLvl;
  return upgrade_count <= kMaxUpgrades && (level < kFirstSwappedLevel || HasToolOfLevel(level + 1));
}

void GameManager::UpgradeCollectingTool() {
  const int32_t price = GetUpgradePrice();
  PlayerStats& stats = *FarmOf(*this).stats;
  if (stats.GetMoneyCount() < price) return;
  if (upgrade_count > kMaxUpgrades) return;
  const int32_t level = stats.upgrdLvl;
  // A swap needs the template of the level reached; without one nothing is bought.
  if (level >= kFirstSwappedLevel && !HasToolOfLevel(level + 1)) return;
  // Held to the end of the function, so the payment and the level written by AddLevel are
  // committed together.
  Prefs::Batch purchase = stats.Purchase();
  stats.AddMoney(-price);
  if (level < kFirstSwappedLevel) {
    currentTool->Upgrade(sizeMultipl);
    if (level <= kLastPoweredLevel) currentTool->power += upgrade_power_count;
  } else {
    currentTool->gameObject().SetActive(false);
    // Entry k - 1 holds level k, so the old level indexes the next tool: at level 6, entry 6 is
    // the level 7 tool.
    LoadTool(stats.ToolStates[static_cast<size_t>(level)]);
  }
  upgrade_count += 1;
  // The count goes up first so that listeners get the next price; in a swap LoadTool has already
  // raised the event with the old count.
  OnUpgradePriceChanged.Raise(GetUpgradePrice());
  stats.AddLevel(1);
  particle_upgrade->Play();
  Sounds::Play(Sound::Purchase);
  ProductEvents::ToolUpgraded(stats.upgrdLvl, price);
}

bool GameManager::HasToolOfLevel(int32_t level) const {
  const std::vector<Ref<CollectingTool>>& tools = FarmOf(*this).stats->ToolStates;
  return level >= 1 && static_cast<size_t>(level) <= tools.size() && tools[static_cast<size_t>(level - 1)];
}

void GameManager::LoadTool(Ref<CollectingTool> tool) {
  const Transform& from = tool->transform();
  CollectingTool* clone = gameObject().scene().Instantiate(*tool, from.Position(), from.Rotation(), parent_tools.Get());
  // The clone takes the template's offset from its parent; startPos is read after this, from the
  // final place.
  clone->transform().SetLocalPosition(from.LocalPosition());
  HandPlaceOfWork(*clone);
  currentTool = clone;
  anim_current_scrap_tool = clone->gameObject().GetComponent<Animator>();
  startPos = clone->transform().Position();
  startRot = clone->transform().Rotation();
  OnUpgradePriceChanged.Raise(GetUpgradePrice());
}

}  // namespace game
