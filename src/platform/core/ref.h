#pragma once
// Ref<T>: a weak handle to a scene object, its transform or one of its components.
// It reads as null once its target is destroyed, so game code tests it the way the game
// tests whether something "no longer exists". Keep Refs, never raw pointers, across frames.
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/core/handle.h"
#include "platform/core/null_reference.h"

namespace engine {

class GameObject;
class Transform;
class Component;

namespace detail {
GameObject* ResolveObject(Handle h);
Transform* ResolveTransform(Handle h);
Component* ResolveComponent(Handle h);
Handle HandleOf(const GameObject* object);
Handle HandleOf(const Transform* transform);
Handle HandleOf(const Component* component);
[[noreturn]] void ThrowNullReferenceOf(const std::type_info& type);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? detail::HandleOf(target) : Handle{}) {}
  Ref(T& target) : handle_(detail::HandleOf(&target)) {}

  static Ref FromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

  T* Get() const {
    if (handle_.IsNull()) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ResolveObject(handle_);
    } else if constexpr (std::is_same_v<T, Transform>) {
      return detail::ResolveTransform(handle_);
    } else {
      return static_cast<T*>(detail::ResolveComponent(handle_));
    }
  }

  T* operator->() const { return &**this; }
  T& operator*() const {
    T* target = Get();
    if (!target) detail::ThrowNullReferenceOf(typeid(T));
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }

  Handle handle() const { return handle_; }
  // Same target (a destroyed target stays equal to itself).
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  // Compares like the game's "no longer exists" test: a destroyed target equals null.
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  Handle handle_;
};

}  // namespace engine
