#pragma once
// A small garden for component tests: the interface with its plant and water buttons and
// tag templates, the player with arms, tools and tool volumes, one plot "Garden_1" of
// 1 x Columns cells and a "Flower1" flower template. Frames run without physics; tests
// hand the tool volumes to the cells and the plot themselves.
#include <string>
#include <vector>

#include "garden/flower.h"
#include "garden/garden.h"
#include "garden/point_ground.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_controller.h"
#include "support/farm_fixture.h"
#include "ui/ui_manager.h"

namespace engine {
class Collider;
}

namespace garden_test {

struct GardenSetup {
  int columns = 3;
  float cellFadeTime = 0.5f;    // PointGround.mat_lerp_Time
  float flowerFadeTime = 0.5f;  // Flower.mat_lerp_Time
  std::string flowerLayer = "Flower1";
};

// What breaks the plot's bookkeeping rules, or "" when they hold: grown flowers are among
// the uncollected ones, none is both uncollected and collected, the planted count is the
// uncollected plus the collected and at most the cell count, withered flowers were
// collected, and every living flower points back to this plot.
std::string BooksProblem(game::Garden& garden);

class GardenFixture : public testing_support::FarmFixture {
 public:
  explicit GardenFixture(const GardenSetup& setup = {});

  game::Garden& garden() { return *garden_; }
  game::PlayerController& player() { return *player_; }
  game::UIManager& ui() { return *ui_; }
  game::PointGround& cell(int index) { return *cells_[index]; }
  engine::MeshRenderer& ground(int index) { return *cells_[index]->groundObj->GetComponent<engine::MeshRenderer>(); }
  int cellCount() const { return static_cast<int>(cells_.size()); }
  engine::Collider& plantTool();
  engine::Collider& waterTool();
  engine::Collider& playerCollider();

  // The player's collider entering and leaving the plot's volume.
  void WalkIn();
  void WalkOut();
  // A tool volume staying on a cell for one physics step.
  void Touch(int cellIndex, engine::Collider& tool);
  // What a tap on the plant or the water button calls.
  void PressPlant();
  void PressWater();
  // Presses the button and touches every cell with the matching tool.
  void PlantAll();
  void WaterAll();
  // From outside the plot: walks in and plants the first cell; its flower after its first frame.
  game::Flower& PlantFirst();
  // From outside the plot: walks in, plants every cell, lets a frame pass and waters the
  // first cell; its flower, just grown.
  game::Flower& GrowFirst();
  // From outside the plot: walks in, plants and waters every cell and lets the wet fades
  // end, so the plot is collecting.
  void GrowAll();

  static std::string SceneText(const GardenSetup& setup);

 private:
  game::Garden* garden_ = nullptr;
  game::PlayerController* player_ = nullptr;
  game::UIManager* ui_ = nullptr;
  std::vector<game::PointGround*> cells_;
};

}  // namespace garden_test
