/*
 * Keeps the local placement as the source and works the world placement out only when it is asked
 * for. A local setter compares, stores and calls MarkMoved, which flags the subtree as dirty; a
 * world getter calls UpdateWorld, which refreshes the ancestors and then this transform. World
 * setters convert their value through the parent and end in the local setters. MarkMoved's early
 * exit relies on no clean transform staying below a dirty one, so code that changes a local value
 * or the parent has to mark the move too.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/math.h"

namespace engine {
namespace {
// Division by a zero scale axis collapses that axis instead of producing infinities.
glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 by) {
  glm::vec3 out;
  // (6, 4, 2) divided by (2, 0, 1) gives (3, 0, 2).
  for (int i = 0; i < 3; ++i) out[i] = by[i] == 0.0f ? 0.0f : v[i] / by[i];
  return out;
}
}  // namespace

glm::vec3 Transform::LocalEulerAngles() const {
  if (!localEulerFresh_) {
    localEuler_ = math::ToEuler(localRotation_);
    localEulerFresh_ = true;
  }
  return localEuler_;
}

// A value set again exactly as it is moves nothing: the world values and the scene's note
// of what moved stay as they are. Compared bit by bit, so a zero's sign counts.
void Transform::SetLocalPosition(glm::vec3 p) {
  if (math::SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkMoved();
}

void Transform::SetLocalRotation(glm::quat q) {
  // Normalised before the comparison, since the stored value went through the same step: setting
  // the same unnormalised input twice marks a move once.
  const glm::quat normalized = glm::normalize(q);
  if (math::SameBits(normalized, localRotation_)) return;
  localRotation_ = normalized;
  localEulerFresh_ = false;
  MarkMoved();
}

void Transform::RestoreLocalRotation(glm::quat q) {
  // Normalising here could change the last bits, and a rotation put back unchanged would then
  // count as a move. The caller must pass a unit quaternion.
  if (math::SameBits(q, localRotation_)) return;
  localRotation_ = q;
  localEulerFresh_ = false;
  MarkMoved();
}

void Transform::SetLocalScale(glm::vec3 s) {
  if (math::SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkMoved();
}

// The degrees themselves are not kept: LocalEulerAngles() converts back from the quaternion and
// may return a different triple for the same rotation.
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

glm::vec3 Transform::Position() const {
  UpdateWorld();
  return worldPosition_;
}

glm::quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

glm::vec3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

glm::vec3 Transform::EulerAngles() const {
  // Has to come first: it makes worldRotation_ current, and the flag below was cleared when the
  // rotation was marked as moved.
  UpdateWorld();
  if (!worldEulerFresh_) {
    worldEuler_ = math::ToEuler(worldRotation_);
    worldEulerFresh_ = true;
  }
  return worldEuler_;
}

void Transform::SetPosition(glm::vec3 p) {
  if (!parent_) return SetLocalPosition(p);
  parent_->UpdateWorld();
  // Undoes UpdateWorld's steps in reverse: offset, rotation, scale. With an unrotated parent at x
  // = 10 and scale 2, world x = 14 becomes (14 - 10) / 2 = 2 locally. On an axis where the
  // parent's scale is 0 the local value becomes 0, whatever was asked.
  glm::vec3 unrotated = glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_);
  SetLocalPosition(SafeDivide(unrotated, parent_->worldScale_));
}

void Transform::SetRotation(glm::quat q) {
  if (!parent_) return SetLocalRotation(q);
  SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::mat4 Transform::LocalToWorld() const {
  UpdateWorld();
  glm::mat4 m = glm::mat4_cast(worldRotation_);
  // Scaling the rotation's columns applies scale before rotation, so the matrix agrees with
  // TransformPoint.
  m[0] *= worldScale_.x;
  m[1] *= worldScale_.y;
  m[2] *= worldScale_.z;
  m[3] = glm::vec4(worldPosition_, 1.0f);
  return m;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  UpdateWorld();
  return SafeDivide(glm::inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // IsChildOf also counts the transform itself. A cycle would leave UpdateWorld and the walk up
  // the parents without an end.
  if (parent && parent->IsChildOf(*this)) {
    LogError("refused to parent '" + owner_->Name() + "' under its own child '" + parent->owner_->Name() + "'");
    return;
  }
  // Read while the old parent is still linked; after the detach the old world placement could no
  // longer be derived.
  glm::vec3 position = Position();
  glm::quat rotation = Rotation();
  glm::vec3 scale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    // World scale 2 under a parent of scale 4 gives local scale 0.5. Stored directly, so it relies
    // on the MarkMoved below.
    localScale_ = parent_ ? SafeDivide(scale, parent_->LossyScale()) : scale;
    SetPositionAndRotation(position, rotation);
  }
  MarkMoved();
  owner_->RefreshActiveInHierarchy();
}

Transform* Transform::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Scales multiply axis by axis, so a rotated child of an unevenly scaled parent is not
    // sheared.
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

// A subtree already marked is left alone: below a dirty transform every transform is
// dirty and noted as moved (the scene cleans what it hands to physics), so a bee's bones
// set one after another each cost one step, not a walk of everything they carry.
void Transform::MarkMoved() {
  if (worldDirty_) return;
  worldDirty_ = true;
  worldEulerFresh_ = false;
  owner_->NoteMoved();
  for (Transform* child : children_) child->MarkMoved();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Keeps the order of the remaining siblings. Nothing is marked as moved here; that is left to
  // the caller.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

}  // namespace engine
