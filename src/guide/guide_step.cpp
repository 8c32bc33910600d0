/*
 * Turns guide steps into fixed text names and stored integers back into steps, keeping no state of
 * its own.
 */
#include "guide/guide_step.h"

namespace game {

const char* GuideStepName(GuideStep step) {
  switch (step) {
    case GuideStep::EnterPlot: return "enter_plot";
    case GuideStep::PressPlant: return "press_plant";
    case GuideStep::PlantSoil: return "plant_soil";
    case GuideStep::PressWater: return "press_water";
    case GuideStep::WaterSoil: return "water_soil";
    case GuideStep::BuyBee: return "buy_bee";
    case GuideStep::BeesWorking: return "bees_working";
    case GuideStep::RideTool: return "ride_tool";
    case GuideStep::ScrapeCells: return "scrape_cells";
    case GuideStep::PickUpJars: return "pick_up_jars";
    case GuideStep::BuyUpgrade: return "buy_upgrade";
    case GuideStep::Done: return "done";
  }
  // Reached only by a value that matches no enumerator, so the result is never null.
  return "done";
}

GuideStep GuideStepFromStored(int32_t stored) {
  // Done must stay the last enumerator: it is 11 now, so 11 passes and 12 or -1 becomes Done.
  if (stored < 0 || stored > static_cast<int32_t>(GuideStep::Done)) return GuideStep::Done;
  return static_cast<GuideStep>(stored);
}

}  // namespace game
