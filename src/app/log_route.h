#pragma once
// Where a run's log lines go: the standard streams unless told otherwise (headless runs,
// `--log -`), a file (`--log FILE`, a window's own log file), or nowhere (a page, unless
// it asks for them). The choice holds for the rest of the run.
#include <string>

#include "platform/core/result.h"

namespace app {

// "-" keeps the standard streams; a file is added to. Fails when the file cannot be written.
engine::Result<void> RouteLogTo(const std::string& path);
// The game's own log file (a window's run), kept under its size limit.
engine::Result<void> RouteLogToOwnFile();
void SilenceLog();

}  // namespace app
