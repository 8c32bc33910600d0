#pragma once

namespace game {

// A plot's place in its cycle, derived anew every frame from its books.
enum class GardenState : int { Planting = 0, Watering = 1, Collecting = 2 };

}  // namespace game
