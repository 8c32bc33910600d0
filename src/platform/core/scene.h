#pragma once
// The Scene owns every object and component. Handles resolve against the current scene
// (there is one at a time). It runs the object-level frame steps for the loop: starting
// new components, the updates, the after-update steps and the deferred destruction.
#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace engine {

class AssetStore;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();

  // A new, empty, active object at the root (or under `parent`).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A template: loaded, never updated or drawn, only cloned.
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

  // Deep copy of `original` with its children and components, placed at a world position
  // and rotation (then parented, keeping that placement). References that point inside
  // the copied tree are remapped to the copies. Creation steps run inside this call.
  GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);
  // The same, keeping the original's local placement under `parent`.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  template <class T>
  T* Instantiate(const T& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);

  // Marks the object and its subtree; they are freed at the end of the frame, after which
  // every Ref to them reads as null.
  void Destroy(GameObject* object);

  GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  // An object by its path of names from the scene root, "Canvas/Joystick", active or not.
  GameObject* Find(std::string_view path) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;  // creation order, active objects only
  // The same into `out` (emptied first), so a caller that asks every frame reuses its list.
  template <class T, class Allocator>
  void FindObjectsOfType(std::vector<T*, Allocator>& out) const;
  size_t ObjectCount() const { return liveObjects_; }
  // Callbacks stopped by an exception so far, and the log line of the first.
  size_t StoppedCallbacks() const { return stoppedCallbacks_; }
  const std::string& FirstStoppedCallback() const { return firstStoppedCallback_; }

  // Loading: creation steps wait until EndLoad, which runs them in creation order.
  void BeginLoad() { loading_ = true; }
  void EndLoad();

  // The loop's steps, in frame order.
  void StartPending();
  void UpdateAll();
  void LateUpdateAll();
  void StepRoutines() { routines_.Step(); }
  void FlushDestroyed();

  RoutineScheduler& Routines() { return routines_; }
  AssetStore& Assets() { return *assets_; }

  // Engine services of this scene (physics world, canvas, tweens...), one per type. A
  // service registers itself when created and leaves when destroyed.
  template <class T>
  T* Service() const {
    for (const auto& [key, service] : services_) {
      if (key == &ServiceKey<T>::id) return static_cast<T*>(service);
    }
    return nullptr;
  }
  template <class T>
  void SetService(T* service) {
    SetServiceEntry(&ServiceKey<T>::id, service);
  }

  // Objects whose transform moved since the last call and that track moves (physics).
  template <class F>
  void ConsumeMoved(F&& visit);

  // Engine-internal.
  GameObject* ObjectAt(Handle h) const;
  Component* ComponentAt(Handle h) const;
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  Component* AttachComponent(GameObject& object, std::unique_ptr<Component> component, const ComponentType& type);
  void NoteMoved(GameObject& object) { moved_.push_back(&object); }
  void NoteStoppedCallback(const std::string& line);
  bool DefersCreationSteps() const { return loading_ || cloning_ > 0; }

 private:
  struct ObjectSlot {
    uint32_t generation = 0;
    std::unique_ptr<GameObject> object;
  };
  struct ComponentSlot {
    uint32_t generation = 0;
    std::unique_ptr<Component> component;
  };
  // What one Instantiate call copied: original -> copy. Kept between calls (one per depth
  // of clones made inside a clone's creation steps), so cloning reuses their storage.
  struct CloneMap {
    PooledVector<std::pair<Handle, Handle>> objects;
    PooledVector<std::pair<Handle, Handle>> components;
    PooledVector<std::pair<const Component*, Component*>> pairs;
    PooledVector<Component*> created;
  };
  class CloneMapLease;
  template <class T>
  struct ServiceKey {
    static constexpr char id = 0;
  };
  void SetServiceEntry(const void* key, void* service);

  GameObject* NewObject(std::string_view name, Transform* parent, bool isTemplate, const GameObject* cloneOf = nullptr);
  std::unique_ptr<GameObject> ReuseOrMakeObject(std::string_view name, size_t components, size_t children);
  void KeepFreed(std::unique_ptr<GameObject> object);
  GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map);
  void CopyFields(const CloneMap& map);
  void FinishClone(CloneMap& map);
  void Activate(std::span<Component* const> components);
  void RefreshEffectiveEnabled(Component& c);
  void Awaken(Component& c);
  void RunDestroyHooks(GameObject& root);
  void CompactAfterDestroy();
  void FreeTree(GameObject& root);
  void RunList(const PooledVector<Component*>& list, const char* hookName, void (*call)(Component&));

  Scene* previous_ = nullptr;
  PooledVector<ObjectSlot> objects_;
  PooledVector<uint32_t> freeObjectSlots_;
  // Freed objects kept for reuse, by the capacity of their component list and of their
  // child list (classes 0, 1, 2-3, 4-7...), so a new object takes one whose lists fit.
  static constexpr size_t kListClasses = 8;
  static size_t ListClass(size_t capacity) { return std::min<size_t>(std::bit_width(capacity), kListClasses - 1); }
  using FreeObjects = PooledVector<std::unique_ptr<GameObject>>;
  std::array<std::array<FreeObjects, kListClasses>, kListClasses> freeObjects_;  // [components][children]
  PooledVector<ComponentSlot> components_;
  PooledVector<uint32_t> freeComponentSlots_;
  size_t liveObjects_ = 0;
  size_t stoppedCallbacks_ = 0;
  std::string firstStoppedCallback_;
  uint64_t nextCreationOrder_ = 1;
  bool loading_ = false;
  int cloning_ = 0;
  PooledVector<std::unique_ptr<CloneMap>> cloneMaps_;
  size_t cloneMapsLent_ = 0;

  PooledVector<GameObject*> allObjects_;    // creation order
  PooledVector<Component*> allComponents_;  // creation order
  PooledVector<Component*> awakeOnLoad_;    // created while loading
  PooledVector<Component*> startPending_;
  PooledVector<Component*> startBatch_;
  PooledVector<Component*> updateList_;
  PooledVector<Component*> lateUpdateList_;
  PooledVector<Handle> destroyQueue_;
  PooledVector<Handle> destroyedRoots_;
  PooledVector<GameObject*> moved_;
  PooledVector<std::pair<const void*, void*>> services_;
  RoutineScheduler routines_;
  std::unique_ptr<AssetStore> assets_;
};

// Calls `call(c)` and reports an exception instead of letting it end the game: a broken
// reference stops that one callback.
void ReportStoppedCallback(const Component& c, const char* hookName, const char* what);
template <class F>
void InvokeGuarded(Component& c, const char* hookName, F&& call) {
  try {
    call(c);
  } catch (const std::exception& e) {
    ReportStoppedCallback(c, hookName, e.what());
  }
}

template <class T>
T* Scene::Instantiate(const T& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  const GameObject& source = original.gameObject();
  GameObject* clone = Instantiate(source, position, rotation, parent);
  // The component at the same place in the clone's list is the copy of `original`.
  const auto& list = source.Components();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == &original) return static_cast<T*>(clone->Components()[i]);
  }
  return nullptr;
}

template <class T>
T* Scene::FindObjectOfType() const {
  for (Component* c : allComponents_) {
    if (c->destroyed_ || !c->gameObject().ActiveInHierarchy()) continue;
    if (auto* t = ComponentAs<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
  std::vector<T*> out;
  FindObjectsOfType(out);
  return out;
}

template <class T, class Allocator>
void Scene::FindObjectsOfType(std::vector<T*, Allocator>& out) const {
  out.clear();
  for (Component* c : allComponents_) {
    if (c->destroyed_ || !c->gameObject().ActiveInHierarchy()) continue;
    if (auto* t = ComponentAs<T>(c)) out.push_back(t);
  }
}

template <class F>
void Scene::ConsumeMoved(F&& visit) {
  for (GameObject* o : moved_) {
    o->inMovedList_ = false;
    if (o->destroyPending_) continue;
    visit(*o);
    // Clean from here up: a transform left dirty would no longer note its next move.
    o->transform().UpdateWorld();
  }
  moved_.clear();
}

}  // namespace engine
