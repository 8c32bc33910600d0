#include "progress/player_stats.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/farm.h"
#include "common/names.h"
#include "harvest/collecting_tool.h"
#include "platform/core/null_reference.h"
#include "platform/store/prefs.h"
#include "progress/game_manager.h"

namespace game {

BEEYARD_COMPONENT(PlayerStats);

namespace {
// The bee shop sells ten bees at most, so no honest save holds more.
constexpr int32_t kMaxBees = 10;

// The balance is stored as a 32-bit integer; held fingers add 5000 a frame, so sums stop at
// the limits instead of wrapping round to a negative balance.
int32_t SaturatingAdd(int32_t value, int32_t count) {
  int64_t sum = int64_t{value} + count;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void PlayerStats::Reflect(Fields<PlayerStats>& f) {
  f.Field("Money", &PlayerStats::Money)
      .Field("bee_count", &PlayerStats::bee_count)
      .Field("ToolStates", &PlayerStats::ToolStates)
      .Field("upgrdLvl", &PlayerStats::upgrdLvl);
}

void PlayerStats::Awake() {
  LoadMoney();
  LoadBeeCount();
  OnCountsLoaded.Raise();
}

void PlayerStats::Start() {
  Prefs& store = Store();
  if (store.HasKey(keys::upgrade_level)) {
    upgrdLvl = store.Get(keys::upgrade_level, upgrdLvl);
    LoadToolOfLevel(upgrdLvl);
  } else {
    store.Set(keys::upgrade_level, 1);
    LoadToolOfLevel(1);
  }
}

void PlayerStats::LoadMoney() {
  Prefs& store = Store();
  if (store.HasKey(keys::money)) {
    Money = store.Get(keys::money, Money);
  } else {
    store.Set(keys::money, Money);
  }
}

// A damaged or edited save may hold any count: the hive gets at most what the shop could
// have sold, and the stored value stays as it is until the next purchase writes it.
void PlayerStats::LoadBeeCount() {
  Prefs& store = Store();
  if (!store.HasKey(keys::bee_count)) {
    store.Set(keys::bee_count, 0);
    return;
  }
  Log("load bee count");
  int32_t stored = store.Get(keys::bee_count, bee_count);
  bee_count = std::clamp(stored, 0, kMaxBees);
  if (bee_count != stored) {
    Log("stored bee count " + std::to_string(stored) + " is outside 0 to " + std::to_string(kMaxBees) + "; restoring " +
        std::to_string(bee_count) + " bees");
  }
  OnBeeCountLoaded.Raise(bee_count);
}

// A level without a template (an edited save, or one from a game with more levels) loads
// the nearest tool there is; the stored level is the player's progress and stays.
void PlayerStats::LoadToolOfLevel(int32_t level) {
  if (ToolStates.empty()) return;
  int32_t top = static_cast<int32_t>(ToolStates.size());
  int32_t loaded = std::clamp(level, 1, top);
  if (loaded != level) {
    Log("stored upgrade level " + std::to_string(level) + " is outside 1 to " + std::to_string(top) +
        "; loading the level " + std::to_string(loaded) + " tool");
  }
  FarmOf(*this).manager->LoadTool(ToolStates[loaded - 1]);
}

void PlayerStats::AddMoney(int32_t count) {
  Money = SaturatingAdd(Money, count);
  Store().Set(keys::money, Money);
  OnMoneyChanged.Raise(Money);
}

void PlayerStats::AddBee(int32_t count) {
  bee_count = SaturatingAdd(bee_count, count);
  Store().Set(keys::bee_count, bee_count);
}

void PlayerStats::AddLevel(int32_t count) {
  upgrdLvl = SaturatingAdd(upgrdLvl, count);
  Store().Set(keys::upgrade_level, upgrdLvl);
}

Ref<CollectingTool> PlayerStats::GetTool() const {
  if (ToolStates.empty()) return nullptr;
  return ToolStates[std::clamp(upgrdLvl, 1, static_cast<int32_t>(ToolStates.size())) - 1];
}

Prefs& PlayerStats::Store() const {
  if (Prefs* store = gameObject().scene().Service<Prefs>()) return *store;
  throw NullReferenceError("PlayerStats: the scene has no save store");
}

}  // namespace game
