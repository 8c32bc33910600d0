#pragma once
// Field reflection: each component lists its scene-set fields once, by name, in its
// static Reflect(Fields<T>&). The scene loader fills them from scene data and Instantiate
// copies them into clones (remapping references inside the cloned tree); fields that are
// not listed start from the constructor's defaults in a clone, as run-time state should.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ref.h"

namespace engine {

class ComponentType;
class Material;
class Mesh;
class AnimationClip;
class AnimatorController;

// A colour with alpha, 0..1 per channel.
using Color = glm::vec4;

// A table reads best one entry a line.
// clang-format off
enum class FieldKind : uint8_t {
  Bool, Int, Float, String, Vec2, Vec3, Rgba, Rotation,  // rotation: Euler degrees in data
  ObjectRef, TransformRef, ComponentRef,
  Material, Mesh, AnimationClip, AnimatorController,
};

template <class T> struct FieldKindOf;
template <> struct FieldKindOf<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldKindOf<int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldKindOf<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldKindOf<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldKindOf<glm::vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldKindOf<glm::vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldKindOf<glm::vec4> { static constexpr FieldKind kind = FieldKind::Rgba; };
template <> struct FieldKindOf<glm::quat> { static constexpr FieldKind kind = FieldKind::Rotation; };
template <> struct FieldKindOf<Ref<GameObject>> { static constexpr FieldKind kind = FieldKind::ObjectRef; };
template <> struct FieldKindOf<Ref<Transform>> { static constexpr FieldKind kind = FieldKind::TransformRef; };
template <class C> struct FieldKindOf<Ref<C>> { static constexpr FieldKind kind = FieldKind::ComponentRef; };
template <> struct FieldKindOf<std::shared_ptr<Material>> { static constexpr FieldKind kind = FieldKind::Material; };
template <> struct FieldKindOf<const Mesh*> { static constexpr FieldKind kind = FieldKind::Mesh; };
template <> struct FieldKindOf<const AnimationClip*> { static constexpr FieldKind kind = FieldKind::AnimationClip; };
template <> struct FieldKindOf<const AnimatorController*> {
  static constexpr FieldKind kind = FieldKind::AnimatorController;
};

template <class T> struct ListElement { using type = void; };
template <class T, class A> struct ListElement<std::vector<T, A>> { using type = T; };
// clang-format on

class Component;

struct FieldInfo {
  std::string name;
  FieldKind kind{};
  // ComponentRef fields: the type the reference must point at.
  const ComponentType* (*refType)() = nullptr;
  std::function<void*(Component&)> address;
  // List fields (std::vector of one of the kinds above).
  bool isList = false;
  std::function<size_t(const void* list)> listSize;
  std::function<void(void* list, size_t size)> listResize;
  std::function<void*(void* list, size_t index)> listElement;
};

struct HandlerInfo {
  std::string name;
  std::function<void(Component&)> call;
};

template <class C>
const ComponentType& TypeOf();

template <class C>
class Fields {
 public:
  Fields(std::vector<FieldInfo>& fields, std::vector<HandlerInfo>& handlers) : fields_(fields), handlers_(handlers) {}

  // `member` may belong to a base class of C, so a base can list its fields once for
  // every type derived from it.
  template <class F, class Owner>
  Fields& Field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    FieldInfo info;
    info.name = name;
    info.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    using Element = typename ListElement<F>::type;
    if constexpr (std::is_void_v<Element>) {
      Describe<F>(info);
    } else {
      Describe<Element>(info);
      info.isList = true;
      info.listSize = [](const void* l) { return static_cast<const F*>(l)->size(); };
      info.listResize = [](void* l, size_t n) { static_cast<F*>(l)->resize(n); };
      info.listElement = [](void* l, size_t i) -> void* { return &(*static_cast<F*>(l))[i]; };
    }
    fields_.push_back(std::move(info));
    return *this;
  }

  // A method that on-screen buttons may name as their handler ("Type.Method").
  template <class Owner>
  Fields& Handler(const char* name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, C>);
    handlers_.push_back({name, [method](Component& c) { (static_cast<C&>(c).*method)(); }});
    return *this;
  }

 private:
  template <class F>
  static void Describe(FieldInfo& info) {
    info.kind = FieldKindOf<F>::kind;
    if constexpr (FieldKindOf<F>::kind == FieldKind::ComponentRef) {
      info.refType = &RefTarget<F>::Type;
    }
  }
  template <class R>
  struct RefTarget;
  template <class T>
  struct RefTarget<Ref<T>> {
    static const ComponentType* Type() { return &TypeOf<T>(); }
  };

  std::vector<FieldInfo>& fields_;
  std::vector<HandlerInfo>& handlers_;
};

}  // namespace engine
