// The scene file's "materials" and "meshes" sections.
//   "materials": { "Grass": { "color": "#7cc653", "transparent": false, "unlit": false, "gloss": 0 } }
//   "meshes":    { "Cell": { "shape": "hexPrism", "radius": 0.3, "height": 0.25,
//                            "scale": [1, 1, 1], "rotation": [90, 0, 0], "offset": [0, 0, 0],
//                            "blendShapes": [{ "name": "scrape", "scale": [1, 1, 0.1], "offset": [0, 0, 0.1] }] } }
// Shapes and their sizes: box {size [x,y,z]}, plane {size [x,z]}, sphere {radius, segments},
// cylinder {radius, height, segments, smooth}, cone {radius, height, segments},
// capsule {radius, height, segments}, hexPrism {radius, height}. The mesh is scaled,
// rotated (Euler degrees) and offset after it is made; blend shapes act on that result.
#include <functional>
#include <map>
#include <set>

#include "platform/core/asset_store.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/sceneio/asset_sections.h"
#include "platform/sceneio/json_values.h"
#include "platform/sceneio/load_error.h"

namespace engine {
namespace {
using namespace json_values;

// One entry of a section: its values by key, with defaults, refusing keys nobody reads.
class Entry {
 public:
  Entry(const json& value, const std::string& pointer) : value_(value), pointer_(pointer) {
    if (!value.is_object()) throw LoadError{pointer, "an entry must be a JSON object"};
  }
  const json* Find(const char* key) {
    // The key is noted even when it is absent or its value later proves invalid, so every reader
    // that goes through here also tells RefuseUnread which keys are known.
    read_.insert(key);
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  std::string At(const char* key) const { return Child(pointer_, key); }
  float Float(const char* key, float fallback) {
    const json* v = Find(key);
    return v ? ReadFloat(*v, At(key)) : fallback;
  }
  float Positive(const char* key, float fallback) {
    float v = Float(key, fallback);
    // Written as a negated comparison so that NaN is refused along with 0 and negative numbers.
    if (!(v > 0.0f)) throw LoadError{At(key), std::string("'") + key + "' must be above 0"};
    return v;
  }
  int Int(const char* key, int fallback, int least, int most) {
    const json* v = Find(key);
    int n = v ? ReadInt(*v, At(key)) : fallback;
    // Both bounds are allowed, and the fallback is checked as well, so a default must lie within
    // its own range.
    if (n < least || n > most) {
      throw LoadError{
          At(key), std::string("'") + key + "' must be from " + std::to_string(least) + " to " + std::to_string(most)};
    }
    return n;
  }
  bool Bool(const char* key, bool fallback) {
    const json* v = Find(key);
    return v ? ReadBool(*v, At(key)) : fallback;
  }
  glm::vec3 Vec3(const char* key, glm::vec3 fallback) {
    const json* v = Find(key);
    return v ? ReadVec3(*v, At(key)) : fallback;
  }
  glm::vec3 Scale(const char* key) {
    glm::vec3 s = Vec3(key, glm::vec3(1.0f));
    // Negative factors pass and mirror the mesh. Blend shapes read their scale through Vec3
    // instead, so there a 0 that flattens an axis is accepted.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) throw LoadError{At(key), "a scale must not be 0 on any axis"};
    return s;
  }
  // After reading: a key no reader asked for is a typing mistake worth reporting.
  void RefuseUnread() const {
    // Call this after the last reader: a valid key that has not been asked for yet would be
    // refused as unknown.
    for (const auto& [key, v] : value_.items()) {
      if (!read_.count(key)) throw LoadError{Child(pointer_, key), "unknown key '" + key + "'"};
    }
  }

 private:
  // Held by reference, so the JSON value must outlive the entry.
  const json& value_;
  std::string pointer_;
  std::set<std::string> read_;
};

void ReadMaterial(const std::string& name, const json& value, const std::string& pointer, AssetStore& store) {
  Entry e(value, pointer);
  auto material = std::make_shared<Material>();
  material->SetName(name);
  // Without a "color" key the material keeps the colour it was constructed with.
  if (const json* c = e.Find("color")) material->SetColor(ReadColor(*c, e.At("color")));
  material->SetTransparent(e.Bool("transparent", false));
  material->SetUnlit(e.Bool("unlit", false));
  // Gloss outside 0 to 1 is clamped rather than refused, so 1.5 loads as 1.
  material->SetGloss(math::Clamp01(e.Float("gloss", 0.0f)));
  e.RefuseUnread();
  // Added last, so an entry that throws on the way leaves nothing in the store.
  store.Add<Material>(name, material);
}

using ShapeMaker = std::function<Mesh(Entry&)>;

// Maps a shape name to a function that reads that shape's own keys and builds the mesh. Since each
// maker asks only for the keys it uses, a "radius" on a box stays unread and ReadMesh reports it.
// A new shape needs an entry here and its name in the error text of ReadMesh.
const std::map<std::string, ShapeMaker>& ShapeMakers() {
  static const std::map<std::string, ShapeMaker> makers = {
      {"box", [](Entry& e) { return shapes::Box(e.Vec3("size", glm::vec3(1.0f))); }},
      {"plane",
       [](Entry& e) {
         // Looked up through Find, so that "size" counts as read although Entry has no reader for
         // two-part vectors.
         const json* v = e.Find("size");
         return shapes::Plane(v ? ReadVec2(*v, e.At("size")) : glm::vec2(1.0f));
       }},
      {"sphere", [](Entry& e) { return shapes::Sphere(e.Positive("radius", 0.5f), e.Int("segments", 16, 4, 128)); }},
      {"cylinder",
       [](Entry& e) {
         return shapes::Cylinder(e.Positive("radius", 0.5f), e.Positive("height", 1.0f), e.Int("segments", 16, 3, 128),
                                 e.Bool("smooth", true));
       }},
      {"cone",
       [](Entry& e) {
         return shapes::Cone(e.Positive("radius", 0.5f), e.Positive("height", 1.0f), e.Int("segments", 16, 3, 128));
       }},
      {"capsule",
       [](Entry& e) {
         // The height includes both round ends, so the defaults leave a straight part of 2.0 - 2 x
         // 0.5 = 1.0 between them.
         return shapes::Capsule(e.Positive("radius", 0.5f), e.Positive("height", 2.0f), e.Int("segments", 16, 4, 128));
       }},
      {"hexPrism", [](Entry& e) { return shapes::HexPrism(e.Positive("radius", 0.5f), e.Positive("height", 1.0f)); }},
  };
  return makers;
}

// Adds the shapes in array order. Each item gets its own Entry, so an unknown key is reported at
// that item's index.
void ReadBlendShapes(Mesh& mesh, const json& list, const std::string& pointer) {
  if (!list.is_array()) throw LoadError{pointer, "'blendShapes' must be an array"};
  for (size_t i = 0; i < list.size(); ++i) {
    Entry shape(list[i], Child(pointer, std::to_string(i)));
    std::string shapeName = RequireString(list[i], "name", Child(pointer, std::to_string(i)));
    // RequireString reads the JSON directly, so this call only marks "name" as known; without it
    // RefuseUnread would reject every blend shape.
    shape.Find("name");
    glm::vec3 scale = shape.Vec3("scale", glm::vec3(1.0f)), offset = shape.Vec3("offset", glm::vec3(0.0f));
    shape.RefuseUnread();
    shapes::AddScaleShape(mesh, shapeName, scale, offset);
  }
}

void ReadMesh(const std::string& name, const json& value, const std::string& pointer, AssetStore& store) {
  Entry e(value, pointer);
  std::string shape = RequireString(value, "shape", pointer);
  // Marks "shape" as read, since RequireString went past the entry.
  e.Find("shape");
  auto maker = ShapeMakers().find(shape);
  if (maker == ShapeMakers().end()) {
    throw LoadError{e.At("shape"),
                    "unknown shape '" + shape + "' (box, plane, sphere, cylinder, cone, capsule or hexPrism)"};
  }
  // The maker shares this entry, so the keys it reads and the placement keys read below end up in
  // one set for the final RefuseUnread.
  auto mesh = std::make_shared<Mesh>(maker->second(e));
  glm::vec3 scale = e.Scale("scale");
  glm::quat rotation = math::Euler(e.Vec3("rotation", glm::vec3(0.0f)));
  shapes::TransformMesh(*mesh, scale, rotation, e.Vec3("offset", glm::vec3(0.0f)));
  // Comes after TransformMesh because blend shapes are derived from the vertices as they stand:
  // scaled, rotated and offset.
  if (const json* list = e.Find("blendShapes")) ReadBlendShapes(*mesh, *list, e.At("blendShapes"));
  e.RefuseUnread();
  store.Add<Mesh>(name, mesh);
}

// Initialising these constants is what registers the readers, before any scene is loaded.
// Initialisers within a file run from top to bottom, so materials are registered, and therefore
// read, ahead of meshes.
[[maybe_unused]] const bool kMaterials = RegisterAssetSection("materials", ReadMaterial);
[[maybe_unused]] const bool kMeshes = RegisterAssetSection("meshes", ReadMesh);

}  // namespace
}  // namespace engine
