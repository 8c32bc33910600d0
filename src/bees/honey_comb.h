#pragma once
// The upright honeycomb: lays out its staggered grid of cells once, then lends free cells
// (identified by their world positions) to bees, places the honey units they deliver and
// takes cells back when their scraped honey has run off, waking an idle bee each time.
#include <string>
#include <vector>

#include "bees/cell_queue.h"
#include "common/engine.h"

namespace game {

class BeeHive;

class HoneyComb : public Component {
 public:
  int32_t Rows = 0;
  int32_t Columns = 0;
  Ref<Transform> StartPoint;
  Ref<GameObject> combObj;  // the cell template
  float y_offset = 0.0f;
  float x_offset = 0.0f;
  std::vector<glm::vec3> HoneyPositions;
  CellQueue FreePositions;
  bool isFull = false;
  Ref<BeeHive> hive;

  void Start() override;
  glm::vec3 GetFreeSpace();
  void InsertHoney(glm::vec3 pos, GameObject& honeyObj);
  void AddFreeSpace(glm::vec3 pos);
  std::string Validate() const override;
  // Cells with a honey unit in them that have not been handed back yet.
  const std::vector<glm::vec3>& FilledPositions() const { return filledCells_; }
  // The honey template of each of them, in the same order.
  const std::vector<Ref<GameObject>>& FilledHoney() const { return filledHoney_; }
  // A restored farm's honey, in a free cell of the grid.
  void RestoreHoney(glm::vec3 pos, GameObject& honeyObj);

  static void Reflect(Fields<HoneyComb>& f);

 private:
  void LayOutCells();
  void PlaceCells();

  std::vector<glm::vec3> filledCells_;
  std::vector<Ref<GameObject>> filledHoney_;
};

}  // namespace game
