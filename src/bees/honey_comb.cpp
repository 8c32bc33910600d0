/*
 * Lays out the comb's grid at start, then moves cells round a loop: GetFreeSpace lends one,
 * InsertHoney records it as filled, and AddFreeSpace, reached through the flow controller's event,
 * frees it and calls the hive. A cell's exact world position is its key throughout.
 */
#include "bees/honey_comb.h"
#include "common/farm.h"

#include <algorithm>

#include "bees/bee_hive.h"
#include "harvest/honey_flow_controller.h"
#include "platform/render/mesh_renderer.h"

namespace game {

BEEYARD_COMPONENT(HoneyComb);

void HoneyComb::Reflect(Fields<HoneyComb>& f) {
  f.Field("Rows", &HoneyComb::Rows)
      .Field("Columns", &HoneyComb::Columns)
      .Field("StartPoint", &HoneyComb::StartPoint)
      .Field("combObj", &HoneyComb::combObj)
      .Field("y_offset", &HoneyComb::y_offset)
      .Field("x_offset", &HoneyComb::x_offset);
}

void HoneyComb::Start() {
  hive = FarmOf(*this).hive;
  if (HoneyFlowController* flow = FarmOf(*this).flow.Get())
    flow->OnCellFreed.Subscribe(*this, [this](glm::vec3 cell) { AddFreeSpace(cell); });
  LayOutCells();
  filledCells_.reserve(HoneyPositions.size());
  filledHoney_.reserve(HoneyPositions.size());
  PlaceCells();
}

// Rows go up along world y; the even rows (row 0 included) are shifted by half a cell so
// the cells of neighbouring rows interlock.
void HoneyComb::LayOutCells() {
  const float cellWidth = combObj->GetComponent<MeshRenderer>()->WorldBounds().size().x;
  const glm::vec3 origin = StartPoint->Position();
  for (int32_t r = 0; r < Rows; ++r) {
    const float shift = r % 2 == 0 ? cellWidth / 2.0f : 0.0f;
    for (int32_t c = 0; c < Columns; ++c) {
      // With a cell width and x_offset of 2, row 0 sits at x = 1, 3, 5 from the origin and row 1
      // at 0, 2, 4.
      HoneyPositions.push_back(origin + glm::vec3(x_offset * c + shift, y_offset * r, 0.0f));
    }
  }
}

void HoneyComb::PlaceCells() {
  Scene& scene = gameObject().scene();
  const glm::quat rotation = combObj->transform().Rotation();
  for (const glm::vec3& pos : HoneyPositions) scene.Instantiate(*combObj, pos, rotation, StartPoint.Get());
  FreePositions.Reset(HoneyPositions);
}

glm::vec3 HoneyComb::GetFreeSpace() {
  // The zero vector is only a filler; isFull marks the failure. It is set by a request that finds
  // nothing, not by lending the last cell.
  if (FreePositions.empty()) {
    isFull = true;
    return glm::vec3(0.0f);
  }
  return FreePositions.TakeFirst();
}

void HoneyComb::InsertHoney(glm::vec3 pos, GameObject& honeyObj) {
  gameObject().scene().Instantiate(honeyObj, pos, honeyObj.transform().Rotation());
  filledCells_.push_back(pos);
  // The template is kept, not the clone; one index serves both lists.
  filledHoney_.emplace_back(honeyObj);
}

void HoneyComb::RestoreHoney(glm::vec3 pos, GameObject& honeyObj) {
  // Needs the grid from Start, which marks all cells free. Taking the cell keeps it from being
  // lent to a bee.
  FreePositions.Take(pos);
  InsertHoney(pos, honeyObj);
}

// Cells are told apart by exact coordinates: a position a hair off is no cell at all.
void HoneyComb::AddFreeSpace(glm::vec3 pos) {
  // A second hand-back stops here, or the cell would be queued twice and lent twice.
  if (!FreePositions.IsCell(pos) || FreePositions.IsFree(pos)) return;
  isFull = false;
  FreePositions.PutBack(pos);
  for (size_t i = filledCells_.size(); i-- > 0;) {
    if (filledCells_[i] != pos) continue;
    filledCells_.erase(filledCells_.begin() + static_cast<std::ptrdiff_t>(i));
    filledHoney_.erase(filledHoney_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Comes last, so the cell is already free when the hive is called.
  hive->SendBee();
}

std::string HoneyComb::Validate() const {
  if (Rows <= 0 || Columns <= 0) return {};
  if (!StartPoint) return "StartPoint must be set";
  if (!combObj || !combObj->GetComponent<MeshRenderer>()) return "combObj must be set and carry a MeshRenderer";
  return {};
}

}  // namespace game
