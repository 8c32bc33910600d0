/*
 * Keeps a scene object's own state and passes changes of it to the Scene. Activation flows down
 * the transform tree: SetActive changes the object's own flag, then the refresh recomputes the
 * combined flag here and in the children. Both ways of adding a component end in the Scene, which
 * does the attaching.
 */
#include "platform/core/game_object.h"

#include <memory>

#include "platform/core/block_pool.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

void* GameObject::operator new(std::size_t size) { return SharedBlocks().Take(size); }

void GameObject::operator delete(void* block, std::size_t size) noexcept { SharedBlocks().Give(block, size); }

void GameObject::Renew(std::string_view name) {
  // The buffers and the scene pointer must be taken out before the object is destroyed. `name`
  // must not view this object's own name, whose characters may lie inside the object.
  std::string keptName = std::move(name_);
  std::string keptTag = std::move(tag_);
  PooledVector<Component*> keptComponents = std::move(components_);
  PooledVector<Transform*> keptChildren = std::move(transform_.children_);
  Scene& scene = *scene_;
  // Rebuilt in place, so that every member, present or added later, starts as new.
  std::destroy_at(this);
  std::construct_at(this, scene, std::string());
  keptName.assign(name);
  name_.swap(keptName);
  // Copies in the constructor's default tag, so the swap keeps the old buffer but not the old
  // text.
  keptTag.assign(tag_);
  tag_.swap(keptTag);
  keptComponents.clear();
  components_.swap(keptComponents);
  keptChildren.clear();
  transform_.children_.swap(keptChildren);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  bool now = activeSelf_ && !isTemplate_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Set before the children are visited, since each child reads its parent's flag. A child whose
  // own flag is off gets false again and ends the walk there.
  activeInHierarchy_ = now;
  scene_->OnActiveChanged(*this);
  for (Transform* child : transform_.Children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::NoteMoved() {
  if (!tracksMoves_ || inMovedList_) return;
  inMovedList_ = true;
  scene_->NoteMoved(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) { return Attach(type.create(), type); }

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  return scene_->AttachComponent(*this, std::move(component), type);
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (Component* c : components_) {
    if (type.isInstance(*c)) return c;
  }
  return nullptr;
}

}  // namespace engine
