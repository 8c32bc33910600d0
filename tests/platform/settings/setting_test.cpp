/*
 * Checks how a named setting is found: first the parsing of name=value text by itself, then the
 * choice between the environment and the settings file, the warning when neither has a value, and
 * the place of that file. The fixture points the configuration folder at a temporary one and
 * clears the variable, so the machine's own settings cannot leak in. Within a test the steps build
 * on each other, since each changes the environment or the file that the next one reads.
 */
#include "platform/settings/setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using engine::FindSetting;
using engine::Setting;
using testing_support::ScopedEnv;
using testing_support::TempDir;

struct FileCase {
  const char* text;
  std::optional<std::string> value;
};

// Only the first '=' splits a line, so "KEY=a=b" gives "a=b". The last line for a name wins even
// when it is empty: "KEY=old" followed by "KEY=" gives nothing, not "old".
TEST(FindSetting, ReadsNameValueLines) {
  const FileCase cases[] = {
      {"KEY=abc123", "abc123"},
      {"  KEY =  abc123 \r\n", "abc123"},
      {"KEY=\"abc 123\"", "abc 123"},
      {"KEY='abc'", "abc"},
      {"KEY=a=b", "a=b"},
      {"OTHER=x\nKEY=second\n", "second"},
      {"KEY=first\nKEY=last", "last"},
      {"# KEY=commented out", std::nullopt},
      {"KEY", std::nullopt},
      {"KEYS=longer name", std::nullopt},
      {"OTHER_KEY=x", std::nullopt},
      {"KEY=", std::nullopt},
      {"KEY=\"\"", std::nullopt},
      {"KEY=old\nKEY=", std::nullopt},
      {"", std::nullopt},
  };
  for (const FileCase& c : cases) EXPECT_EQ(FindSetting(c.text, "KEY"), c.value) << c.text;
}

class SettingTest : public testing::Test {
 protected:
  // Uses both members, which are built before this body runs.
  SettingTest() { env_.Set("XDG_CONFIG_HOME", dir_.Path()).Unset(kName); }

  void WriteFile(const std::string& text) {
    // The temporary folder starts without this subfolder; creating it again on a later call is no
    // error.
    std::filesystem::create_directories(dir_.File("beeyard"));
    dir_.Write("beeyard/settings.conf", text);
  }

  static constexpr const char* kName = "BEEYARD_TEST_SETTING";
  TempDir dir_;
  ScopedEnv env_;
};

TEST_F(SettingTest, EnvironmentWinsOverTheFileAndAnEmptyVariableFallsBackToIt) {
  // One object serves the whole test, so each Read must look at the environment and the file
  // afresh.
  const Setting setting{kName};
  EXPECT_EQ(setting.Read(), std::nullopt);
  WriteFile(std::string("# keys\n") + kName + "=from-file\n");
  EXPECT_EQ(setting.Read(), "from-file");
  env_.Set(kName, "from-env");
  EXPECT_EQ(setting.Read(), "from-env");
  env_.Set(kName, "");
  EXPECT_EQ(setting.Read(), "from-file");
}

TEST_F(SettingTest, AMissingSettingIsNamedInOneWarning) {
  // The whole captured output is compared, so a second warning or a changed word fails as well.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Setting{kName}.Require("the test client is not started"), std::nullopt);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, std::string("warning: ") + kName + " is not set (environment variable or " + dir_.Path() +
                          "/beeyard/settings.conf); the test client is not started\n");

  env_.Set(kName, "present");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Setting{kName}.Require("the test client is not started"), "present");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingTest, FileLivesUnderTheConfigHomeOrElseUnderHome) {
  EXPECT_EQ(engine::SettingsFilePath(), dir_.Path() + "/beeyard/settings.conf");
  env_.Set("HOME", "/home/player");
  // An empty or relative value counts as unset, so the path falls back to .config under HOME.
  for (const char* notAbsolute : {"", "relative/dir"}) {
    env_.Set("XDG_CONFIG_HOME", notAbsolute);
    EXPECT_EQ(engine::SettingsFilePath(), "/home/player/.config/beeyard/settings.conf") << notAbsolute;
  }
  env_.Unset("XDG_CONFIG_HOME");
  EXPECT_EQ(engine::SettingsFilePath(), "/home/player/.config/beeyard/settings.conf");
}

}  // namespace
