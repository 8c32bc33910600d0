#pragma once
// Checks on the files a run is pointed at, made before anything is read or written: the
// user has a home folder, the settings file is a regular file, a recording goes only to a
// regular file or a new one, and no file is named twice where one of the names is written
// (a report or a recording over the save would overwrite the open database).
#include <string>

#include "app/options.h"

namespace app {

// Fails, naming the paths and the problem, when the run must not start.
engine::Result<void> CheckFileArguments(const Options& options);

}  // namespace app
