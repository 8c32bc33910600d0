#pragma once
// Loads a scene file into an empty Scene:
//   { "include": ["part.json"...], "materials": {...}, "meshes": {...}, "clips": {...},
//     "controllers": {...},
//     "templates": [object...], "objects": [object...] }
//   object: { "name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//             "scale" (number or [x,y,z]), "components": [{"type": T, field: value...}],
//             "children": [object...] }
// An entry at the top of "objects" may name "parent": the path of an object loaded before
// it (from an earlier file or earlier in the list); it then becomes that object's last child,
// so one file can put its interface elements on another file's canvas.
// References are paths of names: "Player/Model" from the scene root, "templates/Bee/Wing"
// into a template; null for none. Included files (paths relative to the including file)
// load before the file's own content and share one namespace of paths. Creation order
// is file order, unless a start order is given (LoadSceneFile). On success the creation steps have run; on failure
// nothing has run and the scene is to be thrown away.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

class Scene;
class ScenePrefetch;

// Runs once every file is read and checked, just before the creation steps (which may
// need what it sets up, such as the save); a failure it returns stops the load there,
// with nothing run, and becomes the load's failure.
using BeforeCreation = std::function<Result<void>()>;

// A failure reads "FILE: at /json/pointer: problem". With `prefetch` (started on the same
// path), files come parsed from it where it could read them. With a `startOrder` of
// component type names, the files' objects are built (and so start and run) in that order
// instead of the files' order: a file at the place of the earliest of its objects' types
// in the list, files with none of them last, files of one place in their listed order.
// Whichever order the include lists give, the scene starts the same.
Result<void> LoadSceneFile(Scene& scene, const std::string& path, const BeforeCreation& beforeCreation = {},
                           ScenePrefetch* prefetch = nullptr, std::span<const std::string_view> startOrder = {});
Result<void> LoadSceneText(Scene& scene, const std::string& text, const std::string& name,
                           const BeforeCreation& beforeCreation = {});

}  // namespace engine
