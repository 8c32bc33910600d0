/*
 * Reports the harvest: the game mode, the tool in use and the honey flows. The farm is the way to
 * the manager, the stats and the flow controller, and a missing one drops its keys without
 * stopping the rest. The tool is reached through the manager, so it has no keys when the manager
 * is absent.
 */
#include "app/report_sections.h"
#include "common/farm.h"
#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/core/scene.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"

namespace app {
namespace {

const char* ModeName(game::GameManager::Mode mode) {
  switch (mode) {
    case game::GameManager::Mode::Walking: return "walking";
    case game::GameManager::Mode::Jumping: return "jumping";
    case game::GameManager::Mode::Scraping: return "scraping";
    case game::GameManager::Mode::Returning: return "returning";
  }
  // A value outside the four modes reads as "walking", so the report can't tell it from real
  // walking.
  return "walking";
}

void ReportTool(const game::CollectingTool& tool, const game::PlayerStats* stats, engine::Report& report) {
  // The level comes from the player's stats and UpgradeLevel from the tool itself, so the report
  // can show the two side by side.
  if (stats) report.Set("tool.level", stats->upgrdLvl);
  report.Set("tool.UpgradeLevel", tool.UpgradeLevel);
  report.Set("tool.power", static_cast<double>(tool.power));
  report.Set("tool.currentSpeed", static_cast<double>(tool.currentSpeed));
  report.Set("tool.position", tool.transform().Position());
  report.Set("tool.isContorllable", tool.isContorllable);
}

void ReportHarvest(engine::Scene& scene, engine::Report& report) {
  if (const game::GameManager* manager = game::FarmOf(scene).manager.Get()) {
    report.Set("mode", ModeName(manager->mode()));
    report.Set("upgrade_count", manager->upgrade_count);
    if (const game::CollectingTool* tool = manager->currentTool.Get())
      ReportTool(*tool, game::FarmOf(scene).stats.Get(), report);
  }
  if (const game::HoneyFlowController* flow = game::FarmOf(scene).flow.Get()) {
    report.Set("flows", flow->FlowingCount());
    report.Set("honey_to_jar", flow->HoneyToJarPlaced());
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(harvest, ReportHarvest);

}  // namespace app
