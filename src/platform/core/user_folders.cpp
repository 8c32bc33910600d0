/*
 * Builds the path as text from the environment alone; it neither creates the folder nor checks
 * that it exists.
 */
#include "platform/core/user_folders.h"

#include <cstdlib>

namespace engine {

std::string UserFolder(const char* variable, const char* fallbackUnderHome) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/beeyard";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/" + fallbackUnderHome + "/beeyard";
}

}  // namespace engine
