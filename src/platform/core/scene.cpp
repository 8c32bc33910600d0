/*
 * Keeps a scene's objects and components in slot tables and runs their callbacks. A handle is a
 * slot index plus the generation stamped when the slot was filled, so a stale handle resolves to
 * null. Creation fills a slot and appends raw pointers to the working lists; Awaken and
 * RefreshEffectiveEnabled then bring a component to life and queue it for StartPending, after
 * which RunList lets it update. During loading or cloning these steps are held back, and Activate
 * runs them once the data is in place.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/asset_store.h"
#include "platform/core/component_type.h"
#include "platform/core/log.h"

namespace engine {
namespace {
Scene* gCurrent = nullptr;
// Shared by both tables and by successive scenes, so a handle kept from an earlier scene does not
// match a slot filled later, short of the 32-bit counter wrapping. Starting at 1 keeps it apart
// from the 0 of a slot that was never filled.
uint32_t gNextGeneration = 1;

// A free slot of a table, reused if one was freed, else a new one at the end.
template <class Slot>
uint32_t TakeSlot(PooledVector<Slot>& table, PooledVector<uint32_t>& freeSlots) {
  if (freeSlots.empty()) {
    // Growth can move the slots, so no slot reference may be held across this call. The objects
    // and components stay where they are, behind their unique_ptr.
    table.emplace_back();
    return static_cast<uint32_t>(table.size() - 1);
  }
  uint32_t index = freeSlots.back();
  freeSlots.pop_back();
  return index;
}
}  // namespace

// ---- handles -------------------------------------------------------------------------

namespace detail {
GameObject* ResolveObject(Handle h) { return gCurrent ? gCurrent->ObjectAt(h) : nullptr; }
Transform* ResolveTransform(Handle h) {
  GameObject* o = ResolveObject(h);
  return o ? &o->transform() : nullptr;
}
Component* ResolveComponent(Handle h) { return gCurrent ? gCurrent->ComponentAt(h) : nullptr; }
Handle HandleOf(const GameObject* object) { return object->handle(); }
// A transform has no handle of its own: it borrows its object's, which is why ResolveTransform
// goes through the object table.
Handle HandleOf(const Transform* transform) { return transform->gameObject().handle(); }
Handle HandleOf(const Component* component) { return component->handle(); }
void ThrowNullReferenceOf(const std::type_info& type) {
  throw NullReferenceError("a " + ShortTypeName(type.name()) + " reference points at nothing");
}
}  // namespace detail

GameObject* Scene::ObjectAt(Handle h) const {
  // Index 0 is the null handle. If slot 5 was filled as generation 9 and later refilled as 12, the
  // handle {5, 9} fails the comparison below and reads as null.
  if (h.index == 0 || h.index >= objects_.size()) return nullptr;
  const ObjectSlot& slot = objects_[h.index];
  return slot.generation == h.generation ? slot.object.get() : nullptr;
}

Component* Scene::ComponentAt(Handle h) const {
  if (h.index == 0 || h.index >= components_.size()) return nullptr;
  const ComponentSlot& slot = components_[h.index];
  return slot.generation == h.generation ? slot.component.get() : nullptr;
}

// ---- life of the scene ---------------------------------------------------------------

Scene* Scene::Current() { return gCurrent; }

// The scene before this one is remembered and comes back in the destructor, so nested scenes must
// be destroyed in reverse order of creation.
Scene::Scene() : previous_(gCurrent), assets_(std::make_unique<AssetStore>()) {
  objects_.resize(1);  // slot 0 stays empty so that a zero handle is null
  components_.resize(1);
  gCurrent = this;
}

// Routines go first, while the objects their frames may refer to still exist. Every OnDisable runs
// before the first OnDestroy, and nothing is freed until both passes are over, so hooks can still
// reach other components. The scene stays current until the end so that handles resolve meanwhile.
Scene::~Scene() {
  routines_.Clear();
  for (Component* c : allComponents_) {
    if (c->effectiveEnabled_) InvokeGuarded(*c, "OnDisable", [](Component& x) { x.OnDisable(); });
  }
  for (Component* c : allComponents_) {
    if (c->awoken_) InvokeGuarded(*c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
  }
  components_.clear();
  objects_.clear();
  gCurrent = previous_;
}

// Keeps at most one entry per key: an old one is removed first, and a null service just removes
// it.
void Scene::SetServiceEntry(const void* key, void* service) {
  auto it = std::find_if(services_.begin(), services_.end(), [key](const auto& e) { return e.first == key; });
  if (it != services_.end()) services_.erase(it);
  if (service) services_.emplace_back(key, service);
}

// ---- creation ------------------------------------------------------------------------

GameObject* Scene::CreateObject(std::string name, Transform* parent) { return NewObject(name, parent, false); }

GameObject* Scene::CreateTemplate(std::string name, Transform* parent) { return NewObject(name, parent, true); }

GameObject* Scene::NewObject(std::string_view name, Transform* parent, bool isTemplate, const GameObject* cloneOf) {
  uint32_t index = TakeSlot(objects_, freeObjectSlots_);
  ObjectSlot& slot = objects_[index];
  slot.generation = gNextGeneration++;
  slot.object = cloneOf ? ReuseOrMakeObject(name, cloneOf->components_.size(), cloneOf->transform_.children_.size())
                        : ReuseOrMakeObject(name, 0, 0);
  GameObject* object = slot.object.get();
  object->handle_ = {index, slot.generation};
  // Anything created under a template is a template too, so its components stay out of the update
  // lists.
  object->isTemplate_ = isTemplate || (parent && parent->gameObject().IsTemplate());
  allObjects_.push_back(object);
  ++liveObjects_;
  if (parent) {
    object->transform().SetParent(parent, false);
  } else {
    object->RefreshActiveInHierarchy();
  }
  return object;
}

// Objects are recycled: a new one takes the freed object with the smallest lists that hold
// what it needs (its original's components and children, for a clone); only when none fits
// does the heap make a new object.
std::unique_ptr<GameObject> Scene::ReuseOrMakeObject(std::string_view name, size_t components, size_t children) {
  // Classes are bit widths of the capacity: five components start the search at class 3, which
  // covers 4 to 7. A list there may hold only 4, hence the ListsHold check. Only the last object
  // of each class is tried, which bounds the search to 64 probes.
  for (size_t k = ListClass(components); k < kListClasses; ++k) {
    for (size_t c = ListClass(children); c < kListClasses; ++c) {
      FreeObjects& freed = freeObjects_[k][c];
      if (freed.empty() || !freed.back()->ListsHold(components, children)) continue;
      std::unique_ptr<GameObject> object = std::move(freed.back());
      freed.pop_back();
      object->Renew(name);
      return object;
    }
  }
  return std::make_unique<GameObject>(*this, std::string(name));
}

Component* Scene::AttachComponent(GameObject& object, std::unique_ptr<Component> component, const ComponentType& type) {
  uint32_t index = TakeSlot(components_, freeComponentSlots_);
  ComponentSlot& slot = components_[index];
  slot.generation = gNextGeneration++;
  slot.component = std::move(component);
  Component* c = slot.component.get();
  c->owner_ = &object;
  c->type_ = &type;
  c->handle_ = {index, slot.generation};
  c->creationOrder_ = nextCreationOrder_++;
  object.components_.push_back(c);
  allComponents_.push_back(c);
  // Template components are registered and can be cloned, but get no callbacks from here on.
  if (object.IsTemplate()) return c;
  if (type.hasUpdate) updateList_.push_back(c);
  if (type.hasLateUpdate) lateUpdateList_.push_back(c);
  if (loading_) {
    awakeOnLoad_.push_back(c);
  } else if (cloning_ == 0 && object.ActiveInHierarchy()) {
    // Awake and OnEnable run before the caller receives the pointer, so they cannot see fields the
    // caller sets afterwards. On an inactive object they are left to OnActiveChanged.
    Awaken(*c);
    RefreshEffectiveEnabled(*c);
  }
  return c;
}

void Scene::EndLoad() {
  // Cleared before the callbacks, so a component attached from an Awake is awakened at once
  // instead of joining a list nobody would run. The swap keeps the list being walked out of reach
  // of those callbacks.
  loading_ = false;
  PooledVector<Component*> pending;
  pending.swap(awakeOnLoad_);
  Activate(pending);
}

void Scene::Activate(std::span<Component* const> components) {
  for (Component* c : components) {
    // Checked per component, because an earlier callback in this loop may have destroyed or
    // deactivated a later one, or already awakened it.
    if (c->destroyed_ || !c->owner_->ActiveInHierarchy()) continue;
    if (!c->awoken_) Awaken(*c);
    RefreshEffectiveEnabled(*c);
  }
}

void Scene::Awaken(Component& c) {
  // Set before the call, so a nested activation cannot run Awake twice, and an Awake that throws
  // is not repeated.
  c.awoken_ = true;
  InvokeGuarded(c, "Awake", [](Component& x) { x.Awake(); });
}

void Scene::OnActiveChanged(GameObject& object) {
  // Nothing is lost by returning: Activate reads the final active state when the load or clone
  // finishes.
  if (DefersCreationSteps()) return;
  for (Component* c : object.components_) {
    if (object.ActiveInHierarchy() && !c->awoken_) Awaken(*c);
    RefreshEffectiveEnabled(*c);
  }
}

void Scene::OnEnabledChanged(Component& component) {
  if (!DefersCreationSteps()) RefreshEffectiveEnabled(component);
}

void Scene::RefreshEffectiveEnabled(Component& c) {
  // Callbacks fire only when this combined state flips. It is stored before the hook runs, so a
  // hook that toggles the component again compares against the new state.
  bool now = c.awoken_ && c.enabled_ && c.owner_->ActiveInHierarchy() && !c.destroyed_;
  if (now == c.effectiveEnabled_) return;
  c.effectiveEnabled_ = now;
  if (!now) {
    InvokeGuarded(c, "OnDisable", [](Component& x) { x.OnDisable(); });
    return;
  }
  InvokeGuarded(c, "OnEnable", [](Component& x) { x.OnEnable(); });
  // The queued flag prevents a second entry when a component is disabled and enabled again before
  // StartPending.
  if (!c.started_ && !c.queuedForStart_ && c.type_->NeedsStart()) {
    c.queuedForStart_ = true;
    startPending_.push_back(&c);
  }
}

// ---- queries -------------------------------------------------------------------------

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (GameObject* o : allObjects_) {
    if (o->ActiveInHierarchy() && o->CompareTag(tag)) return o;
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  GameObject* found = nullptr;
  size_t start = 0;
  // "Canvas/Joystick" takes two passes: start 0 finds the root "Canvas", then start 7 its child
  // "Joystick". The first match at each level is final, with no return to a second root of the
  // same name. With <=, an empty path or a trailing slash looks for an empty name.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    GameObject* next = nullptr;
    if (found) {
      for (Transform* child : found->transform().Children()) {
        if (!next && child->gameObject().Name() == name) next = &child->gameObject();
      }
    } else {
      for (GameObject* o : allObjects_) {
        if (!next && !o->transform().Parent() && !o->IsTemplate() && o->Name() == name) next = o;
      }
    }
    if (!next) return nullptr;
    found = next;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return found;
}

// ---- frame steps ---------------------------------------------------------------------

void Scene::StartPending() {
  // A Start that enables further components refills startPending_, and the loop handles them in
  // this same call. Swapping keeps the batch unchanged while it is walked.
  while (!startPending_.empty()) {
    startBatch_.swap(startPending_);
    std::sort(startBatch_.begin(), startBatch_.end(),
              [](const Component* a, const Component* b) { return a->creationOrder_ < b->creationOrder_; });
    for (Component* c : startBatch_) {
      c->queuedForStart_ = false;
      if (c->destroyed_ || !c->effectiveEnabled_) continue;  // queued again when next enabled
      // Set even when the type has no Start, since RunList skips components that are not started.
      c->started_ = true;
      if (c->type_->hasStart) InvokeGuarded(*c, "Start", [](Component& x) { x.Start(); });
    }
    startBatch_.clear();
  }
}

void Scene::RunList(const PooledVector<Component*>& list, const char* hookName, void (*call)(Component&)) {
  // Components created during the pass join the next one.
  const size_t count = list.size();
  // Indexed rather than iterated, because a hook that attaches a component can make the list
  // reallocate. One enabled during the pass but not yet started waits until StartPending has
  // handled it.
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->effectiveEnabled_ && c->started_) InvokeGuarded(*c, hookName, call);
  }
}

void Scene::UpdateAll() {
  RunList(updateList_, "Update", [](Component& x) { x.Update(); });
}

void Scene::LateUpdateAll() {
  RunList(lateUpdateList_, "LateUpdate", [](Component& x) { x.LateUpdate(); });
}

void ReportStoppedCallback(const Component& c, const char* hookName, const char* what) {
  const std::string line =
      std::string(hookName) + " of " + c.Type().name + " on '" + c.gameObject().Name() + "' stopped: " + what;
  LogError(line);
  c.gameObject().scene().NoteStoppedCallback(line);
}

void Scene::NoteStoppedCallback(const std::string& line) {
  // Every stop is counted, but only the first line is kept.
  if (stoppedCallbacks_++ == 0) firstStoppedCallback_ = line;
}

}  // namespace engine
