#pragma once
// A scene object: name, tag, layer, its own active flag, a transform and components.
// Objects are owned by the Scene; everything else refers to them through Ref<T>.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class ComponentType;
class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Objects come from the game's block pool (block_pool.h), which takes their memory from
  // the heap a slab at a time as the farm grows.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Handle handle() const { return handle_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active and every ancestor active; templates are never active in the hierarchy.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate_; }
  bool IsBeingDestroyed() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then its ancestors
  template <class T>
  T* GetComponentInChildren() const;  // this object first, then its subtree depth-first
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  Component* GetComponent(const ComponentType& type) const;
  std::span<Component* const> Components() const { return components_; }

  // Physics asks to hear about moves of objects whose colliders it mirrors.
  void SetTracksMoves(bool tracks) { tracksMoves_ = tracks; }

 private:
  friend class Scene;
  friend class Transform;
  void RefreshActiveInHierarchy();
  void NoteMoved();
  // A freed object made new again, as if just constructed with `name`; its name, tag,
  // component list and child list keep their storage for the next use.
  void Renew(std::string_view name);
  // Whether this freed object's lists hold so many components and children without growing.
  bool ListsHold(size_t components, size_t children) const {
    return components_.capacity() >= components && transform_.children_.capacity() >= children;
  }
  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);

  Scene* scene_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyPending_ = false;
  bool tracksMoves_ = false;
  bool inMovedList_ = false;
  Transform transform_;
  PooledVector<Component*> components_;
};

}  // namespace engine

#include "platform/core/component.h"
#include "platform/core/component_type.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : components_) {
    if (auto* t = ComponentAs<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (T* found = GetComponent<T>()) return found;
  for (const Transform* child : transform_.Children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (Component* c : components_) {
    if (auto* t = ComponentAs<T>(c)) out.push_back(t);
  }
}

}  // namespace engine
