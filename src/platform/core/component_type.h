#pragma once
// The registry of component types: a name, a factory, the reflected fields and button
// handlers, and which frame hooks the type overrides.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {

class Component;

class ComponentType {
 public:
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  bool (*isInstance)(const Component&) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  bool hasStart = false;
  bool hasUpdate = false;
  bool hasLateUpdate = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const HandlerInfo* FindHandler(std::string_view handlerName) const;
  bool NeedsStart() const { return hasStart || hasUpdate || hasLateUpdate; }

  // Whether components of this type are `Query`s (see ComponentAs). The answer for each kind
  // asked about is worked out once, on the first instance asked, and then remembered.
  template <class Query>
  bool IsA(const Component& instance) const;

 private:
  using Check = bool (*)(const Component&);
  bool Remembered(Check check, const Component& instance) const;
  mutable PooledVector<std::pair<Check, bool>> isA_;
};

template <class Query>
bool ComponentType::IsA(const Component& instance) const {
  // One function per queried kind: its address names the kind.
  static constexpr Check kCheck = [](const Component& c) {
    if constexpr (std::is_base_of_v<Query, Component>) {
      return true;
    } else {
      return dynamic_cast<const Query*>(&c) != nullptr;
    }
  };
  return Remembered(kCheck, instance);
}

// `c` as a T (a component class, or any other class a component may derive from), or null:
// the per-frame form of dynamic_cast, which costs a short search of remembered answers.
template <class T>
T* ComponentAs(Component* c) {
  if (!c || !c->Type().IsA<T>(*c)) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  const ComponentType* Find(std::string_view name) const;
  std::vector<const ComponentType*> All() const;
  void Add(ComponentType* type);

 private:
  std::unordered_map<std::string, ComponentType*> byName_;
};

namespace detail {
std::string ShortTypeName(const char* mangledName);
}

template <class C>
const ComponentType& TypeOf() {
  static_assert(std::is_base_of_v<Component, C>);
  static ComponentType* type = [] {
    auto* t = new ComponentType;  // lives as long as the program, like the registry
    t->name = detail::ShortTypeName(typeid(C).name());
    if constexpr (std::is_abstract_v<C>) {
      t->create = nullptr;
    } else {
      t->create = []() -> std::unique_ptr<Component> { return std::make_unique<C>(); };
    }
    t->isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    t->hasStart = !std::is_same_v<decltype(&C::Start), void (Component::*)()>;
    t->hasUpdate = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
    t->hasLateUpdate = !std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>;
    ComponentRegistry::Get().Add(t);
    if constexpr (requires(Fields<C> & f) { C::Reflect(f); }) {
      Fields<C> fields(t->fields, t->handlers);
      C::Reflect(fields);
    }
    return t;
  }();
  return *type;
}

}  // namespace engine

// Registers a component type under its class name, so scene files can name it.
#define BEEYARD_COMPONENT(Type) \
  [[maybe_unused]] static const ::engine::ComponentType& beeyard_registered_##Type = ::engine::TypeOf<Type>()
