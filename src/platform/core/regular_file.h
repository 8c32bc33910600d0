#pragma once
// Reading a whole file the game was pointed at (a scene, a touch script, the settings).
// Only a regular file is read: a folder, a pipe or a device is refused at once, since a
// pipe would block the start and a device could be read for ever; so is a file beyond
// the size its kind can sensibly have.
#include <cstddef>
#include <string>

namespace engine {

struct FileText {
  bool ok = false;
  bool missing = false;  // nothing at the path
  std::string text;
  // When !ok, what is wrong, to follow the path and a colon: "not a readable file",
  // "a folder, not a file", "not a regular file (a pipe, a device or a socket)",
  // "larger than 64 MiB".
  std::string problem;
};

FileText ReadRegularFile(const std::string& path, size_t maxBytes);

// "64 MiB", "256 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace engine
