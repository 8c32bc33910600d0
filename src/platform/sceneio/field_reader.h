#pragma once
// Fills reflected component fields from scene data, resolving references by path.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace engine {

class GameObject;
class Scene;

class FieldReader {
 public:
  FieldReader(Scene& scene, const std::vector<GameObject*>& templateRoots, const std::vector<GameObject*>& objectRoots)
      : scene_(scene), templateRoots_(templateRoots), objectRoots_(objectRoots) {}

  void Read(const FieldInfo& field, Component& component, const nlohmann::json& value, const std::string& pointer);
  // The object at a path of names ("Canvas/HUD", "templates/Bee/Wing"); throws LoadError
  // at `pointer` when no object or two objects answer to it.
  GameObject* FindPath(const std::string& path, const std::string& pointer) const;

 private:
  void ReadValue(const FieldInfo& field, void* address, const nlohmann::json& value, const std::string& pointer);
  Handle ReadReference(const FieldInfo& field, const nlohmann::json& value, const std::string& pointer);
  template <class T>
  std::shared_ptr<T> ReadAsset(const nlohmann::json& value, const std::string& pointer, const char* section) const;

  Scene& scene_;
  const std::vector<GameObject*>& templateRoots_;
  const std::vector<GameObject*>& objectRoots_;
};

}  // namespace engine
