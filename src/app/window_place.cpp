/*
 * Keeps the window's size and position between runs in a small state file of name=value lines.
 * Reading tries that file first and then the user's settings, for size and position separately;
 * writing replaces both lines together.
 */
#include "app/window_place.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/core/regular_file.h"
#include "platform/core/user_folders.h"
#include "platform/settings/setting.h"

namespace app {
namespace {

constexpr engine::Setting kSettingsSize{"BEEYARD_WINDOW_SIZE"};
constexpr engine::Setting kSettingsPosition{"BEEYARD_WINDOW_POSITION"};

constexpr size_t kMaxStateBytes = 4096;  // two short lines

std::optional<std::string> Remembered(std::string_view name, const engine::Setting& fromSettings) {
  // A file that can't be read counts as empty, so a first run falls through to the settings.
  std::string state = engine::ReadRegularFile(WindowPlacePath(), kMaxStateBytes).ValueOr("");
  if (std::optional<std::string> kept = engine::FindSetting(state, name)) return kept;
  return fromSettings.Read();
}

}  // namespace

std::string WindowPlacePath() { return engine::UserFolder("XDG_STATE_HOME", ".local/state") + "/window.conf"; }

std::optional<std::string> RememberedWindowSize() { return Remembered("size", kSettingsSize); }

std::optional<std::string> RememberedWindowPosition() { return Remembered("position", kSettingsPosition); }

// Through a file beside it, renamed over the old one: a window opening never reads half of it.
bool RememberWindowPlace(const std::string& size, const std::string& position) {
  namespace fs = std::filesystem;
  const std::string path = WindowPlacePath(), part = path + ".part";
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is still missing, opening the part file
  // fails and the function returns false.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out << "size=" << size << "\nposition=" << position << "\n";
  // Closing flushes the buffered text, so a failed write shows in the stream's state before the
  // rename is tried.
  out.close();
  if (out && std::rename(part.c_str(), path.c_str()) == 0) return true;
  std::remove(part.c_str());
  return false;
}

}  // namespace app
