#pragma once
// Values that belong to whoever ships or runs the game, not to the code (service keys):
// the environment variable NAME, or else a line NAME=value in the settings file. The
// environment wins. Values are never logged; only setting names and the file's path are.
// The settings file is the user's: the game reads it and never writes it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Setting {
 public:
  constexpr explicit Setting(const char* name) : name_(name) {}
  const char* Name() const { return name_; }

  // Nothing when neither the environment nor the settings file has a non-empty value.
  std::optional<std::string> Read() const;
  // The same; when it is missing, one warning names the setting and what follows from it
  // (`consequence`, e.g. "the analytics client is not started").
  std::optional<std::string> Require(std::string_view consequence) const;

 private:
  const char* name_;
};

// $XDG_CONFIG_HOME/beeyard/settings.conf, or ~/.config/beeyard/settings.conf when
// XDG_CONFIG_HOME is unset, empty or not an absolute path.
std::string SettingsFilePath();

// Empty when the settings file is absent or a readable regular file within its size
// bound; else "PATH: what is wrong" (a folder, a pipe, a device, far too large), and
// the settings are read as if the file were absent.
std::string SettingsFileProblem();

// The value of `name` in settings text: NAME=value lines, blanks around the name and the
// value ignored, one pair of quotes around the value taken off; '#' starts a comment line
// and other lines without '=' are skipped. The last line for a name wins.
std::optional<std::string> FindSetting(std::string_view text, std::string_view name);

}  // namespace engine
