#pragma once
// Reading a touch script file for --input, in either mode.
#include <string>
#include <vector>

#include "platform/input/touch_script.h"

namespace app {

// False, with the reason on stderr, when the file cannot be read or has a bad line.
bool LoadTouchScript(const std::string& path, std::vector<engine::TouchEvent>& events);

}  // namespace app
