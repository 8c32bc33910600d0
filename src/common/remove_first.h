#pragma once
#include <algorithm>
#include <vector>

namespace game {

// The game's lists may hold an entry twice; a removal takes out only the first.
template <class T, class Allocator>
void RemoveFirst(std::vector<T, Allocator>& list, const T& entry) {
  auto it = std::find(list.begin(), list.end(), entry);
  if (it != list.end()) list.erase(it);
}

}  // namespace game
