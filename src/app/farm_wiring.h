#pragma once
// Hands the farm's collaborators to the scene: found once the scene's files have loaded,
// before any creation step, whatever order the scene lists its parts in.
#include <span>
#include <string>
#include <string_view>

#include "common/farm.h"
#include "platform/core/result.h"

namespace app {

// The order the farm's parts start and run in, each frame, by their components' types:
// the scene loader builds a scene's files in this order, whatever order its include list
// gives them in.
std::span<const std::string_view> FarmStartOrder();

// Fills `farm` with the scene's parts and makes it the scene's farm. Fails, saying what is
// missing, when a part that is there needs another that the scene does not have. A scene
// with none of the game's parts (an engine test) needs nothing.
engine::Result<void> WireFarm(engine::Scene& scene, game::Farm& farm);

}  // namespace app
