#pragma once
// Named assets of a scene (materials, meshes, animation clips and controllers), loaded
// from its data and shared by every object that names them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AssetStore {
 public:
  template <class T>
  void Add(const std::string& name, std::shared_ptr<T> asset) {
    table_[&Key<T>::id][name] = std::move(asset);
  }

  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    auto kind = table_.find(&Key<T>::id);
    if (kind == table_.end()) return nullptr;
    auto it = kind->second.find(std::string(name));
    return it == kind->second.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 private:
  // One address per asset type; unlike typeid it works while the type is only declared.
  template <class T>
  struct Key {
    static constexpr char id = 0;
  };
  std::unordered_map<const void*, std::unordered_map<std::string, std::shared_ptr<void>>> table_;
};

}  // namespace engine
