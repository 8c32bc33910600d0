#include "bees/bee_hive.h"

#include <algorithm>

namespace game {

BEEYARD_COMPONENT(BeeHive);

Ref<BeeHive> BeeHive::instance;

void BeeHive::Reflect(Fields<BeeHive>& f) { f.Field("BeeCount", &BeeHive::BeeCount); }

void BeeHive::Awake() { instance = this; }

void BeeHive::Start() {}

// Counts the restored bees; their figures come with the bee code.
void BeeHive::RestoreBees(int32_t count) { BeeCount += std::max(count, 0); }

}  // namespace game
