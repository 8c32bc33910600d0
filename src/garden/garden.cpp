#include "garden/garden.h"

#include <algorithm>

#include "common/farm.h"
#include "common/names.h"
#include "common/remove_first.h"
#include "garden/flower.h"
#include "garden/point_ground.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(Garden);

void Garden::Reflect(Fields<Garden>& f) {
  f.Field("Rows", &Garden::Rows).Field("Columns", &Garden::Columns).Field("currentTag", &Garden::currentTag);
}

// The cells leave the plot at their first frame, so they are collected now or never.
void Garden::Awake() {
  uiManager = FarmOf(*this).ui;
  for (const Transform* child : transform().Children()) {
    PointGrounds.push_back(child->gameObject().GetComponent<PointGround>());
  }
  // A cycle holds at most a flower a cell in each list: sized now, they never grow in play.
  const auto cells = static_cast<size_t>(std::max(CellCount(), 0));
  for (auto* list : {&ActiveFlowers, &NotGrownFlowers, &CollectedFlowers, &WitheredFlowers}) list->reserve(cells);
}

void Garden::Update() { GetCurrentState(); }

int32_t Garden::CellCount() const { return Rows * Columns; }

void Garden::GetCurrentState() {
  previousState = currentState;
  const int32_t n = CellCount();
  const size_t notGrown = NotGrownFlowers.size();
  const size_t grown = ActiveFlowers.size();
  if (PlantedFlowersCount < n) {
    currentState = GardenState::Planting;
  } else if (PlantedFlowersCount > n || notGrown == grown) {
    currentState = GardenState::Collecting;
  } else {
    currentState = GardenState::Watering;
  }
  if (currentState == previousState) return;
  uiManager->ChangeGardenTag(*this);
  previousState = currentState;
  if (IsPlayersGarden()) FarmOf(*this).player->StopIK();
}

bool Garden::IsPlayersGarden() const {
  const PlayerController* player = FarmOf(*this).player.Get();
  return player && player->GetGarden().handle() == handle();
}

void Garden::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Player)) return;
  PlayerController& player = *FarmOf(*this).player;
  player.isOutside = false;
  player.SetGarden(this);
  if (gameObject().CompareTag(tags::Garden_1)) {
    uiManager->currentPlantButton = uiManager->Plant_1_Button;
  } else if (gameObject().CompareTag(tags::Garden_2)) {
    uiManager->currentPlantButton = uiManager->Plant_2_Button;
  }
  const int32_t n = CellCount();
  if (PlantedFlowersCount < n) uiManager->SetPlantButtonActive(true);
  if (PlantedFlowersCount == n && NotGrownFlowers.size() != ActiveFlowers.size()) uiManager->SetWaterButtonActive(true);
}

// Leaving any plot ends the work there, whichever plot it was.
void Garden::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Player)) return;
  Log("Player exit");
  PlayerController& player = *FarmOf(*this).player;
  player.isOutside = true;
  uiManager->SetPlantButtonActive(false);
  uiManager->SetWaterButtonActive(false);
  uiManager->Is_plant_B_On = false;
  uiManager->Is_water_B_On = false;
  player.MultiplySpeed(1.0f);
  player.StopIK();
  player.SetGarden(nullptr);
}

void Garden::AddFlower(Flower& flower) {
  ActiveFlowers.push_back(flower);
  OnFlowerAdded.Raise(flower.gameObject(), EventArgs{});
}

void Garden::RemoveActiveFlower(Flower& flower) {
  Ref<Flower> collected(flower);
  RemoveFirst(ActiveFlowers, collected);
  RemoveFirst(NotGrownFlowers, collected);
  CollectedFlowers.push_back(collected);
  if (!ActiveFlowers.empty() || PlantedFlowersCount != CellCount()) return;
  // Flowers planted but not yet watered keep the cycle open until they too are collected.
  if (!NotGrownFlowers.empty()) return;
  for (Ref<PointGround>& cell : PointGrounds) {
    cell->allowedToWater = false;
    cell->allowedToPlant = true;
  }
  for (Ref<Flower>& withering : CollectedFlowers) withering->StartWither();
}

void Garden::DestroyFlower(Flower& flower) {
  WitheredFlowers.push_back(flower);
  if (static_cast<int32_t>(WitheredFlowers.size()) != CellCount()) return;
  PlantedFlowersCount = 0;
  for (Ref<PointGround>& cell : PointGrounds) cell->LerpToDryMat();
  if (IsPlayersGarden()) uiManager->SetPlantButtonActive(true);
  Log("Allow planting");
  WitheredFlowers.clear();
  CollectedFlowers.clear();
  NotGrownFlowers.clear();
}

bool Garden::IsWateringAllowed() const { return PlantedFlowersCount == CellCount(); }

// Every tag of a plot floats where the scene's placeholder stood.
void Garden::SetTag(const GameObject& tagTemplate) {
  Scene& scene = gameObject().scene();
  const glm::vec3 at = currentTag->transform().Position();
  scene.Destroy(currentTag.Get());
  currentTag = scene.Instantiate(tagTemplate, at, tagTemplate.transform().Rotation());
}

void Garden::SetTagStatus(bool status) { currentTag->SetActive(status); }

std::string Garden::Validate() const {
  if (!currentTag) return "currentTag must be set (the placeholder where the state tag floats)";
  if (CellCount() != transform().ChildCount()) {
    return "Rows x Columns must equal the number of ground cells (direct children)";
  }
  for (const Transform* child : transform().Children()) {
    if (!child->gameObject().GetComponent<PointGround>()) {
      return "every direct child must be a ground cell with a PointGround; '" + child->gameObject().Name() + "' is not";
    }
  }
  return {};
}

}  // namespace game
