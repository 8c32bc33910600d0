#pragma once
// The game's folders under the user's home, by the XDG base-directory rules.
#include <string>

namespace engine {

// $<variable> when it is an absolute path, else $HOME/<fallback> ("." when HOME is unset),
// with "/beeyard" appended: UserFolder("XDG_DATA_HOME", ".local/share").
std::string UserFolder(const char* variable, const char* fallbackUnderHome);

}  // namespace engine
