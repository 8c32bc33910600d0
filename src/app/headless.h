#pragma once
#include "app/options.h"

namespace app {

// Runs the game without a window for options.frames frames at options.dt, with touches
// from the script or the autoplay bot, then writes the report. Returns the exit code.
int RunHeadless(const Options& options);

}  // namespace app
