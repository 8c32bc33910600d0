/*
 * Finds the folders for the game's files from environment variables, falling back to the account's
 * entry in the password database.
 */
#include "platform/core/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

std::string AccountHome() {
  constexpr size_t kMaxEntryBytes = size_t{1} << 20;
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  int error = 0;
  // ERANGE means the entry did not fit, so the buffer doubles: from 16384 bytes, six doublings
  // reach the 1 MiB limit, which is still tried.
  while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < kMaxEntryBytes) {
    buffer.resize(buffer.size() * 2);
  }
  // The entry's strings lie in the local buffer; returning a std::string copies the path out in
  // time.
  return error == 0 && found && found->pw_dir && found->pw_dir[0] == '/' ? found->pw_dir : "";
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? std::string(home) : AccountHome();
}

std::string UserFolder(const char* variable, const char* fallbackUnderHome) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/beeyard";
  return HomeFolder() + "/" + fallbackUnderHome + "/beeyard";
}

}  // namespace engine
