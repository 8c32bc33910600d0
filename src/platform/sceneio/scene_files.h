#pragma once
#include "platform/private_header.h"
// What the loader and the thread that reads ahead agree on: the bounds on a scene's files,
// where an include points, and a file as parsed.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

constexpr int kMaxIncludeDepth = 8;
// One bound for all the files of a scene together.
constexpr size_t kMaxSceneBytes = 64u << 20;

struct PrefetchedFile {
  nlohmann::json root;
  size_t bytes = 0;  // of its text
};

// The path of the file `name` included by the file at `includer`: relative to its folder,
// without '..' (a scene is one folder of files). Nothing when the name leaves the folder.
std::optional<std::string> IncludedPath(const std::string& includer, const std::string& name);

}  // namespace engine
