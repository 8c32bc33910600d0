#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  bool now = activeSelf_ && !isTemplate_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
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
