/*
 * Turns a scene's JSON files into objects and components, in three passes run by Load on one
 * Loader. AddFile parses the main file and its includes and hands their assets to the registered
 * section readers, ReadObjects builds the objects and their components without field values, and
 * Finish fills those fields once every path can resolve. The passes share the parsed documents,
 * the path table and the pending list, so they must run in that order and the documents must
 * outlive the last one. Problems travel as LoadError until the code that knows the file wraps them
 * in FileError, which Load turns into a Failure.
 */
#include "platform/sceneio/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/component_type.h"
#include "platform/core/layers.h"
#include "platform/core/regular_file.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/sceneio/asset_sections.h"
#include "platform/sceneio/field_reader.h"
#include "platform/sceneio/json_values.h"
#include "platform/sceneio/load_error.h"
#include "platform/sceneio/object_paths.h"
#include "platform/sceneio/scene_files.h"
#include "platform/sceneio/scene_prefetch.h"

namespace engine {
namespace {
using namespace json_values;

// Bounds the recursion of ReadObject. An entry at the top of a list has depth 0, so 64 levels of
// children below it are accepted and the next is refused.
constexpr int kMaxDepth = 64;

// A problem in one of the files of a scene.
struct FileError {
  std::string file;
  // Its pointer is a JSON pointer, or a "line L, column C" text when the file did not parse, or
  // empty for the file as a whole.
  LoadError error;
};

using FileReader = std::function<std::string(const std::string& path)>;

// Serves a single load: the byte total, asset names, inclusion records and object paths build up
// across files and are not reset.
class Loader {
 public:
  Loader(Scene& scene, FileReader read, ScenePrefetch* prefetch)
      : scene_(scene), read_(std::move(read)), prefetch_(prefetch) {}

  // Reads a file and, before its own content, the files it includes.
  void AddFile(const std::string& path, int depth) {
    // The main file is at depth 0, so a chain of eight includes passes and the ninth is refused
    // before it is read.
    if (depth > kMaxIncludeDepth) throw FileError{path, {"/include", "includes are nested too deeply"}};
    // Recorded so that an include leading back to the main file is refused like any other repeat.
    if (depth == 0) firstInclusion_.emplace(FileKey(path), "as the scene's main file");
    // Each document has its own heap allocation, so the reference taken below stays valid while
    // the recursion appends more documents and the vector reallocates.
    documents_.push_back(std::make_unique<Document>(Document{path, Parse(path)}));
    const Document& doc = *documents_.back();
    try {
      if (!doc.root.is_object()) throw LoadError{"", "the scene must be a JSON object"};
      CheckTopLevelKeys(doc.root);
      // The includes are finished before this file's own assets are read, so an asset reader finds
      // what the included files put in the store.
      for (const Include& included : Includes(doc.root, path)) {
        CheckFirstInclusion(included, path);
        AddFile(included.path, depth + 1);
      }
      ReadAssets(doc.root);
    } catch (const LoadError& e) {
      // A FileError from a nested AddFile is not caught here, so it keeps the name of the inner
      // file that has the problem.
      throw FileError{path, e};
    }
    // Added after the recursion, which gives the files in post-order: if main includes a and b,
    // and a includes c, the order is c, a, b, main.
    contentOrder_.push_back(&doc);
  }

  // Once every file is read: builds their objects, a file's after those of the files it
  // includes, or in the start order when one is given (see StartPlace).
  void ReadObjects(std::span<const std::string_view> startOrder) {
    if (!startOrder.empty()) {
      // Stable, so files with the same place keep their include order. A "parent" is looked up
      // while objects are being built, so a file that names one in another file needs that file to
      // come earlier after this sort too.
      std::stable_sort(contentOrder_.begin(), contentOrder_.end(), [&](const Document* a, const Document* b) {
        return StartPlace(a->root, startOrder) < StartPlace(b->root, startOrder);
      });
    }
    for (const Document* doc : contentOrder_) {
      try {
        ReadObjectList(doc->root, "templates", true, *doc);
        ReadObjectList(doc->root, "objects", false, *doc);
      } catch (const LoadError& e) {
        throw FileError{doc->path, e};
      }
    }
  }

  // Once every file is in: references resolve across all of them.
  void Finish() {
    FieldReader fields(scene_, paths_);
    // Goes through the components in the order they were created. Validate runs straight after a
    // component's own fields are filled, when components later in the list still lack theirs, so
    // it cannot count on them.
    for (const Pending& p : pending_) {
      try {
        FillFields(fields, p);
        if (std::string problem = p.component->Validate(); !problem.empty()) throw LoadError{p.pointer, problem};
      } catch (const LoadError& e) {
        throw FileError{p.document->path, e};
      }
    }
  }

 private:
  struct Document {
    std::string path;
    json root;
  };
  struct Pending {
    Component* component;
    // Points into the document's parsed tree, which must not be changed or moved between
    // ReadComponents and Finish.
    const json* data;
    std::string pointer;
    const Document* document;
  };

  json Parse(const std::string& path);
  void CountBytes(const std::string& path, size_t bytes);

  // A file's place in the start order: that of the earliest of its objects' component
  // types there, or past the end when it has none of them. Entries of the wrong shape
  // count for nothing here; reading them reports them.
  static size_t StartPlace(const json& root, std::span<const std::string_view> startOrder) {
    // One past the last index means "none of the listed types" and sorts such a file last.
    size_t place = startOrder.size();
    std::function<void(const json&)> visit = [&](const json& object) {
      if (!object.is_object()) return;
      if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        for (const json& c : *components) {
          auto type = c.is_object() ? c.find("type") : c.end();
          if (type == c.end() || !type->is_string()) continue;
          // A type not in the list gives end(), whose distance equals the initial place and so
          // changes nothing. With the order A, B, C, a file holding C and B gets min(2, 1) = 1.
          auto at = std::find(startOrder.begin(), startOrder.end(), type->get_ref<const std::string&>());
          place = std::min(place, static_cast<size_t>(at - startOrder.begin()));
        }
      }
      if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const json& child : *children) visit(child);
      }
    };
    // Templates are not visited, so component types used only in them do not affect the file's
    // place.
    if (auto objects = root.find("objects"); objects != root.end() && objects->is_array()) {
      for (const json& object : *objects) visit(object);
    }
    return place;
  }

  struct Include {
    std::string path;
    std::string pointer;  // where the including file names it
  };

  static std::vector<Include> Includes(const json& root, const std::string& path) {
    std::vector<Include> out;
    auto it = root.find("include");
    if (it == root.end()) return out;
    if (!it->is_array()) throw LoadError{"/include", "'include' must be an array of file names"};
    for (size_t i = 0; i < it->size(); ++i) {
      // Kept with the path so that a later refusal, such as a repeated inclusion, can point at the
      // exact entry, for example /include/0.
      std::string at = "/include/" + std::to_string(i);
      std::string name = ReadString((*it)[i], at);
      std::optional<std::string> included = IncludedPath(path, name);
      if (!included) throw LoadError{at, "'" + name + "' must be a path inside the scene's folder"};
      out.push_back({*included, at});
    }
    return out;
  }

  // The same file under any spelling of its path, or through a link.
  static std::string FileKey(const std::string& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists and accepts a missing remainder, so a
    // scene name with no file behind it still gets a key. If the file system reports an error, the
    // fallback only tidies the spelling and does not follow links.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
  }

  // Each file is read once: a file included twice would load its objects twice, and files
  // that include each other several times over would be read without end.
  void CheckFirstInclusion(const Include& included, const std::string& includer) {
    // The key is recorded before the file is read, which stops a cycle: if a includes b and b
    // includes a, the second a is refused. emplace leaves an existing entry alone, so the message
    // names the first inclusion.
    auto [first, isFirst] =
        firstInclusion_.emplace(FileKey(included.path), "by " + includer + " at " + included.pointer);
    if (!isFirst) {
      throw LoadError{included.pointer,
                      "'" + included.path + "' is already part of the scene (included " + first->second + ")"};
    }
  }

  void CheckTopLevelKeys(const json& root) {
    for (const auto& [key, value] : root.items()) {
      if (key == "templates" || key == "objects" || key == "include") continue;
      bool known = false;
      // The accepted names come from the registry, so a module must register its section before a
      // scene using it is loaded.
      for (const AssetSection& s : AssetSections()) known = known || s.name == key;
      if (!known) throw LoadError{"/" + EscapeKey(key), "unknown section '" + key + "'"};
    }
  }

  void ReadAssets(const json& root) {
    // Follows registration order, not the order in the file, so a section whose assets refer to
    // another's must be registered after it.
    for (const AssetSection& section : AssetSections()) {
      auto it = root.find(section.name);
      if (it == root.end()) continue;
      std::string pointer = "/" + section.name;
      if (!it->is_object()) throw LoadError{pointer, "'" + section.name + "' must be an object of named entries"};
      for (const auto& [name, value] : it->items()) {
        std::string at = pointer + "/" + EscapeKey(name);
        // The section is part of the key, so a material and a mesh may share a name. A JSON object
        // holds a name once, so a clash here comes from another file.
        if (!assetNames_.insert(section.name + "/" + name).second) {
          throw LoadError{at, "'" + name + "' is already defined in an earlier file"};
        }
        section.reader(name, value, at, scene_.Assets());
      }
    }
  }

  void ReadObjectList(const json& root, const char* key, bool templates, const Document& doc) {
    // ReadComponents stores this in each pending entry, so it must be set before any object of the
    // list is read.
    document_ = &doc;
    auto it = root.find(key);
    if (it == root.end()) return;
    std::string pointer = std::string("/") + key;
    if (!it->is_array()) throw LoadError{pointer, std::string("'") + key + "' must be an array of objects"};
    for (size_t i = 0; i < it->size(); ++i) {
      std::string at = pointer + "/" + std::to_string(i);
      // Top-level templates get the path prefix "templates" but no parent transform, so
      // "templates/Bee" is a path without an object called "templates" behind it.
      std::string parentPath = templates ? "templates" : NamedParent((*it)[i], at);
      // Finds only objects already built, from earlier files or earlier in this list. An absent or
      // empty "parent" leaves the object at the root.
      GameObject* parent = parentPath.empty() || templates ? nullptr : paths_.Find(parentPath, at + "/parent");
      ReadObject((*it)[i], at, parent ? &parent->transform() : nullptr, parentPath, templates, 0);
    }
  }

  // The path of the object an entry asks to be placed under; empty for a root.
  std::string NamedParent(const json& data, const std::string& pointer) const {
    // An entry of the wrong type passes as a root here, because ReadObject reports it with a
    // fitting message.
    if (!data.is_object()) return {};
    auto it = data.find("parent");
    if (it == data.end()) return {};
    std::string path = ReadString(*it, pointer + "/parent");
    if (path.rfind("templates/", 0) == 0) {
      throw LoadError{pointer + "/parent", "an object's parent must be an object, not a template"};
    }
    return path;
  }

  GameObject* ReadObject(const json& data, const std::string& pointer, Transform* parent, const std::string& parentPath,
                         bool isTemplate, int depth) {
    if (depth > kMaxDepth) throw LoadError{pointer, "objects are nested too deeply"};
    if (!data.is_object()) throw LoadError{pointer, "an object must be a JSON object"};
    // Keys are checked before the object is created, so a misspelt one is an error instead of
    // being silently ignored.
    for (const auto& [key, value] : data.items()) {
      static const char* known[] = {"name",     "tag",   "layer",      "active",  "position",
                                    "rotation", "scale", "components", "children"};
      // A child's parent follows from its nesting and a template has no place in the scene, so the
      // key is accepted only at depth 0 of "objects".
      if (key == "parent" && (depth > 0 || isTemplate)) {
        throw LoadError{pointer + "/parent", "only an entry at the top of 'objects' may name a parent"};
      }
      if (key != "parent" && std::find(std::begin(known), std::end(known), key) == std::end(known)) {
        throw LoadError{pointer + "/" + EscapeKey(key), "unknown object key '" + key + "'"};
      }
    }
    std::string name = RequireString(data, "name", pointer);
    // The slash separates names in paths: an object called "A/B" could not be told from a child B
    // of A.
    if (name.empty() || name.find('/') != std::string::npos) {
      throw LoadError{pointer + "/name", "a name must be non-empty and without '/'"};
    }
    GameObject* object = isTemplate ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
    // For example, "Wing" under "templates/Bee" becomes "templates/Bee/Wing". The children below
    // extend this same path.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    paths_.Add(path, *object);
    ReadLook(*object, data, pointer);
    ReadPlacement(object->transform(), data, pointer);
    ReadComponents(*object, data, pointer);
    // Children come after the object's own components, so pending_ lists a parent's components
    // before those of its descendants.
    if (auto it = data.find("children"); it != data.end()) {
      if (!it->is_array()) throw LoadError{pointer + "/children", "'children' must be an array of objects"};
      for (size_t i = 0; i < it->size(); ++i) {
        ReadObject((*it)[i], pointer + "/children/" + std::to_string(i), &object->transform(), path, isTemplate,
                   depth + 1);
      }
    }
    return object;
  }

  void ReadLook(GameObject& object, const json& data, const std::string& pointer) {
    if (data.contains("tag")) object.SetTag(RequireString(data, "tag", pointer));
    if (data.contains("layer")) {
      std::string layer = RequireString(data, "layer", pointer);
      // A negative index means that no further layer can be registered.
      int index = Layers::Register(layer);
      if (index < 0) throw LoadError{pointer + "/layer", "too many layers (at most 32)"};
      object.SetLayer(index);
    }
    if (auto it = data.find("active"); it != data.end()) {
      if (!it->is_boolean()) throw LoadError{pointer + "/active", "'active' must be true or false"};
      object.SetActive(it->get<bool>());
    }
  }

  void ReadPlacement(Transform& t, const json& data, const std::string& pointer) {
    if (auto it = data.find("position"); it != data.end()) t.SetLocalPosition(ReadVec3(*it, pointer + "/position"));
    if (auto it = data.find("rotation"); it != data.end()) {
      t.SetLocalRotation(math::Euler(ReadVec3(*it, pointer + "/rotation")));
    }
    if (auto it = data.find("scale"); it != data.end()) {
      // A single number scales evenly: 2 gives (2, 2, 2).
      if (it->is_number()) {
        t.SetLocalScale(glm::vec3(ReadFloat(*it, pointer + "/scale")));
      } else {
        t.SetLocalScale(ReadVec3(*it, pointer + "/scale"));
      }
    }
  }

  void ReadComponents(GameObject& object, const json& data, const std::string& pointer) {
    auto it = data.find("components");
    if (it == data.end()) return;
    std::string listPointer = pointer + "/components";
    if (!it->is_array()) throw LoadError{listPointer, "'components' must be an array"};
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      std::string at = listPointer + "/" + std::to_string(i);
      if (!c.is_object()) throw LoadError{at, "a component must be a JSON object"};
      std::string typeName = RequireString(c, "type", at);
      const ComponentType* type = ComponentRegistry::Get().Find(typeName);
      if (!type) throw LoadError{at + "/type", "unknown component type '" + typeName + "'"};
      // A type can be registered without a create function; it is then known by name but cannot be
      // listed in a scene.
      if (!type->create) throw LoadError{at + "/type", "'" + typeName + "' cannot be placed in a scene"};
      // The component is added now and its fields wait for Finish, because a field may refer to an
      // object that is built later or in another file.
      pending_.push_back({object.AddComponent(*type), &c, at, document_});
    }
  }

  void FillFields(FieldReader& fields, const Pending& p) {
    Component& component = *p.component;
    const ComponentType& type = component.Type();
    // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order whatever
    // order the file uses. A field must not depend on another having been set first.
    for (const auto& [key, value] : p.data->items()) {
      std::string at = p.pointer + "/" + EscapeKey(key);
      if (key == "type") continue;
      // Handled here for every component type, ahead of the field look-up, so a reflected field
      // with this name would not be reached.
      if (key == "enabled") {
        if (!value.is_boolean()) throw LoadError{at, "'enabled' must be true or false"};
        component.SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) throw LoadError{at, "unknown field '" + key + "' of " + type.name};
      fields.Read(*field, component, value, at);
    }
  }

  Scene& scene_;
  FileReader read_;
  ScenePrefetch* prefetch_;                           // null: every file is read here
  std::vector<std::unique_ptr<Document>> documents_;  // stable: pending fields point into them
  std::vector<const Document*> contentOrder_;         // each after the files it includes
  const Document* document_ = nullptr;
  std::set<std::string> assetNames_;
  std::map<std::string, std::string> firstInclusion_;  // file -> where it was first included
  // Running total over the files taken so far, checked against kMaxSceneBytes.
  size_t sceneBytes_ = 0;
  ObjectPaths paths_;
  std::vector<Pending> pending_;
};

// A parse error names a line and column: the byte offset alone helps nobody.
std::string ParseErrorLocation(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string ReadSceneFile(const std::string& path) {
  // The bound applies to this one file; CountBytes then applies the same bound to the sum.
  Result<std::string> file = ReadRegularFile(path, kMaxSceneBytes);
  if (!file) throw FileError{path, {"", file.Error()}};
  return std::move(file).Value();
}

void Loader::CountBytes(const std::string& path, size_t bytes) {
  sceneBytes_ += bytes;
  // Reaching the bound exactly is allowed; one byte more fails the load.
  if (sceneBytes_ > kMaxSceneBytes) {
    throw FileError{path, {"", "the scene's files together are larger than " + SizeText(kMaxSceneBytes)}};
  }
}

json Loader::Parse(const std::string& path) {
  // Take waits until the thread has published this file or finished. Null, from a missing prefetch
  // or a file the thread could not deliver, leads to the ordinary read below, which produces the
  // full error message.
  if (std::unique_ptr<PrefetchedFile> file = prefetch_ ? prefetch_->Take(path) : nullptr) {
    CountBytes(path, file->bytes);
    return std::move(file->root);
  }
  std::string text = read_(path);
  // Counted before parsing, so no time or memory goes into a tree for a scene already over the
  // bound.
  CountBytes(path, text.size());
  try {
    // parse_error derives from json::exception, so its handler has to come first or the position
    // would be lost.
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // Drops the library's prefix, which carries an error id and a position of its own, and keeps
    // the text from "syntax error" on.
    size_t detail = what.find("syntax error");
    // The library counts bytes from 1, so 5 becomes offset 4; the test for 0 keeps the subtraction
    // from wrapping around.
    throw FileError{path,
                    {ParseErrorLocation(text, e.byte == 0 ? 0 : e.byte - 1),
                     "not valid JSON (" + (detail == std::string::npos ? what : what.substr(detail)) + ")"}};
  } catch (const json::exception& e) {
    // A number beyond a double's range; the parser gives no position, but names the number.
    std::string what = e.what();
    // Cuts the bracketed error id, and the 2 skips the bracket and the space after it.
    size_t detail = what.find("] ");
    throw FileError{path,
                    {"", "not valid JSON (" + (detail == std::string::npos ? what : what.substr(detail + 2)) + ")"}};
  }
}

Result<void> Load(Scene& scene, const std::string& path, FileReader read, const BeforeCreation& beforeCreation = {},
                  ScenePrefetch* prefetch = nullptr, std::span<const std::string_view> startOrder = {}) {
  // A failure returns without the matching EndLoad, which leaves the scene half loaded and fit
  // only to be discarded.
  scene.BeginLoad();
  try {
    // Lives inside the try block, so the parsed documents are freed before beforeCreation and
    // EndLoad run.
    Loader loader(scene, std::move(read), prefetch);
    loader.AddFile(path, 0);
    loader.ReadObjects(startOrder);
    loader.Finish();
  } catch (const FileError& e) {
    const std::string& where = e.error.pointer;
    std::string location = where.rfind("line ", 0) == 0 ? where : (where.empty() ? "/" : where);
    return Failure{e.file + ": at " + location + ": " + e.error.problem};
  }
  if (beforeCreation) {
    if (Result<void> ready = beforeCreation(); !ready) return ready;
  }
  scene.EndLoad();
  return {};
}

}  // namespace

std::optional<std::string> IncludedPath(const std::string& includer, const std::string& name) {
  std::filesystem::path relative(name);
  // Compares whole path parts, so "a..b.json" is accepted while "ui/../b.json" is not, even though
  // it would stay inside the folder.
  bool escapes = relative.is_absolute() || name.empty() ||
                 std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
  if (escapes) return std::nullopt;
  // "scenes/main.json" including "ui/hud.json" gives "scenes/ui/hud.json". The spelling is not
  // normalised; the prefetch thread calls this same function, so its keys match what the loader
  // asks Take for.
  return (std::filesystem::path(includer).parent_path() / relative).string();
}

Result<void> LoadSceneFile(Scene& scene, const std::string& path, const BeforeCreation& beforeCreation,
                           ScenePrefetch* prefetch, std::span<const std::string_view> startOrder) {
  return Load(scene, path, ReadSceneFile, beforeCreation, prefetch, startOrder);
}

Result<void> LoadSceneText(Scene& scene, const std::string& text, const std::string& name,
                           const BeforeCreation& beforeCreation) {
  // The name stands in for the main file's path: it appears in errors, and includes are read from
  // disk relative to its folder. Capturing the text by reference is enough because Load has
  // finished with the reader when it returns.
  return Load(
      scene, name, [&](const std::string& path) { return path == name ? text : ReadSceneFile(path); }, beforeCreation);
}

}  // namespace engine
