#pragma once
#include "platform/private_header.h"
// Every object of a scene being loaded, by its path of names ("Canvas/HUD",
// "templates/Bee/Wing"), so that a reference resolves in one look-up however many
// objects share a parent.
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;

class ObjectPaths {
 public:
  // A second object under the same path makes that path ambiguous.
  void Add(const std::string& path, GameObject& object);
  // Throws LoadError at `pointer` when no object, or more than one, answers to `path`.
  GameObject* Find(const std::string& path, const std::string& pointer) const;

 private:
  std::unordered_map<std::string, GameObject*> byPath_;  // null: two objects answer to the path
};

}  // namespace engine
