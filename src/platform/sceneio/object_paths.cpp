/*
 * Maps each path to its object, and a repeated path to null for good, so that Find can tell
 * missing from ambiguous.
 */
#include "platform/sceneio/object_paths.h"

#include "platform/sceneio/load_error.h"

namespace engine {

void ObjectPaths::Add(const std::string& path, GameObject& object) {
  auto [it, added] = byPath_.emplace(path, &object);
  if (!added) it->second = nullptr;
}

GameObject* ObjectPaths::Find(const std::string& path, const std::string& pointer) const {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) throw LoadError{pointer, "no object at '" + path + "'"};
  if (!it->second) {
    // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    throw LoadError{pointer, "'" + path + "' is ambiguous: two objects there are named '" + name + "'"};
  }
  return it->second;
}

}  // namespace engine
