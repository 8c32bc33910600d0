#pragma once
// What the libraries under a window print on their own: SDL's log and the sound library's
// (ALSA's) errors, which would go to the terminal. Once routed, they are lines of the
// game's log, as warnings: a window's go to its log file beside the game's own. The sound
// thread may print too, so the lines wait for the main thread to write them.
namespace engine {

// From the first call on; later calls change nothing.
void RouteLibraryLines();
// Writes the lines that came since the last call. Main thread only.
void WriteLibraryLines();

}  // namespace engine
