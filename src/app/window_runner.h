#pragma once
#include "app/options.h"

namespace app {

// Plays the game in a window until it is closed (or for options.frames frames), with
// touches from the mouse and touch screen, or from --input. Frames step by the measured
// time between them, or by --dt when it was given (repeatable captures). With
// --screenshot, writes frame --at as a PNG and quits. Returns the exit code.
int RunWindow(const Options& options);

}  // namespace app
