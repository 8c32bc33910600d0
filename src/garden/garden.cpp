/*
 * Runs a plot's cycle from planting to withering by keeping lists of its flowers and comparing
 * their sizes with the number of cells. Flowers report their own progress through AddFlower,
 * RemoveActiveFlower and DestroyFlower, in that order, and the last flower to report closes a
 * stage for the whole plot. Update derives the state from the same lists each frame and raises an
 * event when it changes.
 */
#include "garden/garden.h"

#include <algorithm>

#include "common/names.h"
#include "common/remove_first.h"
#include "garden/flower.h"
#include "garden/point_ground.h"
#include "platform/physics/collider.h"

namespace game {

BEEYARD_COMPONENT(Garden);

void Garden::Reflect(Fields<Garden>& f) {
  f.Field("Rows", &Garden::Rows).Field("Columns", &Garden::Columns).Field("currentTag", &Garden::currentTag);
}

// The cells leave the plot at their first frame, so they are collected now or never.
void Garden::Awake() {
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
    // A grown flower stays in NotGrownFlowers until it is collected, so equal sizes mean that no
    // flower still waits for water. With 4 cells planted, 4 not grown and 1 active is Watering; 4
    // and 4 is Collecting, and so is 3 and 3 after a bee has taken one.
    currentState = GardenState::Collecting;
  } else {
    currentState = GardenState::Watering;
  }
  if (currentState == previousState) return;
  previousState = currentState;
  OnStateChanged.Raise();
}

void Garden::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(tags::Player)) OnPlayerEntered.Raise();
}

void Garden::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Player)) return;
  Log("Player exit");
  OnPlayerLeft.Raise();
}

void Garden::AddFlower(Flower& flower) {
  // Listed before the event, so a handler that reads ActiveFlowers already finds the flower.
  ActiveFlowers.push_back(flower);
  OnFlowerAdded.Raise(flower.gameObject(), EventArgs{});
}

void Garden::RemoveActiveFlower(Flower& flower) {
  Ref<Flower> collected(flower);
  RemoveFirst(ActiveFlowers, collected);
  RemoveFirst(NotGrownFlowers, collected);
  CollectedFlowers.push_back(collected);
  // Collected flowers stay in their dry form until the full plot has been collected, then all
  // wither together. In a plot of 4, the first three collections return early.
  if (!ActiveFlowers.empty() || PlantedFlowersCount != CellCount()) return;
  // Flowers planted but not yet watered keep the cycle open until they too are collected.
  if (!NotGrownFlowers.empty()) return;
  for (Ref<PointGround>& cell : PointGrounds) {
    cell->allowedToWater = false;
    cell->allowedToPlant = true;
  }
  for (Ref<Flower>& withering : CollectedFlowers) withering->StartWither();
}

// Each flower reports once, when its scale reaches zero; only the report that brings the count up
// to the number of cells resets the plot.
void Garden::DestroyFlower(Flower& flower) {
  WitheredFlowers.push_back(flower);
  if (static_cast<int32_t>(WitheredFlowers.size()) != CellCount()) return;
  PlantedFlowersCount = 0;
  for (Ref<PointGround>& cell : PointGrounds) cell->LerpToDryMat();
  OnReplantable.Raise();
  Log("Allow planting");
  WitheredFlowers.clear();
  CollectedFlowers.clear();
  NotGrownFlowers.clear();
}

bool Garden::IsWateringAllowed() const { return PlantedFlowersCount == CellCount(); }

// Every tag of a plot floats where the scene's placeholder stood.
void Garden::SetTag(const GameObject& tagTemplate) {
  Scene& scene = gameObject().scene();
  // Read before the old tag is destroyed, as its position is the only record of the spot.
  const glm::vec3 at = currentTag->transform().Position();
  scene.Destroy(currentTag.Get());
  currentTag = scene.Instantiate(tagTemplate, at, tagTemplate.transform().Rotation());
}

void Garden::SetTagStatus(bool status) { currentTag->SetActive(status); }

std::string Garden::Validate() const {
  if (!currentTag) return "currentTag must be set (the placeholder where the state tag floats)";
  // Awake takes one cell per child while the cycle counts up to Rows x Columns, so the two must
  // agree.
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
