/*
 * Writes the garden plots and the player's work in them into the report, as two sections
 * registered at program start. One walks the plots found in the scene and groups its keys by plot
 * tag; the other goes through the farm's player. Both read the game's state and leave it
 * unchanged.
 */
#include "app/report_sections.h"
#include "common/farm.h"
#include "garden/garden.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"

namespace app {
namespace {

const char* StateName(game::GardenState state) {
  switch (state) {
    case game::GardenState::Planting: return "Planting";
    case game::GardenState::Watering: return "Watering";
    case game::GardenState::Collecting: return "Collecting";
  }
  return "";
}

int Count(const std::vector<engine::Ref<game::Flower>>& list) { return static_cast<int>(list.size()); }

// Each plot by its tag ("garden.Garden_1.state" ...).
void ReportGardens(engine::Scene& scene, engine::Report& report) {
  for (game::Garden* garden : scene.FindObjectsOfType<game::Garden>()) {
    // Tags must differ between plots, since two plots with the same tag would write to the same
    // keys.
    const std::string key = "garden." + garden->gameObject().Tag() + ".";
    report.Set(key + "state", StateName(garden->currentState));
    report.Set(key + "planted", garden->PlantedFlowersCount);
    report.Set(key + "not_grown", Count(garden->NotGrownFlowers));
    report.Set(key + "active", Count(garden->GetFlowers()));
    report.Set(key + "collected", Count(garden->CollectedFlowers));
    report.Set(key + "withered", Count(garden->WitheredFlowers));
  }
}

// The player's garden work: the plot is named by its tag, "" outside every plot.
void ReportGardenWork(engine::Scene& scene, engine::Report& report) {
  const game::PlayerController* player = game::FarmOf(scene).player.Get();
  if (!player) return;
  report.Set("player.isWorking", player->isWorking);
  report.Set("player.isOutside", player->isOutside);
  const game::Garden* garden = player->GetGarden().Get();
  // With a player but no plot the key is still written, as an empty string; without a player it is
  // absent.
  report.Set("player.currentGarden", garden ? garden->gameObject().Tag() : std::string());
}

}  // namespace

BEEYARD_REPORT_SECTION(garden, ReportGardens);
BEEYARD_REPORT_SECTION(garden_work, ReportGardenWork);

}  // namespace app
