/*
 * Builds a one-plot garden as scene text, with the setup's numbers and layer spliced into the
 * JSON, then loads it and keeps pointers to the plot, its cells, the player and the interface. The
 * helpers replace physics and touch input by calling the trigger and button handlers directly, so
 * nothing happens between calls except what the handlers do themselves. Work follows a fixed
 * order: enter the plot, press a button, touch cells with its tool, and step a frame where the
 * plot must evaluate its state or new flowers must start. The bookkeeping check stands apart from
 * the fixture and reads only the plot it is given.
 */
#include "garden_fixture.h"
#include "support/current_farm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace garden_test {
namespace {

// The output is fixed notation with six decimals, such as 0.500000, so a setting finer than a
// millionth would be lost.
std::string Number(float v) { return std::to_string(v); }

// Cell i stands at x = 1.2 x i, so cell 2 is at 2.4 and the one-unit-wide volumes leave a gap of
// 0.2. The animator path names the cell as a child of "Garden_1", so the text only fits inside
// that object.
std::string Cells(const GardenSetup& s) {
  std::string out;
  for (int i = 0; i < s.columns; ++i) {
    std::string name = "Cell_" + std::to_string(i);
    // The comma goes before each cell but the first, as JSON allows none after the last; with no
    // columns the result is an empty list.
    if (i > 0) out += ",";
    out += R"({"name": ")" + name + R"(", "position": [)" + Number(1.2f * i) + R"(, -0.3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.4, 0], "size": [1, 0.4, 1]},
        {"type": "Animator"},
        {"type": "PointGround", "flower": "templates/Flower", "animator": "Garden_1/)" +
           name + R"(", "DryMaterial": "dry", "wetMaterial": "wet", "mat_lerp_Time": )" + Number(s.cellFadeTime) +
           R"(}],
      "children": [{"name": "Ground", "components": [{"type": "MeshRenderer", "material": "dry"}]}]})";
  }
  return out;
}

// The order of the parts is what counts, because tests reach them by child index. With nine parts,
// 0 to 5 start on "petal" and 6 to 8 on "leaf".
std::string Parts(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ",";
    const char* material = i < 6 ? "petal" : "leaf";
    out += R"({"name": "Part_)" + std::to_string(i) + R"(", "components": [{"type": "MeshRenderer", "material": ")" +
           material + R"("}]})";
  }
  return out;
}

bool Contains(const std::vector<engine::Ref<game::Flower>>& list, const engine::Ref<game::Flower>& flower) {
  return std::find(list.begin(), list.end(), flower) != list.end();
}

}  // namespace

// Returns the first broken rule as text, so a failed comparison with "" prints the reason.
std::string BooksProblem(game::Garden& g) {
  for (const auto& f : g.GetFlowers()) {
    // Despite its name, this list holds planted flowers until they are collected, grown or not, so
    // a grown flower belongs in both lists.
    if (!Contains(g.NotGrownFlowers, f)) return "a grown flower is missing from NotGrownFlowers";
  }
  for (const auto& f : g.NotGrownFlowers) {
    if (Contains(g.CollectedFlowers, f)) return "a flower is both uncollected and collected";
  }
  // With three planted and one of them collected, the books are 2 + 1 = 3. Withered flowers add
  // nothing, since they are still counted as collected until the cycle closes.
  const size_t books = g.NotGrownFlowers.size() + g.CollectedFlowers.size();
  if (static_cast<size_t>(g.PlantedFlowersCount) != books) return "the planted count is not uncollected + collected";
  if (g.PlantedFlowersCount > g.Rows * g.Columns) return "more planted than cells";
  for (const auto& f : g.WitheredFlowers) {
    if (!Contains(g.CollectedFlowers, f)) return "a withered flower was never collected";
  }
  for (const auto* list : {&g.NotGrownFlowers, &g.CollectedFlowers}) {
    for (const auto& f : *list) {
      // References to flowers that are already gone are skipped, as there is no object left to ask
      // for its plot.
      if (f && !(f->garden == engine::Ref<game::Garden>(g))) return "a flower does not point back to its plot";
    }
  }
  return {};
}

// The literal is closed and reopened at each spliced value, so quotes around a value belong to the
// text on both sides of it. The flower's children must stay in the order Sprout, Grown, Dry,
// because tests address these forms as children 0, 1 and 2.
std::string GardenFixture::SceneText(const GardenSetup& s) {
  return R"({
  "materials": {"dry": {"color": [0.8, 0.6, 0.4, 1]}, "wet": {"color": [0.4, 0.2, 0.1, 1]},
                "petal": {"color": [1, 0.5, 0.7, 1]}, "petal_dry": {"color": [0.6, 0.4, 0.3, 1]},
                "leaf": {"color": [0.3, 0.8, 0.3, 1]}, "leaf_dry": {"color": [0.6, 0.5, 0.3, 1]}},
  "templates": [
    {"name": "PlantingTag"}, {"name": "WateringTag"}, {"name": "BeeTag"},
    {"name": "Flower", "tag": "Flower", "layer": ")" +
         s.flowerLayer + R"(", "components": [
        {"type": "Flower", "Honey": "templates/Honey", "animator": "templates/Flower", "Mat_Flower": "petal",
         "Mat_Flower_Dry": "petal_dry", "Mat_Flower_Leaf": "leaf", "Mat_Flower_Leaf_dry": "leaf_dry",
         "mat_lerp_Time": )" +
         Number(s.flowerFadeTime) + R"(},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
        {"type": "Animator"}],
      "children": [{"name": "Sprout"}, {"name": "Grown", "active": false},
                   {"name": "Dry", "active": false, "children": [)" +
         Parts(9) + R"(]}]},
    {"name": "Honey"}
  ],
  "objects": [
    {"name": "HUD", "children": [{"name": "Plant_1", "active": false}, {"name": "Plant_2", "active": false},
                                 {"name": "Water", "active": false}]},
    {"name": "UI", "components": [{"type": "UIManager", "Plant_1_Button": "HUD/Plant_1", "Plant_2_Button": "HUD/Plant_2",
        "WaterButton": "HUD/Water", "Plantingtag": "templates/PlantingTag", "WateringTag": "templates/WateringTag",
        "BeeTag": "templates/BeeTag"}]},
    {"name": "TagSpot", "position": [0, 2, 1]},
    {"name": "Garden_1", "tag": "Garden_1", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2]},
        {"type": "Garden", "Rows": 1, "Columns": )" +
         std::to_string(s.columns) + R"(, "currentTag": "TagSpot"}],
      "children": [)" +
         Cells(s) + R"(]},
    {"name": "Player", "tag": "Player", "position": [0, 0, -3], "components": [
        {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
        {"type": "Animator"},
        {"type": "PlayerController", "Speed": 6, "RotSpeed": 10, "animator": "Player",
         "wateringIkTarget": "Player/WaterTarget", "IK_leftHand": "Player/ArmL", "IK_rigtHand": "Player/ArmR",
         "WateringObj": "Player/Can", "SeedObj": "Player/Seeds", "seed_IKTargt_R": "Player/SeedR",
         "seed_IKTargt_L": "Player/SeedL", "water_trigger": "Player/WaterTool", "plant_trigger": "Player/PlantTool"}],
      "children": [
        {"name": "ArmL", "position": [-0.3, 1.4, 0], "components": [{"type": "LimbIK", "enabled": false,
            "hand": "Player/ArmL/A/B/C/D/Hand"}],
         "children": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "children": [
             {"name": "D", "children": [{"name": "Hand", "position": [0, -0.1, 0]}]}]}]}]}]},
        {"name": "ArmR", "position": [0.3, 1.4, 0], "components": [{"type": "LimbIK", "enabled": false,
            "hand": "Player/ArmR/A/B/C/Hand"}],
         "children": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "children": [
             {"name": "Hand", "position": [0, -0.1, 0]}]}]}]}]},
        {"name": "Seeds", "active": false}, {"name": "Can", "active": false},
        {"name": "SeedL", "position": [-0.2, 0.9, 0.4]}, {"name": "SeedR", "position": [0.2, 0.9, 0.4]},
        {"name": "WaterTarget", "position": [0, 0.9, 0.6]},
        {"name": "PlantTool", "tag": "Tool", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "WaterTool", "tag": "Tool", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}]}
      ]}
  ]})";
}

GardenFixture::GardenFixture(const GardenSetup& setup) {
  // After a failed load the pointers stay null and the cell list empty, so the accessors must not
  // be used then.
  if (!Load(SceneText(setup))) return;
  garden_ = Find("Garden_1")->GetComponent<game::Garden>();
  const auto children = garden_->transform().Children();
  // The children are copied before the first frame, because afterwards the plot no longer has
  // them. Their order in the scene text becomes the cell index used by the tests.
  std::vector<engine::Transform*> cells(children.begin(), children.end());
  Step(1);  // cells leave the plot, the player and the interface start
  for (engine::Transform* c : cells) cells_.push_back(c->gameObject().GetComponent<game::PointGround>());
  // The player and the interface are read after the frame in which they start.
  player_ = testing_support::CurrentFarm().player.Get();
  ui_ = testing_support::CurrentFarm().ui.Get();
}

engine::Collider& GardenFixture::plantTool() { return *Find("Player/PlantTool")->GetComponent<engine::BoxCollider>(); }
engine::Collider& GardenFixture::waterTool() { return *Find("Player/WaterTool")->GetComponent<engine::BoxCollider>(); }
engine::Collider& GardenFixture::playerCollider() {
  return *Find("Player")->GetComponent<engine::CharacterController>();
}

// The handler runs on each call, with no check that the player was outside before; tests have to
// keep entries and exits in a sensible order.
void GardenFixture::WalkIn() { garden_->OnTriggerEnter(playerCollider()); }
void GardenFixture::WalkOut() { garden_->OnTriggerExit(playerCollider()); }

void GardenFixture::Touch(int cellIndex, engine::Collider& tool) { cells_[cellIndex]->OnTriggerStay(tool); }

void GardenFixture::PressPlant() { ui_->Plant_B_Press(); }
void GardenFixture::PressWater() { ui_->Water_B_Press(); }

// No frame is stepped here, so the plot's current state is still the one from its last evaluation
// even though all its cells are now planted.
void GardenFixture::PlantAll() {
  PressPlant();
  for (int i = 0; i < cellCount(); ++i) Touch(i, plantTool());
}

void GardenFixture::WaterAll() {
  PressWater();
  for (int i = 0; i < cellCount(); ++i) Touch(i, waterTool());
}

game::Flower& GardenFixture::PlantFirst() {
  WalkIn();
  PressPlant();
  Touch(0, plantTool());
  // The frame gives the new flower its start before a test uses it. With more than one cell the
  // plot is still in planting, as the others stay empty.
  Step(1);
  return *cell(0).currentFlower;
}

// Every cell is planted although only one is watered, because a plot with an empty cell stays in
// planting. With the default three cells this leaves one grown and two ungrown flowers; with one
// cell the whole plot is grown. No frame follows the watering, so a caller sees the flower exactly
// as growing left it.
game::Flower& GardenFixture::GrowFirst() {
  WalkIn();
  PlantAll();
  Step(1);
  PressWater();
  Touch(0, waterTool());
  return *cell(0).currentFlower;
}

void GardenFixture::GrowAll() {
  WalkIn();
  PlantAll();
  Step(1);
  WaterAll();
  // The wait must exceed the cells' fade time: 0.5 seconds is about 30 frames at 60 a second. A
  // setup with a longer cell fade would need more.
  Step(40);
}

}  // namespace garden_test
