/*
 * Declares a reader with one public entry, Read, whose private helpers convert single values,
 * object references and assets.
 */
#pragma once
#include "platform/private_header.h"
// Fills reflected component fields from scene data, resolving references by path.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace engine {

class ObjectPaths;
class Scene;

class FieldReader {
 public:
  FieldReader(Scene& scene, const ObjectPaths& paths) : scene_(scene), paths_(paths) {}

  void Read(const FieldInfo& field, Component& component, const nlohmann::json& value, const std::string& pointer);

 private:
  void ReadValue(const FieldInfo& field, void* address, const nlohmann::json& value, const std::string& pointer);
  Handle ReadReference(const FieldInfo& field, const nlohmann::json& value, const std::string& pointer);
  template <class T>
  std::shared_ptr<T> ReadAsset(const nlohmann::json& value, const std::string& pointer, const char* section) const;

  // Both are held by reference, so the scene and the path table must outlive the reader. Paths are
  // only looked up through it, not added.
  Scene& scene_;
  const ObjectPaths& paths_;
};

}  // namespace engine
