#pragma once
// The game's folders under the user's home, by the XDG base-directory rules.
#include <string>

namespace engine {

// $HOME when it is an absolute path, else the account's home folder in the password
// database. Empty when neither names one: the game then does not start, since its files
// would land in whatever folder it was started from.
std::string HomeFolder();

// $<variable> when it is an absolute path, else HomeFolder()/<fallback>, with "/beeyard"
// appended: UserFolder("XDG_DATA_HOME", ".local/share").
std::string UserFolder(const char* variable, const char* fallbackUnderHome);

}  // namespace engine
