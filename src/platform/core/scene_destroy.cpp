// Destroy: deferred to the end of the frame, when the destroyed trees' hooks run and their
// objects and components are freed.
#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/scene.h"

namespace engine {
namespace {
template <class T>
void EraseIf(PooledVector<T*>& list, bool (*dead)(const T*)) {
  list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
}
bool ComponentGone(const Component* c) { return c->gameObject().IsBeingDestroyed(); }
bool ObjectGone(const GameObject* o) { return o->IsBeingDestroyed(); }
}  // namespace

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  struct Mark {
    static void Tree(GameObject& o) {
      o.destroyPending_ = true;
      for (Transform* child : o.transform().Children()) Tree(child->gameObject());
    }
  };
  Mark::Tree(*object);
  destroyQueue_.push_back(object->handle_);
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  // Hooks may destroy more objects: keep going until nothing new was marked.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (GameObject* root = ObjectAt(destroyQueue_[i])) {
      RunDestroyHooks(*root);
      destroyedRoots_.push_back(destroyQueue_[i]);
    }
  }
  destroyQueue_.clear();
  CompactAfterDestroy();
  for (Handle h : destroyedRoots_) {
    GameObject* root = ObjectAt(h);
    if (!root) continue;  // inside a tree freed earlier in this loop
    Transform* parent = root->transform().Parent();
    // Inside a tree that goes too (destroyed after it, in this frame): freed with that tree.
    if (parent && parent->gameObject().destroyPending_) continue;
    if (parent) root->transform().DetachFromParent();
    FreeTree(*root);
  }
  destroyedRoots_.clear();
}

void Scene::RunDestroyHooks(GameObject& root) {
  for (Component* c : root.components_) {
    if (c->destroyed_) continue;
    if (c->effectiveEnabled_) {
      c->effectiveEnabled_ = false;
      InvokeGuarded(*c, "OnDisable", [](Component& x) { x.OnDisable(); });
    }
    if (c->awoken_) InvokeGuarded(*c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
    c->destroyed_ = true;
  }
  for (Transform* child : root.transform().Children()) RunDestroyHooks(child->gameObject());
}

void Scene::CompactAfterDestroy() {
  EraseIf(allObjects_, &ObjectGone);
  EraseIf(moved_, &ObjectGone);
  EraseIf(allComponents_, &ComponentGone);
  EraseIf(updateList_, &ComponentGone);
  EraseIf(lateUpdateList_, &ComponentGone);
  EraseIf(startPending_, &ComponentGone);
}

void Scene::FreeTree(GameObject& root) {
  // Walked as it is: freeing a child frees only the child's own objects, and nothing in a
  // tree being freed is re-parented any more (the hooks have run).
  for (Transform* child : root.transform().Children()) FreeTree(child->gameObject());
  for (Component* c : root.components_) {
    uint32_t index = c->handle_.index;  // read before the component is freed
    components_[index].generation = 0;
    components_[index].component.reset();
    freeComponentSlots_.push_back(index);
  }
  uint32_t index = root.handle_.index;
  ObjectSlot& slot = objects_[index];
  slot.generation = 0;
  KeepFreed(std::move(slot.object));
  freeObjectSlots_.push_back(index);
  --liveObjects_;
}

void Scene::KeepFreed(std::unique_ptr<GameObject> object) {
  FreeObjects& freed =
      freeObjects_[ListClass(object->components_.capacity())][ListClass(object->transform_.children_.capacity())];
  freed.push_back(std::move(object));
}

}  // namespace engine
