#include "platform/store/set_aside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine::store {
namespace {
namespace fs = std::filesystem;

// SQLite finds a database's companions by these suffixes, so the moved file keeps them.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Taken(const std::string& name) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(name, error))) return true;
  for (const char* suffix : kCompanions) {
    if (fs::exists(fs::symlink_status(name + suffix, error))) return true;
  }
  return false;
}

std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// An earlier set-aside file is never overwritten: a second one in the same second gets -2, -3...
std::string FreeName(const std::string& path, const std::string& why) {
  std::string base = path + "." + why + "-" + LocalTimeStamp();
  std::string name = base;
  for (int n = 2; Taken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

Result<std::string> SetAside(const std::string& path, const std::string& why) {
  std::string newPath = FreeName(path, why);
  std::error_code error;
  fs::rename(path, newPath, error);
  if (error) return Failure{error.message()};
  for (const char* suffix : kCompanions) {
    std::string companion = path + suffix;
    if (!fs::exists(fs::symlink_status(companion, error))) continue;
    fs::rename(companion, newPath + suffix, error);
    // A companion left behind would be read into the fresh save, so the caller must not start one.
    if (error) return Failure{"moved the file, but not its " + std::string(suffix) + " file: " + error.message()};
  }
  return newPath;
}

}  // namespace engine::store
