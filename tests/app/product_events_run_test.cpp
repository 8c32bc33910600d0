// The product events through the real program, against a local collector: ten minutes of
// the autoplay bot send what the session did (the guide's steps, the bees and upgrades it
// bought, its jars and coins a minute), the collector page's funnel reads them, and a
// client that gives up on its service says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/client_keys.h"
#include "support/http_receiver.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using nlohmann::json;
using testing_support::HttpReceiver;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr int kFirstLaunchCoins = 25;
// The shop's and the station's prices, in the order they are bought.
constexpr int kBeePrices[] = {10, 20, 40, 80, 100, 200, 300, 500, 800, 1000};
constexpr int kUpgradePrices[] = {10, 30, 50, 100, 250, 500, 1000, 1500, 2000, 5000};
constexpr const char* kGuideSteps[] = {"enter_plot",   "press_plant",  "plant_soil",   "press_water",
                                       "water_soil",   "buy_bee",      "bees_working", "ride_tool",
                                       "scrape_cells", "pick_up_jars", "buy_upgrade",  "done"};

// One record as a collector has it: its name and its attributes' values (a whole number as
// a number, as the collector page's loader reads it).
struct Event {
  std::string name;
  std::map<std::string, json> attributes;
  int64_t Int(const std::string& key) const { return std::stoll(attributes.at(key).get<std::string>()); }
  std::string Text(const std::string& key) const { return attributes.at(key).get<std::string>(); }
};

std::vector<Event> EventsIn(const std::vector<HttpReceiver::Request>& requests) {
  std::vector<Event> events;
  for (const HttpReceiver::Request& request : requests) {
    const json body = json::parse(request.body);
    for (const json& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      Event event{record.value("eventName", ""), {}};
      for (const json& a : record["attributes"]) event.attributes[a["key"]] = a["value"].begin().value();
      events.push_back(std::move(event));
    }
  }
  return events;
}

std::vector<Event> Named(const std::vector<Event>& events, const std::string& name) {
  std::vector<Event> found;
  for (const Event& event : events) {
    if (event.name == name) found.push_back(event);
  }
  return found;
}

// The collector page's loader and funnel query over the bodies, as its file exporter
// writes them (one a line); the query's rows.
std::string FunnelOf(const std::vector<HttpReceiver::Request>& requests, const TempDir& dir) {
  const std::string tools = std::string(BEEYARD_TEST_DATA) + "/../../tools/collector";
  std::ofstream logs(dir.File("logs.jsonl"));
  for (const HttpReceiver::Request& request : requests) logs << request.body << "\n";
  logs.close();
  const std::string load =
      "python3 " + tools + "/load_records.py " + dir.File("logs.jsonl") + " " + dir.File("records.db");
  if (std::system(load.c_str()) != 0) return "the loader failed";
  const std::string query = "sqlite3 -csv " + dir.File("records.db") + " < " + tools + "/first_loop_funnel.sql";
  std::string rows;
  if (FILE* out = popen(query.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) rows += buffer;
    pclose(out);
  }
  return rows;
}

class ProductEventsRun : public testing::Test {
 protected:
  ProductEventsRun() {
    env_.Set("XDG_CONFIG_HOME", dir_.File("config"))
        .Set("XDG_STATE_HOME", dir_.File("state"))
        .Set("BEEYARD_ANALYTICS_API_KEY", testing_support::kApiKey)
        .Set("BEEYARD_ANALYTICS_URL", collector_.Url())
        .Set("BEEYARD_CLIENT_TIMEOUT_MS", "2000")
        .Set("BEEYARD_CLIENT_RETRY_MS", "50")
        .Unset("BEEYARD_ATTRIBUTION_KEY")
        .Unset("BEEYARD_ATTRIBUTION_URL");
  }

  json Run(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless", "--report", dir_.File("report.json"), "--save",
                                     dir_.File("save.db")};
    args.insert(args.end(), more.begin(), more.end());
    testing_support::RunResult r = RunBeeyard(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(ReadFile(dir_.File("report.json")));
  }

  TempDir dir_;
  ScopedEnv env_;
  HttpReceiver collector_;
};

TEST_F(ProductEventsRun, TenMinutesOfAutoplaySendWhatTheSessionDid) {
  const json report = Run({"--autoplay", "--frames", "36000"});
  const std::vector<Event> events = EventsIn(collector_.Requests());
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(events.back().name, "session.end") << "every record of the session arrived";
  EXPECT_EQ(events.front().name, "session.start");
  const std::string install = events.front().Text("install.id"), session = events.front().Text("session.id");
  for (const Event& event : events) {
    EXPECT_EQ(event.Text("install.id"), install) << event.name;
    EXPECT_EQ(event.Text("session.id"), session) << event.name;
  }

  // Each step the guide showed, in order, once, up to its end, with the time since the first launch.
  const std::vector<Event> steps = Named(events, "guide.step");
  ASSERT_EQ(report["guide"]["step"], "done");
  ASSERT_EQ(steps.size(), std::size(kGuideSteps));
  double since = 0.0;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].Int("guide.step"), static_cast<int64_t>(i + 1));
    EXPECT_EQ(steps[i].Text("guide.step_name"), kGuideSteps[i]);
    const double seconds = steps[i].attributes.at("guide.seconds_since_first_launch").get<double>();
    EXPECT_GE(seconds, since) << kGuideSteps[i];
    since = seconds;
  }

  // Each bee and upgrade at its price, and what it made.
  const std::vector<Event> bees = Named(events, "bee.bought"), upgrades = Named(events, "tool.upgraded");
  ASSERT_EQ(static_cast<int>(bees.size()), report["autoplay"]["bees_bought"].get<int>());
  ASSERT_EQ(static_cast<int>(upgrades.size()), report["autoplay"]["upgrades_bought"].get<int>());
  int spent = 0;
  for (size_t i = 0; i < bees.size(); ++i) {
    EXPECT_EQ(bees[i].Int("bees.after"), static_cast<int64_t>(i + 1));
    EXPECT_EQ(bees[i].Int("bee.price"), kBeePrices[i]);
    spent += kBeePrices[i];
  }
  for (size_t i = 0; i < upgrades.size(); ++i) {
    EXPECT_EQ(upgrades[i].Int("tool.level"), static_cast<int64_t>(i + 2));
    EXPECT_EQ(upgrades[i].Int("tool.price"), kUpgradePrices[i]);
    spent += kUpgradePrices[i];
  }
  EXPECT_EQ(upgrades.back().Int("tool.level"), report["progress"]["upgrade_level"].get<int64_t>());

  // Jars and coins a game minute: one record for each minute that had any, and together
  // every jar the game paid for and every coin the balance gained.
  const std::vector<Event> minutes = Named(events, "jars.picked_up");
  int64_t jars = 0, coins = 0, last = -1;
  for (const Event& minute : minutes) {
    EXPECT_GT(minute.Int("game.minute"), last);
    EXPECT_LT(minute.Int("game.minute"), 10);
    last = minute.Int("game.minute");
    jars += minute.Int("jars.count");
    coins += minute.Int("coins.earned");
  }
  EXPECT_GT(minutes.size(), 3u);
  EXPECT_EQ(jars, report["jars"]["picked_up"].get<int64_t>());
  EXPECT_EQ(kFirstLaunchCoins + coins - spent, report["progress"]["money"].get<int64_t>());
  EXPECT_TRUE(Named(events, "game.error").empty());

  // The collector page's funnel, over what this session sent: one install at every step.
  std::string funnel;
  for (int step = 1; step <= static_cast<int>(std::size(kGuideSteps)); ++step) funnel += std::to_string(step) + ",1\n";
  EXPECT_EQ(FunnelOf(collector_.Requests(), dir_), funnel);
}

// The attribution client gives up on a refused install record (its answer comes well
// within the run's ten game minutes, a second or so); the analytics client's own refusal
// cannot be sent that session, so it waits for the next launch.
TEST_F(ProductEventsRun, AClientThatGivesUpSaysSo) {
  HttpReceiver attribution;
  attribution.AnswerWith(400, R"({"error":"bad key"})");
  env_.Set("BEEYARD_ATTRIBUTION_KEY", testing_support::kAttributionKey)
      .Set("BEEYARD_ATTRIBUTION_URL", attribution.Url() + "/attribution");
  Run({"--frames", "36000"});
  std::vector<Event> errors = Named(EventsIn(collector_.Requests()), "game.error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text("error.type"), "client.gave_up");
  EXPECT_EQ(errors[0].Text("client.name"), "attribution");

  collector_.AnswerWith(400, R"({"error":"bad key"})");
  const size_t refused = collector_.Requests().size();
  Run({"--frames", "36000"});
  collector_.AnswerWith(200);
  Run({"--frames", "36000"});
  std::vector<HttpReceiver::Request> requests = collector_.Requests();
  errors = Named(EventsIn({requests.begin() + static_cast<long>(refused) + 1, requests.end()}), "game.error");
  std::set<std::string> clients;
  for (const Event& error : errors) clients.insert(error.Text("client.name"));
  EXPECT_TRUE(clients.count("analytics")) << "the refused launch's own record came the launch after";
}

}  // namespace
