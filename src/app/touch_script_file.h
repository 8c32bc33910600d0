#pragma once
// Reading a touch script file for --input, in either mode.
#include <string>

#include "app/options.h"
#include "platform/input/touch_script.h"

namespace app {

// False, with the reason on stderr, when the file cannot be read or has a bad line.
bool LoadTouchScript(const std::string& path, engine::TouchScriptResult& script);

// A recorded session replays with its own seed, screen size, length and frame times,
// unless the command line gives them.
void TakeRecordedSettings(engine::TouchScriptResult& script, Options& options);

}  // namespace app
