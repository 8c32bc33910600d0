#pragma once
// A scene object's placement: local position, rotation and scale relative to its parent,
// the parent itself and the ordered children. World values are cached and recomputed on
// demand after a change anywhere above.
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/block_pool.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat q);
  // Gives back a rotation read from LocalRotation() exactly as it was, not normalised again.
  void RestoreLocalRotation(glm::quat q);
  void SetLocalScale(glm::vec3 s);
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  glm::vec3 EulerAngles() const;
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat q);
  void SetEulerAngles(glm::vec3 degrees);
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);

  glm::vec3 Forward() const;  // +z of this object in the world
  glm::vec3 Up() const;
  glm::vec3 Right() const;
  glm::mat4 LocalToWorld() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  Transform* Parent() const { return parent_; }
  // Re-parents (nullptr: to the scene root). With keepWorld the world placement stays
  // and the local one is recomputed; a parent inside this object's own subtree is refused.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int index) const;
  std::span<Transform* const> Children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

 private:
  friend class Scene;
  friend class GameObject;
  void UpdateWorld() const;
  void MarkMoved();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  PooledVector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_ = glm::identity<glm::quat>();
  glm::vec3 localScale_{1.0f};

  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::quat worldRotation_ = glm::identity<glm::quat>();
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool worldDirty_ = true;
  // Euler angles as last read, kept until the rotation they came from changes.
  mutable glm::vec3 localEuler_{0.0f}, worldEuler_{0.0f};
  mutable bool localEulerFresh_ = false, worldEulerFresh_ = false;
};

}  // namespace engine
