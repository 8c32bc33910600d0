/*
 * Links the farm's buttons and texts to the player, the manager and the gardens. ShowPlotButtons
 * picks the plant button for a garden and offers planting or watering; a press sets the matching
 * work flag, slows the player and starts the work. WorkCell then reads those flags to decide what
 * happens to a cell, until HidePlotButtons clears them. State_Tag, filled in Awake, gives each
 * garden state its tag template and must be ready before ChangeGardenTag is called.
 */
#include "ui/ui_manager.h"

#include "common/farm.h"
#include "common/names.h"
#include "garden/garden.h"
#include "garden/point_ground.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"

namespace game {

BEEYARD_COMPONENT(UIManager);

namespace {
// Planting and watering walk at this share of the player's base speed.
constexpr float kWorkSpeed = 0.3f;
}  // namespace

void UIManager::Reflect(Fields<UIManager>& f) {
  f.Field("Plant_1_Button", &UIManager::Plant_1_Button)
      .Field("Plant_2_Button", &UIManager::Plant_2_Button)
      .Field("WaterButton", &UIManager::WaterButton)
      .Field("Money_Text", &UIManager::Money_Text)
      .Field("BeeCount_Text", &UIManager::BeeCount_Text)
      .Field("BeePrice_Text", &UIManager::BeePrice_Text)
      .Field("BeePrice_inactive_Text", &UIManager::BeePrice_inactive_Text)
      .Field("UpgradePrice_Text", &UIManager::UpgradePrice_Text)
      .Field("UpgradePrice_Text_inactive_Text", &UIManager::UpgradePrice_Text_inactive_Text)
      .Field("Plantingtag", &UIManager::Plantingtag)
      .Field("WateringTag", &UIManager::WateringTag)
      .Field("BeeTag", &UIManager::BeeTag)
      .Field("JarTag", &UIManager::JarTag)
      .Field("canvas", &UIManager::canvas)
      .Field("Money_obj", &UIManager::Money_obj)
      .Field("ScrapeButton", &UIManager::ScrapeButton)
      .Field("BackButton", &UIManager::BackButton)
      .Field("UpgradeButton", &UIManager::UpgradeButton)
      .Field("UpgradeButton_inactive", &UIManager::UpgradeButton_inactive)
      .Handler("Plant_B_Press", &UIManager::Plant_B_Press)
      .Handler("Water_B_Press", &UIManager::Water_B_Press)
      .Handler("ScrapeHoney", &UIManager::ScrapeHoney)
      .Handler("Back", &UIManager::Back);
}

void UIManager::Awake() {
  State_Tag = {
      {GardenState::Planting, Plantingtag}, {GardenState::Watering, WateringTag}, {GardenState::Collecting, BeeTag}};
}

// Each garden found gets the tag of its present state here, so none waits for its first change of
// state to show one.
void UIManager::Start() {
  for (Garden* garden : gameObject().scene().FindObjectsOfType<Garden>()) Gardens.emplace_back(garden);
  for (const Ref<Garden>& garden : Gardens) ChangeGardenTag(*garden);
}

void UIManager::UpdateMoneyText(const std::string& count) { Money_Text->SetText(count); }

void UIManager::UpdateBeeCountText(const std::string& count) { BeeCount_Text->SetText(count); }

void UIManager::Update_Bee_Price_txt(const std::string& count) {
  BeePrice_Text->SetText(count);
  BeePrice_inactive_Text->SetText(count);
}

void UIManager::UpdateUpgradePrice_txt(const std::string& count) {
  UpgradePrice_Text->SetText(count);
  UpgradePrice_Text_inactive_Text->SetText(count);
}

// No garden button shows while the player stands outside every garden.
void UIManager::SetPlantButtonActive(bool status) {
  // Acts on the button ShowPlotButtons chose last, so a garden must have been shown before this is
  // called. Being outside blocks only showing; a call with false hides the button wherever the
  // player stands.
  currentPlantButton->SetActive(status && !FarmOf(*this).player->isOutside);
}

void UIManager::SetWaterButtonActive(bool status) {
  WaterButton->SetActive(status && !FarmOf(*this).player->isOutside);
}

void UIManager::SetPlantButtonValue(bool status) { Is_plant_B_On = status; }

void UIManager::SetWaterButtonValue(bool status) { Is_water_B_On = status; }

// Sets its own flag and clears the watering one, so a press switches the job over instead of
// adding a second. Water_B_Press mirrors this.
void UIManager::Plant_B_Press() {
  Is_plant_B_On = true;
  currentPlantButton->SetActive(false);
  Is_water_B_On = false;
  FarmOf(*this).player->MultiplySpeed(kWorkSpeed);
  FarmOf(*this).player->StartPlanting();
}

void UIManager::Water_B_Press() {
  Is_water_B_On = true;
  WaterButton->SetActive(false);
  Is_plant_B_On = false;
  FarmOf(*this).player->MultiplySpeed(kWorkSpeed);
  FarmOf(*this).player->StartWatering();
}

// Both looks of the upgrade button are hidden, since either may be the one on screen.
void UIManager::ScrapeHoney() {
  UpgradeButton->SetActive(false);
  UpgradeButton_inactive->SetActive(false);
  ScrapeButton->SetActive(false);
  FarmOf(*this).manager->InitiateJump();
}

// Looks the template up by currentState, so the garden's state has to be changed before this call.
void UIManager::ChangeGardenTag(Garden& garden) { garden.SetTag(*State_Tag[garden.currentState]); }

void UIManager::SetTagStatus(bool status, Garden& _garden) { _garden.SetTagStatus(status); }

void UIManager::Back() { FarmOf(*this).manager->MoveTool_to_start(); }

// Only shows buttons; hiding them is left to HidePlotButtons. A garden with neither tag keeps the
// plant button chosen before.
void UIManager::ShowPlotButtons(const Garden& garden) {
  if (garden.gameObject().CompareTag(tags::Garden_1)) {
    currentPlantButton = Plant_1_Button;
  } else if (garden.gameObject().CompareTag(tags::Garden_2)) {
    currentPlantButton = Plant_2_Button;
  }
  const int32_t n = garden.Rows * garden.Columns;
  // The two offers exclude each other. In a 3 by 3 garden, 8 planted offers planting; 9 planted
  // offers watering, but only if NotGrownFlowers and GetFlowers differ in size: 4 against 9 shows
  // the button, 9 against 9 does not.
  if (garden.PlantedFlowersCount < n) SetPlantButtonActive(true);
  if (garden.PlantedFlowersCount == n && garden.NotGrownFlowers.size() != garden.GetFlowers().size()) {
    SetWaterButtonActive(true);
  }
}

// Clearing the flags along with the buttons stops WorkCell from planting or watering until a
// button is pressed again.
void UIManager::HidePlotButtons() {
  SetPlantButtonActive(false);
  SetWaterButtonActive(false);
  Is_plant_B_On = false;
  Is_water_B_On = false;
}

void UIManager::OfferReplanting(const Garden& garden) {
  const PlayerController* player = FarmOf(*this).player.Get();
  // Handles are compared so that a plot elsewhere on the farm does not bring up the button while
  // the player is in another garden.
  if (player && player->GetGarden().handle() == garden.handle()) SetPlantButtonActive(true);
}

// The cell must allow the job and the job's flag must be on. The press handlers leave one flag set
// at a time, but SetPlantButtonValue and SetWaterButtonValue change one without clearing the
// other, and with both set the two tests run in turn, planting first.
void UIManager::WorkCell(PointGround& cell) {
  if (cell.allowedToPlant && Is_plant_B_On) cell.Plant();
  if (cell.allowedToWater && Is_water_B_On) cell.Water();
}

}  // namespace game
