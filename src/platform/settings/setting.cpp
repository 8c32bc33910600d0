#include "platform/settings/setting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
std::string ReadSettingsFile() { return ReadRegularFile(SettingsFilePath(), kMaxSettingsBytes).text; }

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
  FileText file = ReadRegularFile(path, kMaxSettingsBytes);
  return file.ok || file.missing ? std::string() : path + ": " + file.problem;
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

std::string WithSetting(std::string_view text, std::string_view name, std::string_view value) {
  size_t found = std::string_view::npos, foundEnd = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = Trim(text.substr(start, end - start));
    size_t equals = line.find('=');
    if (!line.starts_with('#') && equals != std::string_view::npos && Trim(line.substr(0, equals)) == name) {
      found = start;
      foundEnd = end;
    }
    start = end + 1;
  }
  std::string entry = std::string(name) + "=" + std::string(value);
  if (found != std::string_view::npos) {
    return std::string(text.substr(0, found)) + entry + std::string(text.substr(foundEnd));
  }
  std::string out(text);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out + entry + "\n";
}

bool StoreSetting(std::string_view name, std::string_view value) {
  namespace fs = std::filesystem;
  const std::string path = SettingsFilePath(), temporary = path + ".tmp";
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  FileText current = ReadRegularFile(path, kMaxSettingsBytes);
  if (!current.ok && !current.missing) return false;  // a file that cannot be read is not replaced
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << WithSetting(current.text, name, value);
    out.close();
    if (!out) return false;
  }
  fs::rename(temporary, path, ec);
  const bool stored = !ec;
  if (!stored) fs::remove(temporary, ec);
  return stored;
}

std::optional<std::string> Setting::Read() const {
  if (const char* value = std::getenv(name_); value && value[0]) return std::string(value);
  return FindSetting(ReadSettingsFile(), name_);
}

bool Setting::Store(std::string_view value) const { return StoreSetting(name_, value); }

std::optional<std::string> Setting::Require(std::string_view consequence) const {
  std::optional<std::string> value = Read();
  if (!value) {
    LogWarning(std::string(name_) + " is not set (" + PlacesLookedIn() + "); " + std::string(consequence));
  }
  return value;
}

}  // namespace engine
