#include "platform/settings/setting.h"

#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/core/user_folders.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view Unquote(std::string_view value) {
  bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// A few lines of names and values; anything near this size is not a settings file.
constexpr size_t kMaxSettingsBytes = size_t{64} << 10;

// Read afresh for each setting: a pipe or a device at the path is never read (see
// SettingsFileProblem), so nothing here can block.
std::string ReadSettingsFile() { return ReadRegularFile(SettingsFilePath(), kMaxSettingsBytes).ValueOr(""); }

// Where a missing setting was looked for, as the warning names it. A page in a browser
// has neither environment variables of its own nor a settings file.
std::string PlacesLookedIn() {
  // The formatter would break the JavaScript inside.
  // clang-format off
#ifdef __EMSCRIPTEN__
  if (EM_ASM_INT({ return typeof window !== 'undefined'; })) return "a page has no settings file";
#endif
  // clang-format on
  return "environment variable or " + SettingsFilePath();
}

}  // namespace

std::string SettingsFilePath() { return UserFolder("XDG_CONFIG_HOME", ".config") + "/settings.conf"; }

std::string SettingsFileProblem() {
  std::string path = SettingsFilePath();
  Result<std::string> file = ReadRegularFileIfPresent(path, kMaxSettingsBytes);
  return file ? std::string() : path + ": " + file.Error();
}

std::optional<std::string> FindSetting(std::string_view text, std::string_view name) {
  std::optional<std::string> found;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    size_t equals = line.find('=');
    if (line.starts_with('#') || equals == std::string_view::npos) continue;
    if (Trim(line.substr(0, equals)) == name) found = std::string(Unquote(Trim(line.substr(equals + 1))));
  }
  if (found && found->empty()) return std::nullopt;
  return found;
}

std::optional<std::string> Setting::Read() const {
  if (const char* value = std::getenv(name_); value && value[0]) return std::string(value);
  return FindSetting(ReadSettingsFile(), name_);
}

std::optional<std::string> Setting::Require(std::string_view consequence) const {
  std::optional<std::string> value = Read();
  if (!value) {
    LogWarning(std::string(name_) + " is not set (" + PlacesLookedIn() + "); " + std::string(consequence));
  }
  return value;
}

}  // namespace engine
