// Instantiate: a deep copy of an object with its children and components, whose references
// into the copied tree point at the copies.
#include <bit>
#include <cstring>

#include "platform/core/component_type.h"
#include "platform/core/scene.h"

namespace engine {

using HandleMap = PooledVector<std::pair<Handle, Handle>>;  // original -> copy

namespace {
// A recycled object's lists may have served a smaller original: grown in powers of two, they
// soon fit whatever they are reused for.
template <class List>
void ReserveRounded(List& list, size_t size) {
  // A size of 5 reserves 8. A size of 0 never reserves.
  if (list.capacity() < size) list.reserve(std::bit_ceil(size));
}
}  // namespace

// The clone map of this depth of cloning, emptied, for as long as the lease lasts.
class Scene::CloneMapLease {
 public:
  explicit CloneMapLease(Scene& scene) : scene_(scene) {
    // Leases nest like a stack: an Awake that instantiates takes the next map while the outer
    // clone is still walking its own. Maps sit behind unique_ptr, so adding one does not move
    // those already lent.
    if (scene.cloneMapsLent_ == scene.cloneMaps_.size()) scene.cloneMaps_.push_back(std::make_unique<CloneMap>());
    map_ = scene.cloneMaps_[scene.cloneMapsLent_++].get();
    map_->objects.clear();
    map_->components.clear();
    map_->pairs.clear();
    map_->created.clear();
  }
  ~CloneMapLease() { --scene_.cloneMapsLent_; }
  CloneMapLease(const CloneMapLease&) = delete;
  CloneMapLease& operator=(const CloneMapLease&) = delete;
  CloneMap& map() const { return *map_; }

 private:
  Scene& scene_;
  CloneMap* map_;
};

GameObject* Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  // Must outlive FinishClone, which walks the map's list while creation callbacks run.
  const CloneMapLease lease(*this);
  CloneMap& map = lease.map();
  // While this is above zero, AttachComponent does not awaken components, so the tree can be built
  // half-filled. FinishClone takes it back down.
  ++cloning_;
  // Built without a parent so that the world placement can be set first; SetParent then keeps it.
  GameObject* root = CloneTree(original, nullptr, map);
  root->transform().SetPositionAndRotation(position, rotation);
  if (parent) root->transform().SetParent(parent, true);
  FinishClone(map);
  return root;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  const Transform& t = original.transform();
  // Without a parent, local and world placement are the same, so the original's local values can
  // be passed as world ones.
  if (!parent) return Instantiate(original, t.LocalPosition(), t.LocalRotation(), nullptr);
  const CloneMapLease lease(*this);
  CloneMap& map = lease.map();
  ++cloning_;
  GameObject* root = CloneTree(original, parent, map);
  FinishClone(map);
  return root;
}

// Fields first, then the creation steps: a clone wakes up with its data in place.
void Scene::FinishClone(CloneMap& map) {
  // Runs after the whole tree exists, because a field may refer to a copy made later than its own
  // component. The counter drops before Activate, so objects and components created inside the
  // callbacks get their own creation steps at once. Copies wake in tree order, a parent's
  // components before its children's.
  CopyFields(map);
  --cloning_;
  for (const auto& pair : map.pairs) map.created.push_back(pair.second);
  Activate(map.created);
}

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
  GameObject* copy = NewObject(original.name_, parent, false, &original);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  // NewObject worked out the active state before activeSelf_ was copied, so it has to be computed
  // again.
  copy->RefreshActiveInHierarchy();
  const Transform& from = original.transform();
  copy->transform().localPosition_ = from.localPosition_;
  copy->transform().localRotation_ = from.localRotation_;
  copy->transform().localScale_ = from.localScale_;
  ReserveRounded(copy->transform().children_, from.children_.size());
  ReserveRounded(copy->components_, original.components_.size());
  // The placement was written straight into the fields above, so the move has to be reported here.
  copy->transform().MarkMoved();
  map.objects.emplace_back(original.handle_, copy->handle_);
  for (const Component* c : original.components_) {
    Component* made = AttachComponent(*copy, c->type_->create(), *c->type_);
    // Set directly, with no OnEnable: Activate reads the flag later. Other fields keep what
    // create() gave them until CopyFields.
    made->enabled_ = c->enabled_;
    map.components.emplace_back(c->handle_, made->handle_);
    map.pairs.emplace_back(c, made);
  }
  for (const Transform* child : from.Children()) CloneTree(child->gameObject(), &copy->transform(), map);
  return copy;
}

namespace {
// CopyValue moves references as raw Handle bytes, which works only while a Ref is exactly that
// size.
static_assert(sizeof(Ref<GameObject>) == sizeof(Handle));

Handle MapHandle(const HandleMap& table, Handle h) {
  // A linear search, so each reference copied costs up to the size of the tree. A null handle is
  // never in the table and stays null.
  for (const auto& [from, to] : table) {
    if (from == h) return to;
  }
  return h;  // points outside the copied tree: kept as it is
}

// Both pointers must address a value of the type that kind names; nothing here checks it.
void CopyValue(FieldKind kind, const void* from, void* to, const HandleMap& objects, const HandleMap& components) {
  switch (kind) {
    case FieldKind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); break;
    case FieldKind::Int: *static_cast<int32_t*>(to) = *static_cast<const int32_t*>(from); break;
    case FieldKind::Float: *static_cast<float*>(to) = *static_cast<const float*>(from); break;
    case FieldKind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); break;
    case FieldKind::Vec2: *static_cast<glm::vec2*>(to) = *static_cast<const glm::vec2*>(from); break;
    case FieldKind::Vec3: *static_cast<glm::vec3*>(to) = *static_cast<const glm::vec3*>(from); break;
    case FieldKind::Rgba: *static_cast<glm::vec4*>(to) = *static_cast<const glm::vec4*>(from); break;
    case FieldKind::Rotation: *static_cast<glm::quat*>(to) = *static_cast<const glm::quat*>(from); break;
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      // Every Ref<T> is one Handle.
      Handle h;
      std::memcpy(&h, from, sizeof h);
      // Transform references use the object table, because a transform's handle is its object's.
      h = MapHandle(kind == FieldKind::ComponentRef ? components : objects, h);
      std::memcpy(to, &h, sizeof h);
      break;
    }
    // The clone shares the original's material rather than getting one of its own.
    case FieldKind::Material:
      *static_cast<std::shared_ptr<Material>*>(to) = *static_cast<const std::shared_ptr<Material>*>(from);
      break;
    case FieldKind::Mesh:
    case FieldKind::AnimationClip:
    case FieldKind::AnimatorController: *static_cast<const void**>(to) = *static_cast<const void* const*>(from); break;
  }
}
}  // namespace

void Scene::CopyFields(const CloneMap& map) {
  for (const auto& [from, to] : map.pairs) {
    // The cast is only to obtain field addresses; the original is read, not changed.
    auto& source = const_cast<Component&>(*from);
    for (const FieldInfo& field : from->type_->fields) {
      const void* src = field.address(source);
      void* dst = field.address(*to);
      if (!field.isList) {
        CopyValue(field.kind, src, dst, map.objects, map.components);
        continue;
      }
      size_t n = field.listSize(src);
      // Sized first so that element i exists in the copy. An empty source list also clears
      // whatever create() put there.
      field.listResize(dst, n);
      for (size_t i = 0; i < n; ++i) {
        CopyValue(field.kind, field.listElement(const_cast<void*>(src), i), field.listElement(dst, i), map.objects,
                  map.components);
      }
    }
  }
}

}  // namespace engine
