#pragma once
// The comb's free cells in the order they are lent: the first one freed is the first one
// lent again. Taking the first and handing one back are constant-time (on average) and
// allocate nothing once the comb has all its cells: the cells sit in one vector from
// `head_` on, and the taken ones before it are dropped in one go once they are half of it.
// Whether a cell is free is known at once too, through its index in the comb's grid.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace game {

class CellQueue {
 public:
  // Lays out the grid: `cells` are the comb's cells, all free, in grid order.
  void Reset(const std::vector<glm::vec3>& cells);

  bool empty() const { return head_ == order_.size(); }
  size_t size() const { return order_.size() - head_; }
  std::vector<glm::vec3>::const_iterator begin() const { return order_.begin() + static_cast<std::ptrdiff_t>(head_); }
  std::vector<glm::vec3>::const_iterator end() const { return order_.end(); }

  // Exact coordinates: a position a hair off a cell is no cell at all.
  bool IsCell(glm::vec3 pos) const { return index_.contains(pos); }
  bool IsFree(glm::vec3 pos) const;
  // The cell's place in the grid, or -1 for a position that is no cell.
  int32_t IndexOf(glm::vec3 pos) const {
    auto it = index_.find(pos);
    return it == index_.end() ? -1 : static_cast<int32_t>(it->second);
  }

  glm::vec3 TakeFirst();        // the queue is not empty
  void PutBack(glm::vec3 pos);  // a cell of the grid that is not free
  void Take(glm::vec3 pos);     // a given free cell, wherever it stands in the queue

 private:
  struct ExactHash {
    size_t operator()(glm::vec3 p) const;
  };
  void DropTaken();

  std::vector<glm::vec3> order_;
  size_t head_ = 0;
  std::unordered_map<glm::vec3, uint32_t, ExactHash> index_;  // cell -> place in the grid
  std::vector<bool> free_;                                    // by place in the grid
};

}  // namespace game
