#pragma once
// The farm's touch routes. One garden cycle's work in the plot "Garden_1" (left of the
// path), from the player's start on the path: walk in, press plant, walk the planting
// volume up the middle of the plot, walk back to its near edge, press water and walk the
// watering volume up again. Planting and watering each end by themselves when the last
// cell is done; the player stays inside the plot throughout.
#include <glm/glm.hpp>
#include <string>

#include "support/touch_script_builder.h"

namespace engine {
class Scene;
}

namespace testing_support {

struct FarmButtons {
  glm::vec2 plant;  // the plant button of "Garden_1"
  glm::vec2 water;
  glm::vec2 buy;  // the bee shop's buy button
};

// The button centres on the screen of a started farm session (the canvas laid out).
FarmButtons ReadFarmButtons(const engine::Scene& scene);
// The same, from a farm session of its own opened on `scratchSave` for one frame.
FarmButtons ReadFarmButtons(const std::string& scratchSave);

struct GardenWalk {
  long walkedIn;  // the first frame after the player stands in the plot, the plant button shown
  long planted;   // the first frame after every cell is planted and the plot shows Watering
  long watered;   // the first frame after every flower has grown and the plot shows Collecting
};

GardenWalk PlantAndWaterGarden1(TouchScriptBuilder& script, const FarmButtons& buttons);

// From the start on the path, a straight walk to the bee shop's buy volume, a press of the
// buy button and the walk back; nothing solid lies on the way, so it ends where it began.
void BuyABee(TouchScriptBuilder& script, const FarmButtons& buttons);

}  // namespace testing_support
