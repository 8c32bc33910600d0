#include "support/garden_walk.h"

#include <memory>

#include "app/game_session.h"
#include "platform/core/scene.h"
#include "support/open_session.h"

namespace testing_support {

FarmButtons ReadFarmButtons(const engine::Scene& scene) {
  auto centre = [&scene](const char* path) { return glm::vec2(scene.Find(path)->transform().Position()); };
  return {centre("Canvas/HUD/Plant_1_Button"), centre("Canvas/HUD/WaterButton"), centre("Canvas/HUD/BuyButton")};
}

FarmButtons ReadFarmButtons(const std::string& scratchSave) {
  std::unique_ptr<app::GameSession> session = OpenSession({"", scratchSave});
  session->Step(1.0f / 60.0f);
  return ReadFarmButtons(session->scene());
}

// At full speed the player covers 0.1 a frame, at work speed 0.03. The plot spans z 0.05 to
// 4.35 around x = -3.4; the tool volumes reach the three rows within a few frames either way.
GardenWalk PlantAndWaterGarden1(TouchScriptBuilder& script, const FarmButtons& buttons) {
  GardenWalk walk;
  script.Stick(-1, 0, 34).Stick(0, 1, 4).Wait(2);  // to (-3.4, 0, 0.4), facing the plot
  walk.walkedIn = script.NextFrame();
  script.Tap(buttons.plant).Stick(0, 1, 55).Wait(5);  // the last row is planted near z = 1.8
  walk.planted = script.NextFrame();
  script.Stick(0, -1, 26).Wait(2);                    // back to the near edge, free to run again
  script.Tap(buttons.water).Stick(0, 1, 62).Wait(5);  // turning round, then up the plot
  walk.watered = script.NextFrame();
  return walk;
}

void BuyABee(TouchScriptBuilder& script, const FarmButtons& buttons) {
  // Toward the middle of the shop's volume, about (7.5, 5.7): 94 frames of 0.1.
  constexpr float kToShopH = 0.796f, kToShopV = 0.605f;
  constexpr int kToShopFrames = 94;
  script.Stick(kToShopH, kToShopV, kToShopFrames).Tap(buttons.buy).Wait(3).Stick(-kToShopH, -kToShopV, kToShopFrames);
}

}  // namespace testing_support
