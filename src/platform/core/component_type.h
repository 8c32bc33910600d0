#pragma once
// The registry of component types: a name, a factory, the reflected fields and button
// handlers, and which frame hooks the type overrides.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
};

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
    if constexpr (requires(Fields<C>& f) { C::Reflect(f); }) {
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
