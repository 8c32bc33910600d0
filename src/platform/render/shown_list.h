#pragma once
// The components of one kind that are enabled on active objects, kept by their OnEnable
// and OnDisable, so a drawer finds them each frame without searching the scene or
// allocating. Scenes are told apart by the component's object.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Scene;

// T carries a `ShownSlot shownSlot`.
template <class T>
class ShownList {
 public:
  void Add(T* item) {
    if (item->shownSlot.index != ShownSlot::kNotShown) return;
    item->shownSlot.index = static_cast<uint32_t>(items_.size());
    items_.push_back(item);
  }
  // Leaves a hole, so the others keep their order (the order in which they were shown);
  // the holes are closed up once they are half the list, which keeps removal constant on
  // average and the walks below short.
  void Remove(T* item) {
    uint32_t& index = item->shownSlot.index;
    if (index == ShownSlot::kNotShown) return;
    items_[index] = nullptr;
    index = ShownSlot::kNotShown;
    if (++holes_ * 2 > items_.size()) CloseHoles();
  }
  // The first of `scene`'s, in the order they were shown, that `accept` takes; or null.
  template <class F>
  T* First(const Scene& scene, F&& accept) const {
    for (T* item : items_) {
      if (item && &item->gameObject().scene() == &scene && accept(*item)) return item;
    }
    return nullptr;
  }
  // `out` is cleared first; its capacity is kept.
  void In(const Scene& scene, std::vector<T*>& out) const {
    out.clear();
    for (T* item : items_) {
      if (item && &item->gameObject().scene() == &scene) out.push_back(item);
    }
  }

 private:
  void CloseHoles() {
    size_t kept = 0;
    for (T* item : items_) {
      if (!item) continue;
      item->shownSlot.index = static_cast<uint32_t>(kept);
      items_[kept++] = item;
    }
    items_.resize(kept);
    holes_ = 0;
  }

  PooledVector<T*> items_;  // null where one was hidden
  size_t holes_ = 0;
};

// One list per kind, living as long as the program (components leave it from their
// OnDisable, which may run while statics are torn down).
template <class T>
ShownList<T>& ShownOf() {
  static ShownList<T>* list = new ShownList<T>;
  return *list;
}

}  // namespace engine
