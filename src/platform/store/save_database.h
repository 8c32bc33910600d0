#pragma once
#include "platform/private_header.h"
// Opening the save database. An existing file is checked, reading only, before anything
// is written to it, so a file that turns out not to be ours is left byte-for-byte as it was.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"
#include "platform/store/sqlite_handles.h"

namespace engine::store {

enum class OpenStatus {
  Ok,           // ready for writing
  Damaged,      // the file is not a readable save of ours: move it aside
  Unavailable,  // the file or its folder cannot be used now (permissions, disk, in use)
};

struct OpenedSave {
  OpenStatus status = OpenStatus::Ok;
  std::string problem;   // why, when not Ok; safe to log
  bool existed = false;  // a file was at the path before this open
  // The content was read and is ours, even if the file then could not be made writable:
  // `values` holds all that is stored, and writing the file later loses nothing.
  bool read = false;
  Connection db;  // set when Ok
  std::vector<std::pair<std::string, int32_t>> values;
};

OpenedSave OpenSaveDatabase(const std::string& path, SaveSync sync);

}  // namespace engine::store
