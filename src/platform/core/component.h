#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks a
// component overrides, in the frame order of the loop:
//   Awake        when its object first becomes active (for a clone: inside Instantiate)
//   OnEnable / OnDisable   whenever it starts / stops being enabled on an active object
//   Start        once, before its first Update
//   Update       every frame;  LateUpdate  every frame after all updates
//   OnTrigger* / OnCollisionStay   from the physics steps
//   OnDestroy    when its object is freed at the end of the frame
// Hooks are public so the registry can tell at compile time which ones a type overrides
// and keep per-frame lists of only those.
#include <cstddef>
#include <new>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace engine {

class Collider;
class ComponentType;
class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Components live in recycled blocks (block_pool.h): the storage of a destroyed one serves
  // the next of a similar size, so cloning and destroying in play do not go to the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Handle handle() const { return handle_; }
  const ComponentType& Type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return effectiveEnabled_; }

  // Runs the routine's first step now; the rest follows in the frame's routine step.
  // The routine ends with its body or when this component's object is destroyed.
  void StartRoutine(Routine routine);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionStay(Collider& /*other*/) {}

  // Checked once the scene is loaded; a non-empty answer is a scene error.
  virtual std::string Validate() const { return {}; }

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  Handle handle_;
  uint64_t creationOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool effectiveEnabled_ = false;
  bool queuedForStart_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
