#pragma once
// Where a run's log lines go: the standard streams unless told otherwise (headless runs,
// `--log -`), a file (`--log FILE`, a window's own log file), or nowhere (a page, unless
// it asks for them). The choice holds for the rest of the run.
#include <string>

namespace app {

// "-" keeps the standard streams; a file is added to. False, with `error` set, when the
// file cannot be written.
bool RouteLogTo(const std::string& path, std::string& error);
// The game's own log file (a window's run), kept under its size limit.
bool RouteLogToOwnFile(std::string& error);
void SilenceLog();

}  // namespace app
