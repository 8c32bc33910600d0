// The engine reaching up into the game, by three ways of naming a game header: each
// include must be refused (the test reads this file as src/platform/core/game_probe.cpp).
#include <progress/player_stats.h>

#include "../../garden/garden.h"
#include "bees/bee_hive.h"

namespace engine {

int HiveBees() { return game::BeeHive::instance ? game::BeeHive::instance->BeeCount : 0; }

}  // namespace engine
