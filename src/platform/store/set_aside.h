#pragma once
// Moves a save out of the way, under a time-stamped name beside it that says why
// (progress.db.broken-20261223-101500 for one that cannot be read), together with its
// -wal, -shm and -journal files, so nothing is lost and a fresh save can take its place.
#include <string>

#include "platform/core/result.h"

namespace engine::store {

// The new path once the file and all its companions were moved; else why not.
Result<std::string> SetAside(const std::string& path, const std::string& why = "broken");

}  // namespace engine::store
