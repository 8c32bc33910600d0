/*
 * Converts one JSON value into the memory of one component field, picking the conversion by the
 * field's kind. Read finds the address and walks lists, ReadValue handles a single value, and
 * references and assets are looked up by name in the path table and the scene's asset store.
 * Objects, components and assets must therefore exist before a value that names them is read. A
 * value of the wrong shape, or a name that is not found, ends in a LoadError.
 */
#include "platform/sceneio/field_reader.h"

#include "platform/core/asset_store.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/sceneio/json_values.h"
#include "platform/sceneio/load_error.h"
#include "platform/sceneio/object_paths.h"

namespace engine {

using namespace json_values;

void FieldReader::Read(const FieldInfo& field, Component& component, const json& value, const std::string& pointer) {
  void* address = field.address(component);
  if (!field.isList) return ReadValue(field, address, value, pointer);
  if (!value.is_array()) throw LoadError{pointer, "'" + field.name + "' must be an array"};
  // The list gets its final length before an element address is taken, since a later resize could
  // move the elements.
  field.listResize(address, value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    ReadValue(field, field.listElement(address, i), value[i], Child(pointer, std::to_string(i)));
  }
}

// The address is untyped, so each cast relies on the field's kind matching the type it was
// declared with.
void FieldReader::ReadValue(const FieldInfo& field, void* address, const json& value, const std::string& pointer) {
  switch (field.kind) {
    case FieldKind::Bool: *static_cast<bool*>(address) = ReadBool(value, pointer); break;
    case FieldKind::Int: *static_cast<int32_t*>(address) = ReadInt(value, pointer); break;
    case FieldKind::Float: *static_cast<float*>(address) = ReadFloat(value, pointer); break;
    case FieldKind::String: *static_cast<std::string*>(address) = ReadString(value, pointer); break;
    case FieldKind::Vec2: *static_cast<glm::vec2*>(address) = ReadVec2(value, pointer); break;
    case FieldKind::Vec3: *static_cast<glm::vec3*>(address) = ReadVec3(value, pointer); break;
    case FieldKind::Rgba: *static_cast<glm::vec4*>(address) = ReadColor(value, pointer); break;
    case FieldKind::Rotation: *static_cast<glm::quat*>(address) = math::Euler(ReadVec3(value, pointer)); break;
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      Handle h = ReadReference(field, value, pointer);
      std::memcpy(address, &h, sizeof h);  // every Ref<T> is one Handle
      break;
    }
    case FieldKind::Material:
      *static_cast<std::shared_ptr<Material>*>(address) = ReadAsset<Material>(value, pointer, "materials");
      break;
    // The field keeps a raw pointer and the temporary shared_ptr ends with this statement, so
    // another owner must keep the mesh alive. The clip and controller cases work the same way.
    case FieldKind::Mesh: *static_cast<const Mesh**>(address) = ReadAsset<Mesh>(value, pointer, "meshes").get(); break;
    case FieldKind::AnimationClip:
      *static_cast<const AnimationClip**>(address) = ReadAsset<AnimationClip>(value, pointer, "clips").get();
      break;
    case FieldKind::AnimatorController:
      *static_cast<const AnimatorController**>(address) =
          ReadAsset<AnimatorController>(value, pointer, "controllers").get();
      break;
  }
}

Handle FieldReader::ReadReference(const FieldInfo& field, const json& value, const std::string& pointer) {
  if (value.is_null()) return {};
  GameObject* object = paths_.Find(ReadString(value, pointer), pointer);
  // Object and transform references both store the object's own handle; only a component reference
  // needs the type lookup below. Find throws instead of returning null.
  if (field.kind != FieldKind::ComponentRef) return object->handle();
  const ComponentType& type = *field.refType();
  Component* component = object->GetComponent(type);
  if (!component) throw LoadError{pointer, "'" + value.get<std::string>() + "' has no " + type.name};
  return component->handle();
}

template <class T>
std::shared_ptr<T> FieldReader::ReadAsset(const json& value, const std::string& pointer, const char* section) const {
  // An explicit null clears the field, while an unknown name is an error.
  if (value.is_null()) return nullptr;
  std::string name = ReadString(value, pointer);
  std::shared_ptr<T> asset = scene_.Assets().Find<T>(name);
  if (!asset) throw LoadError{pointer, std::string("no ") + section + " entry named '" + name + "'"};
  return asset;
}

}  // namespace engine
