/*
 * Finds component types by name, and fields and handlers within a type, and remembers the answers
 * of type checks. TypeOf names a type through ShortTypeName and hands it to the registry's Add,
 * after which Find can return it. A lookup that matches nothing gives null.
 */
#include "platform/core/component_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const HandlerInfo* ComponentType::FindHandler(std::string_view handlerName) const {
  for (const HandlerInfo& h : handlers) {
    if (h.name == handlerName) return &h;
  }
  return nullptr;
}

// Searches linearly with the check's address as key. The answer is kept for the whole type, so
// `instance` must be of exactly this type.
bool ComponentType::Remembered(Check check, const Component& instance) const {
  for (const auto& [known, answer] : isA_) {
    if (known == check) return answer;
  }
  const bool answer = check(instance);
  isA_.emplace_back(check, answer);
  return answer;
}

ComponentRegistry& ComponentRegistry::Get() {
  // Never deleted, so it stays usable in static destructors too.
  static ComponentRegistry* registry = new ComponentRegistry;  // used from static initialisers
  return *registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& entry : byName_) out.push_back(entry.second);
  return out;
}

// A name already present is taken over by the later type.
void ComponentRegistry::Add(ComponentType* type) { byName_[type->name] = type; }

namespace detail {
// "game::PlayerController" -> "PlayerController": scene files name types by class name.
std::string ShortTypeName(const char* mangledName) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangledName;
  size_t templateStart = name.find('<');
  // Searching back from the '<' keeps colons in template arguments out: "game::Slot<ui::Item>"
  // gives "Slot<ui::Item>". Without a '<' the whole name is searched.
  size_t lastColon = name.rfind("::", templateStart);
  return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}
}  // namespace detail

}  // namespace engine
