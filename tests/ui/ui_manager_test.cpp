// The interface: the garden buttons' outside rule, the press handlers' flags and speed,
// and the labels that show two looks of one button.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/null_reference.h"
#include "platform/ui/ui_text.h"
#include "player/player_controller.h"
#include "support/current_farm.h"
#include "support/farm_fixture.h"
#include "ui/ui_manager.h"

namespace {
using game::PlayerController;
using game::UIManager;

// Each test gets a fresh scene built from JSON text, whose buttons and labels start inactive, and
// drives the interface object through its own calls. SetUp loads the scene, steps the fixture
// once, then takes the ui and player pointers from the current farm. The tests set the player's
// state, call the interface and read the outcome back from the scene objects by name, or from the
// press flags and the player's speed.
std::string Element(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "UIRect"})" + extra + "]}";
}
// The extra text lands inside the components array right after UIRect, so it has to begin with its
// own comma.
std::string Label(const std::string& name) { return Element(name, R"(, {"type": "UIText"})"); }

class UIManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The object references are names or paths within this same scene, so renaming an element
    // means changing the UIManager entry too. Speed 6 is the base that the speed checks multiply.
    std::string scene = R"({"objects": [
        {"name": "Player", "tag": "Player", "components": [
          {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
          {"type": "Animator"}, {"type": "PlayerController", "Speed": 6, "animator": "Player",
           "IK_leftHand": "Player/Arm", "IK_rigtHand": "Player/Arm", "SeedObj": "Player/Tool",
           "WateringObj": "Player/Tool", "seed_IKTargt_L": "Player/Tool", "seed_IKTargt_R": "Player/Tool",
           "wateringIkTarget": "Player/Tool", "plant_trigger": "Player/Tool", "water_trigger": "Player/Tool"}],
         "children": [{"name": "Arm", "components": [{"type": "LimbIK", "enabled": false}]}, {"name": "Tool"}]},)" +
                        Element("Plant") + "," + Element("Water") + "," + Element("Scrape") + "," + Element("Upgrade") +
                        "," + Element("UpgradeOff") + "," + Label("BeePrice") + "," + Label("BeePriceOff") + "," +
                        Label("UpgradePrice") + "," + Label("UpgradePriceOff") + R"(,
        {"name": "UI", "components": [{"type": "UIManager", "Plant_1_Button": "Plant", "WaterButton": "Water",
          "ScrapeButton": "Scrape", "UpgradeButton": "Upgrade", "UpgradeButton_inactive": "UpgradeOff",
          "BeePrice_Text": "BeePrice", "BeePrice_inactive_Text": "BeePriceOff",
          "UpgradePrice_Text": "UpgradePrice", "UpgradePrice_Text_inactive_Text": "UpgradePriceOff"}]}]})";
    ASSERT_TRUE(fixture.Load(scene));
    fixture.Step();
    ui = testing_support::CurrentFarm().ui.Get();
    player = testing_support::CurrentFarm().player.Get();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them.
    ASSERT_TRUE(ui && player);
    ui->currentPlantButton = ui->Plant_1_Button;
  }
  // The name must exist in the scene, since the found object is used unchecked.
  bool Shown(const char* name) { return fixture.Find(name)->ActiveSelf(); }
  std::string Text(const char* name) { return fixture.Find(name)->GetComponent<engine::UIText>()->text; }

  testing_support::FarmPhysicsFixture fixture;
  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(UIManagerTest, GardenButtonsShowOnlyWhenAskedAndThePlayerIsInAGarden) {
  struct Case {
    bool status, outside, shown;
  };
  for (Case c :
       {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << ", outside " << c.outside);
    player->isOutside = c.outside;
    // The opposite request goes first, so the second one has to make the change itself. With
    // status false inside a garden, the buttons are shown and must then be hidden; without this
    // they would pass by having started inactive.
    ui->SetPlantButtonActive(!c.status);
    ui->SetWaterButtonActive(!c.status);
    ui->SetPlantButtonActive(c.status);
    ui->SetWaterButtonActive(c.status);
    EXPECT_EQ(Shown("Plant"), c.shown);
    EXPECT_EQ(Shown("Water"), c.shown);
  }
}

TEST_F(UIManagerTest, PlantThenWaterLeavesOnlyTheWaterFlagAndWorkSpeedOfTheBaseSpeed) {
  // The button starts inactive, so it is shown first to give the later hidden check a meaning.
  ui->SetPlantButtonActive(true);
  ui->Plant_B_Press();
  EXPECT_TRUE(ui->Is_plant_B_On);
  EXPECT_FALSE(ui->Is_water_B_On);
  EXPECT_FALSE(Shown("Plant"));
  // The expected speed is 0.3 of 6, which is 1.8.
  EXPECT_FLOAT_EQ(player->currentSpeed, 0.3f * 6);

  ui->SetWaterButtonActive(true);
  ui->Water_B_Press();
  // Nothing resets the flags between the presses, so the water press itself must clear the plant
  // flag.
  EXPECT_FALSE(ui->Is_plant_B_On);
  EXPECT_TRUE(ui->Is_water_B_On);
  EXPECT_FALSE(Shown("Water"));
  EXPECT_FLOAT_EQ(player->currentSpeed, 0.3f * 6);  // not 0.09 x: each press scales the base speed
}

TEST_F(UIManagerTest, PricesGoOnBothLooksOfAButton) {
  // The labels' objects are still inactive here, so the text must be set even on a look that is
  // not showing.
  ui->Update_Bee_Price_txt("40");
  ui->UpdateUpgradePrice_txt("5000");
  EXPECT_EQ(Text("BeePrice"), "40");
  EXPECT_EQ(Text("BeePriceOff"), "40");
  EXPECT_EQ(Text("UpgradePrice"), "5000");
  EXPECT_EQ(Text("UpgradePriceOff"), "5000");
}

TEST_F(UIManagerTest, ScrapeHidesTheStationButtons) {
  // All three start inactive, so they are switched on before the call that must hide them.
  for (const char* name : {"Scrape", "Upgrade", "UpgradeOff"}) fixture.Find(name)->SetActive(true);
  // This scene has no game manager: the hand-over to it stops the handler after the hiding.
  EXPECT_THROW(ui->ScrapeHoney(), engine::NullReferenceError);
  for (const char* name : {"Scrape", "Upgrade", "UpgradeOff"}) EXPECT_FALSE(Shown(name)) << name;
}

}  // namespace
