// The game manager's coins: three fingers held on the screen add them, every frame.
#include "common/farm.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"

namespace game {

namespace {
constexpr int kCheatFingers = 3;  // this many fingers on the screen add coins every frame
constexpr int32_t kCheatCoins = 5000;
}  // namespace

void GameManager::Update() {
  if (Input::touchCount() >= kCheatFingers) FarmOf(*this).stats->AddMoney(kCheatCoins);
}

}  // namespace game
