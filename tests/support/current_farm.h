#pragma once
// The farm of the scene now playing, for tests that drive one game at a time.
#include "common/farm.h"
#include "platform/core/scene.h"

namespace testing_support {

inline const game::Farm& CurrentFarm() { return game::FarmOf(*engine::Scene::Current()); }

}  // namespace testing_support
