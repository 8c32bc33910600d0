/*
 * Adds the hive, its active bees, the comb and the bee shop to the report. ReportBees looks each
 * of them up in the scene, and the macro at the end enters it as the section named bees. Without a
 * hive it writes nothing, not even the comb and the shop.
 */
#include "app/report_sections.h"
#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "bees/bee_shop.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "platform/core/scene.h"

namespace app {
namespace {

void ReportBees(engine::Scene& scene, engine::Report& report) {
  const game::BeeHive* hive = game::FarmOf(scene).hive.Get();
  if (!hive) return;
  // Set before the loop so that a hive without active bees still reports an empty list.
  report.SetEmptyList("bees");
  for (const engine::Ref<game::Bee>& ref : hive->ActiveBees) {
    const game::Bee* bee = ref.Get();
    // A reference whose bee is gone is skipped, so the list can be shorter than ActiveBees.
    if (!bee) continue;
    engine::Report entry = report.Append("bees");
    entry.Set("state", bee->state);
    entry.Set("isIdle", bee->isIdle);
    entry.Set("position", bee->transform().Position());
  }
  report.Set("hive.BeeCount", hive->BeeCount);
  report.Set("hive.Bees_outside", static_cast<int64_t>(hive->Bees_outside.size()));
  if (const game::HoneyComb* comb = scene.FindObjectOfType<game::HoneyComb>()) {
    report.Set("comb.free", static_cast<int64_t>(comb->FreePositions.size()));
    report.Set("comb.filled", static_cast<int64_t>(comb->FilledPositions().size()));
    report.Set("comb.isFull", comb->isFull);
  }
  if (const game::BeeShop* shop = scene.FindObjectOfType<game::BeeShop>()) {
    report.Set("shop.bee_count", shop->bee_count);
    report.Set("shop.price", shop->GetCurrentBeePrice());
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(bees, ReportBees);

}  // namespace app
