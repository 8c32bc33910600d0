/*
 * Reports lasting progress and the interface as two sections. Progress sets the live numbers
 * beside the stored ones, so a reader can see where they differ; the interface section tells which
 * buttons are visible and what the labels read. Absent objects are tolerated throughout: they lose
 * their keys, or read as false or empty text.
 */
#include <string>

#include "app/report_sections.h"
#include "bees/bee_shop.h"
#include "common/farm.h"
#include "common/names.h"
#include "platform/core/scene.h"
#include "platform/store/prefs.h"
#include "progress/player_stats.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// The three lasting numbers, as the game holds them and as the save holds them.
void ReportProgress(engine::Scene& scene, engine::Report& report) {
  if (const game::PlayerStats* stats = game::FarmOf(scene).stats.Get()) {
    report.Set("progress.money", stats->GetMoneyCount());
    report.Set("progress.bee_count", stats->bee_count);
    report.Set("progress.upgrade_level", stats->upgrdLvl);
  }
  const engine::Prefs* store = scene.Service<engine::Prefs>();
  if (!store) return;
  for (const char* key : {game::keys::money, game::keys::bee_count, game::keys::upgrade_level}) {
    // A key the store lacks is left out rather than reported as 0, so a stored zero and no stored
    // value stay distinct.
    if (store->HasKey(key)) report.Set(std::string("progress.store.") + key, store->Get(key, 0));
  }
}

// Asks for the whole hierarchy, so a button that is on under a switched-off parent counts as not
// shown.
bool Shown(const engine::Ref<engine::GameObject>& button) { return button && button->ActiveInHierarchy(); }

std::string TextOf(const engine::Ref<engine::UIText>& label) { return label ? label->text : std::string(); }

// Which buttons the player sees and what the counters read.
void ReportHud(engine::Scene& scene, engine::Report& report) {
  const game::UIManager* ui = game::FarmOf(scene).ui.Get();
  if (!ui) return;
  // Two plant buttons share one key, which is true when either is visible.
  report.Set("hud.buttons.plant", Shown(ui->Plant_1_Button) || Shown(ui->Plant_2_Button));
  report.Set("hud.buttons.water", Shown(ui->WaterButton));
  report.Set("hud.buttons.scrape", Shown(ui->ScrapeButton));
  report.Set("hud.buttons.back", Shown(ui->BackButton));
  report.Set("hud.buttons.upgrade", Shown(ui->UpgradeButton));
  report.Set("hud.buttons.upgrade_inactive", Shown(ui->UpgradeButton_inactive));
  const game::BeeShop* shop = scene.FindObjectOfType<game::BeeShop>();
  // The shop is looked up in the scene and may be null, so it is tested before its fields are
  // read.
  report.Set("hud.buttons.bee_panel", shop && Shown(shop->BeeCount_B));
  report.Set("hud.buttons.buy", shop && Shown(shop->BuyButton_B));
  report.Set("hud.buttons.buy_inactive", shop && Shown(shop->BuyBee_Unabled));
  report.Set("hud.labels.money", TextOf(ui->Money_Text));
  report.Set("hud.labels.bee_count", TextOf(ui->BeeCount_Text));
  report.Set("hud.labels.bee_price", TextOf(ui->BeePrice_Text));
  report.Set("hud.labels.upgrade_price", TextOf(ui->UpgradePrice_Text));
  report.Set("hud.flags.plant", ui->Is_plant_B_On);
  report.Set("hud.flags.water", ui->Is_water_B_On);
}

}  // namespace

BEEYARD_REPORT_SECTION(progress, ReportProgress);
BEEYARD_REPORT_SECTION(hud, ReportHud);

}  // namespace app
