#pragma once
// A player's window opens as it was last closed. Its size and place are the game's own
// state, kept in $XDG_STATE_HOME/beeyard/window.conf ("size=WxH", "position=X,Y"). The
// settings file is the user's and is only read: a BEEYARD_WINDOW_SIZE or
// BEEYARD_WINDOW_POSITION line there (older versions kept the place there) is taken
// until the game has kept a place of its own.
#include <optional>
#include <string>

namespace app {

std::string WindowPlacePath();

std::optional<std::string> RememberedWindowSize();      // "WxH"
std::optional<std::string> RememberedWindowPosition();  // "X,Y"

// Keeps both, replacing the whole state file at once. False when it cannot be written.
bool RememberWindowPlace(const std::string& size, const std::string& position);

}  // namespace app
