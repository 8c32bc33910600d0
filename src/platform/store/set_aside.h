#pragma once
// Moves a save out of the way, under a time-stamped name beside it that says why
// (progress.db.broken-20261223-101500 for one that cannot be read), together with its
// -wal, -shm and -journal files, so nothing is lost and a fresh save can take its place.
#include <string>

namespace engine::store {

struct SetAsideResult {
  bool moved = false;  // the file and all its companions were moved
  std::string newPath;
  std::string error;  // why not, when !moved
};

SetAsideResult SetAside(const std::string& path, const std::string& why = "broken");

}  // namespace engine::store
