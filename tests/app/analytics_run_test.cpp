// The service keys through the real program: read from the environment or the settings
// file, and never found in anything the game prints or writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/client_keys.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::ScopedEnv;
using testing_support::TempDir;

using testing_support::kApiKey;
using testing_support::kAttributionKey;

class AnalyticsRun : public testing::Test {
 protected:
  // The program runs as a process of its own and gets its settings through this environment. With
  // both variables unset, the settings file test can get its keys from the file alone.
  AnalyticsRun() {
    env_.Set("XDG_CONFIG_HOME", dir_.File("config"))
        .Unset("BEEYARD_ATTRIBUTION_KEY")
        .Unset("BEEYARD_ANALYTICS_API_KEY");
  }

  // Runs the farm headless; returns its report, with everything it printed and wrote in `written`.
  nlohmann::json Run(std::string& written) {
    std::string report = dir_.File("report.json"), save = dir_.File("save.db");
    auto r = RunBeeyard({"--headless", "--frames", "30", "--report", report, "--save", save});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    written = r.out + r.err + ReadFile(report);
    // The save is an SQLite database: recent writes may still be in its -wal file and not in the
    // main one, so a search of the save alone could miss a key. The empty suffix stands for the
    // save itself.
    for (const char* companion : {"", "-wal", "-shm"}) written += ReadFile(save + companion);
    return nlohmann::json::parse(ReadFile(report));
  }

  // Looks for both keys in everything Run collected: standard output, standard error, the report
  // and the save files.
  static void ExpectNoKeyIn(const std::string& written) {
    for (const char* key : {kAttributionKey, kApiKey}) EXPECT_EQ(written.find(key), std::string::npos) << key;
  }

  TempDir dir_;
  ScopedEnv env_;
};

TEST_F(AnalyticsRun, KeysFromTheEnvironmentStartBothClientsAndAreWrittenNowhere) {
  env_.Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey).Set("BEEYARD_ANALYTICS_API_KEY", kApiKey);
  std::string written;
  nlohmann::json report = Run(written);
  EXPECT_EQ(report["analytics"]["attribution"]["started"], true);
  EXPECT_EQ(report["analytics"]["attribution"]["listener"], "Analytics");
  EXPECT_EQ(report["analytics"]["client"]["started"], true);
  EXPECT_EQ(report["analytics"]["client"]["logLevel"], 2);
  ExpectNoKeyIn(written);
}

TEST_F(AnalyticsRun, KeysFromTheSettingsFileStartBothClientsAndAreWrittenNowhere) {
  std::filesystem::create_directories(dir_.File("config/beeyard"));
  // The second setting has spaces around its equals sign and the first has none, so both spellings
  // must be read. The client starting isn't proof that the spaces were trimmed, only that a key
  // was found.
  dir_.Write("config/beeyard/settings.conf", std::string("BEEYARD_ATTRIBUTION_KEY=") + kAttributionKey +
                                                 "\nBEEYARD_ANALYTICS_API_KEY = " + kApiKey + "\n");
  std::string written;
  nlohmann::json report = Run(written);
  EXPECT_EQ(report["analytics"]["attribution"]["started"], true);
  EXPECT_EQ(report["analytics"]["client"]["started"], true);
  ExpectNoKeyIn(written);
}

TEST_F(AnalyticsRun, WithoutKeysTheFarmPlaysAndSaysWhichSettingsAreMissing) {
  std::string written;
  nlohmann::json report = Run(written);
  EXPECT_EQ(report["analytics"]["attribution"]["started"], false);
  EXPECT_EQ(report["analytics"]["client"]["started"], false);
  // Equals the --frames value Run passes, so the farm played to its last frame without either
  // client.
  EXPECT_EQ(report["frame"], 30);
  EXPECT_NE(written.find("BEEYARD_ATTRIBUTION_KEY is not set"), std::string::npos) << written;
  EXPECT_NE(written.find("BEEYARD_ANALYTICS_API_KEY is not set"), std::string::npos) << written;
}

}  // namespace
