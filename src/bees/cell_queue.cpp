#include "bees/cell_queue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace game {

size_t CellQueue::ExactHash::operator()(glm::vec3 p) const {
  // + 0.0f makes -0 and 0 (equal cells) hash alike; memcpy because the web build's
  // library has no std::bit_cast.
  size_t h = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = p[i] + 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = h * 1000003u ^ bits;
  }
  return h;
}

void CellQueue::Reset(const std::vector<glm::vec3>& cells) {
  order_ = cells;
  order_.reserve(cells.size() * 2);  // room for as many handed back before the taken are dropped
  head_ = 0;
  index_.clear();
  for (size_t i = 0; i < cells.size(); ++i) index_.emplace(cells[i], static_cast<uint32_t>(i));
  free_.assign(cells.size(), true);
}

bool CellQueue::IsFree(glm::vec3 pos) const {
  auto it = index_.find(pos);
  return it != index_.end() && free_[it->second];
}

glm::vec3 CellQueue::TakeFirst() {
  const glm::vec3 pos = order_[head_++];
  free_[index_.find(pos)->second] = false;
  if (head_ * 2 >= order_.size()) DropTaken();
  return pos;
}

void CellQueue::PutBack(glm::vec3 pos) {
  free_[index_.find(pos)->second] = true;
  order_.push_back(pos);
}

void CellQueue::Take(glm::vec3 pos) {
  if (!IsFree(pos)) return;
  free_[index_.find(pos)->second] = false;
  order_.erase(std::find(begin(), end(), pos));
}

void CellQueue::DropTaken() {
  order_.erase(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

}  // namespace game
