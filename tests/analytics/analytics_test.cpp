/*
 * Loads the game's analytics object into a test farm and checks what the attribution and analytics
 * clients do with it: which keys start them, which callbacks reach the object, and which records
 * arrive at a local HTTP collector. The clients keep their state in statics that outlive a test,
 * so the fixture resets both before each one. A test first sets the environment or the settings
 * file, then calls StartGame, because the keys are read as the object starts. Tests that look at
 * sent records also begin a clients session before StartGame and end it before they read what the
 * collector received.
 */
#include "analytics/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clients/analytics_client.h"
#include "platform/clients/attribution_client.h"
#include "platform/clients/clients_session.h"
#include "platform/loop/game_control.h"
#include "platform/store/prefs.h"
#include "support/farm_fixture.h"
#include "support/http_receiver.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using engine::AnalyticsClient;
using engine::AttributionClient;
using engine::LogCapture;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// The two keys share no text, so a search for one of them in captured output can't match the
// other.
constexpr const char* kAttributionKey = "aB3dE5gH7jK9mN1pQ3sT5v";
constexpr const char* kApiKey = "QWHLOW6799RVAXS5859B";

// The farm's analytics object on its own, with the keys read from a config folder of the test.
class AnalyticsTest : public testing::Test {
 protected:
  // Without the resets, a client started by an earlier test would break the checks that expect it
  // unstarted. The temporary config folder and the two unset variables keep out keys from the
  // machine the tests run on, so each test starts with no key at all and adds just what it needs.
  AnalyticsTest() {
    AttributionClient::Reset();
    AnalyticsClient::Reset();
    env_.Set("XDG_CONFIG_HOME", config_.Path()).Unset("BEEYARD_ATTRIBUTION_KEY").Unset("BEEYARD_ANALYTICS_API_KEY");
  }

  // Loads the object and runs its first frame, returning what was logged meanwhile.
  std::vector<std::string> StartGame() {
    // Opened before the load, so lines logged while the scene is being built are returned together
    // with those of the first frame.
    LogCapture log;
    EXPECT_TRUE(fixture_.Load(R"({"objects": [{"name": "Analytics", "components": [{"type": "Analytics"}]}]})"));
    fixture_.Step();
    return log.Take();
  }

  // Call it before StartGame. The folder must be named beeyard, under the XDG_CONFIG_HOME the
  // constructor set.
  void WriteConfig(const std::string& text) {
    std::filesystem::create_directories(config_.File("beeyard"));
    config_.Write("beeyard/settings.conf", text);
  }

  // Members are destroyed in reverse order: the farm goes first, then the environment, and last
  // the folder that XDG_CONFIG_HOME points to.
  TempDir config_;
  ScopedEnv env_;
  testing_support::FarmFixture fixture_;
};

void ExpectBothStarted() {
  EXPECT_TRUE(AttributionClient::Started());
  // Answers are delivered to the object of this name, so it must match the name in StartGame's
  // scene.
  EXPECT_EQ(AttributionClient::ListenerName(), "Analytics");
  EXPECT_EQ(AttributionClient::AppId(), "");
  EXPECT_TRUE(AnalyticsClient::Started());
  const AnalyticsClient::Setup& setup = AnalyticsClient::CurrentSetup();
  EXPECT_TRUE(setup.crashReporting);
  EXPECT_TRUE(setup.logEnabled);
  EXPECT_EQ(static_cast<int>(setup.logLevel), 2);
}

TEST_F(AnalyticsTest, StartsBothClientsWithKeysFromTheEnvironment) {
  env_.Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey).Set("BEEYARD_ANALYTICS_API_KEY", kApiKey);
  // Comparing the whole list also shows that starting both clients logs this one line and nothing
  // else, so neither key is in the log.
  EXPECT_EQ(StartGame(), std::vector<std::string>{"analytics client: started, crash reporting on"});
  ExpectBothStarted();
}

TEST_F(AnalyticsTest, StartsBothClientsWithKeysFromTheSettingsFile) {
  WriteConfig(std::string("BEEYARD_ATTRIBUTION_KEY=") + kAttributionKey + "\nBEEYARD_ANALYTICS_API_KEY=" + kApiKey +
              "\n");
  StartGame();
  ExpectBothStarted();
}

TEST_F(AnalyticsTest, AMissingKeyLeavesOnlyThatClientUnstartedAndNamesItsSetting) {
  env_.Set("BEEYARD_ANALYTICS_API_KEY", kApiKey);
  testing::internal::CaptureStderr();
  StartGame();
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(AttributionClient::Started());
  EXPECT_TRUE(AnalyticsClient::Started());
  EXPECT_NE(warnings.find("BEEYARD_ATTRIBUTION_KEY is not set"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("BEEYARD_ANALYTICS_API_KEY"), std::string::npos) << warnings;

  // The second half swaps the keys. The analytics client has to forget its start from the first
  // half, while the attribution client never started and needs no reset. Calling Initialize on the
  // loaded object reads the settings again without a second scene load.
  AnalyticsClient::Reset();
  env_.Unset("BEEYARD_ANALYTICS_API_KEY").Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey);
  testing::internal::CaptureStderr();
  fixture_.scene().FindObjectOfType<game::Analytics>()->Initialize();
  warnings = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(AttributionClient::Started());
  EXPECT_FALSE(AnalyticsClient::Started());
  // Searches for the key's value, where the check in the first half searches for the setting's
  // name.
  EXPECT_EQ(warnings.find(kAttributionKey), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("BEEYARD_ANALYTICS_API_KEY is not set"), std::string::npos) << warnings;
}

TEST_F(AnalyticsTest, WithoutAnyKeyTheGamePlaysOn) {
  testing::internal::CaptureStderr();
  // The log is empty although warnings are expected: they go to standard error, which is captured
  // separately.
  EXPECT_EQ(StartGame(), std::vector<std::string>{});
  // Thirty frames after both clients failed to start show that missing keys don't stop the loop.
  fixture_.Step(30);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(AttributionClient::Started());
  EXPECT_FALSE(AnalyticsClient::Started());
  EXPECT_NE(warnings.find("BEEYARD_ATTRIBUTION_KEY is not set"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("BEEYARD_ANALYTICS_API_KEY is not set"), std::string::npos) << warnings;
}

TEST_F(AnalyticsTest, EachCallbackLogsItsNameAndItsText) {
  // The callbacks belong to the attribution client, so its key is enough and the analytics client
  // stays unstarted.
  env_.Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey);
  StartGame();
  struct Case {
    const char* callback;
    const char* data;
  };
  // The text is logged as it came, without being parsed: JSON, plain words and a link all pass
  // through. Empty text still gives a line, "onConversionDataSuccess: " with its trailing space.
  const Case cases[] = {
      {"onConversionDataSuccess", R"({"af_status":"Organic"})"},
      {"onConversionDataSuccess", ""},
      {"onConversionDataFail", "timeout"},
      {"onAppOpenAttribution", "link=beeyard://farm"},
      {"onAppOpenAttributionFailure", "no link"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_TRUE(AttributionClient::Deliver(c.callback, c.data)) << c.callback;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(c.callback) + ": " + c.data});
  }
}

TEST_F(AnalyticsTest, AnswersAreDroppedWhenTheyCannotReachTheListener) {
  // This capture spans the whole test, StartGame included, so it shows both that no dropped answer
  // was logged and that the attribution client starts without a log line.
  LogCapture log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AttributionClient::Deliver("onConversionDataFail", "before start"));

  env_.Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey);
  StartGame();
  EXPECT_FALSE(AttributionClient::Deliver("onConversionDataFailed", "misspelt callback"));
  fixture_.Find("Analytics")->SetName("Renamed");
  EXPECT_FALSE(AttributionClient::Deliver("onConversionDataFail", "object renamed"));
  // The name is put back first, so that the last delivery fails because the object is inactive and
  // not because of its name.
  fixture_.Find("Renamed")->SetName("Analytics");
  fixture_.Find("Analytics")->SetActive(false);
  EXPECT_FALSE(AttributionClient::Deliver("onConversionDataFail", "object switched off"));

  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  EXPECT_NE(warnings.find("onConversionDataFailed not delivered: no such callback"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("no active listener on an object named 'Analytics'"), std::string::npos) << warnings;
}

// The level operations are static, so these cases run without a scene or the fixture.
TEST(AnalyticsLevels, EachOperationWritesOneProgressionLine) {
  struct Case {
    void (*operation)(int32_t);
    int32_t level;
    const char* line;
  };
  // Levels are written as given, with no clamping: 0, a negative number and 2147483647, the
  // largest int32_t, all come out unchanged.
  const Case cases[] = {
      {game::Analytics::LevelStart, 3, "////Level_Progression Start 3"},
      {game::Analytics::LevelStart, 0, "////Level_Progression Start 0"},
      {game::Analytics::LevelEnd, 0, "////Level_Progression End 0"},
      {game::Analytics::LevelEnd, 12, "////Level_Progression End 12"},
      {game::Analytics::LevelFail, -2, "////Level_Progression Fail -2"},
      {game::Analytics::LevelFail, 2147483647, "////Level_Progression Fail 2147483647"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    c.operation(c.level);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

TEST_F(AnalyticsTest, TheLevelOperationsAlsoSendOneEventWithItsOneParameter) {
  testing_support::HttpReceiver collector;
  env_.Set("BEEYARD_ANALYTICS_API_KEY", kApiKey).Set("BEEYARD_ANALYTICS_URL", collector.Url());
  engine::BeginClientsSession(config_.File("save.db"));
  StartGame();
  LogCapture log;
  game::Analytics::LevelStart(3);
  game::Analytics::LevelFail(-2);
  engine::EndClientsSession();
  // The debug lines are as they were; the client's own line about its delivery may follow.
  std::vector<std::string> lines = log.Lines();
  // Keeps the two debug lines and cuts off what follows. Had fewer than two been logged, resize
  // would pad with empty strings and the comparison below would fail.
  lines.resize(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"////Level_Progression Start 3", "////Level_Progression Fail -2"}));

  std::vector<std::string> sent;
  for (const auto& request : collector.Requests()) {
    nlohmann::json body = nlohmann::json::parse(request.body);
    for (const auto& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      // The session's other records arrive in the same bodies and are passed over.
      if (record["eventName"] != "Level_Progression") continue;
      // Besides the ids every record has: its own, its session's and its install's.
      std::vector<nlohmann::json> attributes;
      for (const auto& a : record["attributes"]) {
        if (a["key"] != "log.record.uid" && a["key"] != "session.id" && a["key"] != "install.id")
          attributes.push_back(a);
      }
      // Has to be an ASSERT, since the next statement reads the first element.
      ASSERT_EQ(attributes.size(), 1u);
      // The operation is the attribute's key and the level its value, sent as text: LevelStart(3)
      // becomes "Start=3".
      sent.push_back(attributes[0]["key"].get<std::string>() + "=" +
                     attributes[0]["value"]["stringValue"].get<std::string>());
    }
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"Start=3", "Fail=-2"}));
}

// The session's length is its play time, a number of seconds: time the game stood paused
// (the overlay, a hidden window) is left out.
TEST_F(AnalyticsTest, TheSessionEndCountsPlayTimeWithoutPausedTime) {
  testing_support::HttpReceiver collector;
  env_.Set("BEEYARD_ANALYTICS_API_KEY", kApiKey).Set("BEEYARD_ANALYTICS_URL", collector.Url());
  engine::BeginClientsSession(config_.File("save.db"));
  StartGame();
  engine::GameControl control;
  control.SetPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  control.SetPaused(false);
  engine::EndClientsSession();

  nlohmann::json duration;
  for (const auto& request : collector.Requests()) {
    nlohmann::json body = nlohmann::json::parse(request.body);
    for (const auto& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      for (const auto& a : record["attributes"]) {
        if (record["eventName"] == "session.end" && a["key"] == "session.duration_s") duration = a["value"];
      }
    }
  }
  // If no session.end record came, duration is still null, contains returns false and the test
  // stops here instead of failing on the reads below.
  ASSERT_TRUE(duration.contains("doubleValue")) << duration;
  EXPECT_GE(duration["doubleValue"].get<double>(), 0.0);
  // Counting the pause would give at least 0.6 s. The 0.4 s limit stays below that and still
  // leaves room for a slow machine to load the farm and step a frame.
  EXPECT_LT(duration["doubleValue"].get<double>(), 0.4) << "the 0.6 s paused are not play time";
}

// A save that stops taking writes (here another file put in its place) is one game error
// for the collector, however many writes fail after it.
TEST_F(AnalyticsTest, ASaveThatCannotBeWrittenIsSentOnce) {
  testing_support::HttpReceiver collector;
  env_.Set("BEEYARD_ANALYTICS_API_KEY", kApiKey).Set("BEEYARD_ANALYTICS_URL", collector.Url());
  const std::string path = config_.File("save.db");
  engine::BeginClientsSession(path);
  // Opened before the swap below, so the store is already using the original file when another one
  // takes its path.
  engine::Prefs store = engine::Prefs::Open(path);
  fixture_.scene().SetService<engine::Prefs>(&store);
  StartGame();
  std::filesystem::rename(config_.Write("other.db", "another program's file"), path);
  testing::internal::CaptureStderr();
  // Three failing writes, so an error sent per write would show up as three entries in the list
  // below.
  for (int32_t coins : {30, 40, 50}) store.Set("money", coins);
  testing::internal::GetCapturedStderr();
  engine::EndClientsSession();
  // The scene outlives this local store, so the pointer to it is cleared before the store is
  // destroyed.
  fixture_.scene().SetService<engine::Prefs>(nullptr);

  std::vector<std::string> errors;
  for (const auto& request : collector.Requests()) {
    nlohmann::json body = nlohmann::json::parse(request.body);
    for (const auto& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      if (record["eventName"] != "game.error") continue;
      for (const auto& a : record["attributes"]) {
        if (a["key"] == "error.type") errors.push_back(a["value"]["stringValue"]);
      }
    }
  }
  EXPECT_EQ(errors, std::vector<std::string>{"save.not_written"});
}

}  // namespace
