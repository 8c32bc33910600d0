#pragma once
// Reading a touch script file for --input, in either mode.
#include <string>

#include "app/options.h"
#include "platform/input/touch_script.h"

namespace app {

// Fails, "PATH: reason", when the file cannot be read or has a bad line.
engine::Result<engine::TouchScript> LoadTouchScript(const std::string& path);

// A recorded session replays with its own seed, screen size, length and frame times,
// unless the command line gives them.
void TakeRecordedSettings(engine::TouchScript& script, Options& options);

}  // namespace app
