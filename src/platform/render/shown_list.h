#pragma once
// The components of one kind that are enabled on active objects, kept by their OnEnable
// and OnDisable, so a drawer finds them each frame without searching the scene or
// allocating. Scenes are told apart by the component's object.
#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

class Scene;

template <class T>
class ShownList {
 public:
  void Add(T* item) { items_.push_back(item); }
  // Keeps the order of the others (the order in which they were shown).
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  // The first of `scene`'s, in the order they were shown, that `accept` takes; or null.
  template <class F>
  T* First(const Scene& scene, F&& accept) const {
    for (T* item : items_) {
      if (&item->gameObject().scene() == &scene && accept(*item)) return item;
    }
    return nullptr;
  }
  // `out` is cleared first; its capacity is kept.
  void In(const Scene& scene, std::vector<T*>& out) const {
    out.clear();
    for (T* item : items_) {
      if (&item->gameObject().scene() == &scene) out.push_back(item);
    }
  }

 private:
  std::vector<T*> items_;
};

// One list per kind, living as long as the program (components leave it from their
// OnDisable, which may run while statics are torn down).
template <class T>
ShownList<T>& ShownOf() {
  static ShownList<T>* list = new ShownList<T>;
  return *list;
}

}  // namespace engine
