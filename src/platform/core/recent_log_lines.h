#pragma once
#include "platform/private_header.h"
// The last lines the log wrote, kept in a fixed ring for the crash report, which reads
// them from a signal handler: no allocation, no lock, nothing but copies of bytes.
#include <string_view>

namespace engine {

void RememberLogLine(std::string_view prefix, std::string_view line);
// Writes the kept lines, oldest first, one a line, to the file descriptor `fd`.
// Async-signal-safe.
void WriteRecentLogLines(int fd);
// The same text in a buffer of its own, ended by a NUL, until the next call. No allocation.
const char* RecentLogLinesText();

}  // namespace engine
