#pragma once
// The steps of the first-loop guide, in the order a new player meets them, and the names
// the save's "guide_step" number and the --report use for them.
#include <cstdint>

namespace game {

enum class GuideStep : int32_t {
  EnterPlot,
  PressPlant,
  PlantSoil,
  PressWater,
  WaterSoil,
  BuyBee,
  BeesWorking,
  RideTool,
  ScrapeCells,
  PickUpJars,
  BuyUpgrade,
  Done,
};

const char* GuideStepName(GuideStep step);
// A stored number outside the steps counts as a finished guide: it never shows by surprise.
GuideStep GuideStepFromStored(int32_t stored);

}  // namespace game
