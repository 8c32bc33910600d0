#pragma once
// Reading a whole file the game was pointed at (a scene, a touch script, the settings).
// Only a regular file is read: a folder, a pipe or a device is refused at once, since a
// pipe would block the start and a device could be read for ever; so is a file beyond
// the size its kind can sensibly have. Files the game writes are held to the same: a
// write never waits for a pipe's reader, nor replaces a device.
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/core/result.h"

namespace engine {

// The file's text; on failure what is wrong, to follow the path and a colon: "not a
// readable file", "a folder, not a file", "not a regular file (a pipe, a device or a
// socket)", "larger than 64 MiB".
Result<std::string> ReadRegularFile(const std::string& path, size_t maxBytes);
// The same, but nothing at the path reads as an empty text: a file the user may leave out.
Result<std::string> ReadRegularFileIfPresent(const std::string& path, size_t maxBytes);

// Empty when `path` is a regular file (through links) or nothing that can be looked at, so
// a file may be written there; else what is there, as ReadRegularFile's failure says it.
std::string WriteTargetProblem(const std::string& path);

// Opens `path` for writing, made (mode 0644 before the umask) when it is missing, with
// `flags` added (O_APPEND, O_TRUNC): the file descriptor, or what is wrong as above when it
// cannot be written or is not a regular file; a pipe is never waited on.
Result<int> OpenRegularFileForWriting(const std::string& path, int flags);
// The same, emptied, as a stream ("wb").
Result<std::FILE*> CreateRegularFileStream(const std::string& path);

// "64 MiB", "256 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace engine
