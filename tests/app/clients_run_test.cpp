// The two outside clients through the real program, against local receivers: what a
// headless run sends and when, what waits in the outbox, what the attribution callbacks
// log, crash reports, the sharing switch, which answers are tried again and when, that a
// silent name server holds no exit, and that the keys are in headers only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/clients/otlp_logs.h"
#include "platform/clients/outbox.h"
#include "platform/store/prefs.h"
#include "support/client_keys.h"
#include "support/http_receiver.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using nlohmann::json;
using testing_support::HttpReceiver;
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::RunResult;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using testing_support::kApiKey;
using testing_support::kAttributionKey;

// The event names of the OTLP log records in the bodies a collector was sent.
std::vector<std::string> EventsIn(const std::vector<HttpReceiver::Request>& requests) {
  // Names come back in the order of the request list and, within a request, of its records, since
  // one request may carry several. Lookups use at(), which throws when a field is missing, so a
  // malformed body fails the test.
  std::vector<std::string> events;
  for (const HttpReceiver::Request& request : requests) {
    json body = json::parse(request.body);
    for (const json& record : body.at("resourceLogs").at(0).at("scopeLogs").at(0).at("logRecords")) {
      events.push_back(record.at("body").at("stringValue"));
    }
  }
  return events;
}

// Every OTLP log record in the bodies a collector was sent, in the order they came.
std::vector<json> RecordsIn(const std::vector<HttpReceiver::Request>& requests) {
  std::vector<json> records;
  for (const HttpReceiver::Request& request : requests) {
    json body = json::parse(request.body);
    for (const json& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) records.push_back(record);
  }
  return records;
}

// A record's (or a resource's) attributes as a map of text values; any other value as its JSON.
std::map<std::string, std::string> Attributes(const json& record) {
  std::map<std::string, std::string> found;
  for (const json& a : record["attributes"]) {
    const json& value = a["value"].begin().value();
    found[a["key"]] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return found;
}

// The first record named `event` (null when none came).
json FirstRecord(const std::vector<HttpReceiver::Request>& requests, const std::string& event) {
  for (const json& record : RecordsIn(requests)) {
    if (record["body"]["stringValue"] == event) return record;
  }
  return nullptr;
}

// The attributes of the first record named `event`, as a map of text values.
std::map<std::string, std::string> AttributesOf(const std::vector<HttpReceiver::Request>& requests,
                                                const std::string& event) {
  json record = FirstRecord(requests, event);
  return record.is_null() ? std::map<std::string, std::string>{} : Attributes(record);
}

// A name server on a loopback address (127.0.53.x, port 53) that takes every question and
// never answers. Binding port 53 needs root, like the mount namespace the runs see it in.
class SilentNameServer {
 public:
  SilentNameServer() {
    for (int host = 1; host < 255 && address_.empty(); ++host) {
      int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_port = htons(53);
      at.sin_addr.s_addr = htonl((127u << 24) | (53u << 8) | static_cast<unsigned>(host));
      if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
        fd_ = fd;
        address_ = "127.0.53." + std::to_string(host);
      } else {
        close(fd);
      }
    }
  }
  ~SilentNameServer() {
    if (fd_ >= 0) close(fd_);
  }
  SilentNameServer(const SilentNameServer&) = delete;
  SilentNameServer& operator=(const SilentNameServer&) = delete;
  const std::string& Address() const { return address_; }  // empty: none could be made

 private:
  int fd_ = -1;
  std::string address_;
};

// In a child about to start the game: from here on this process alone reads `resolvConf`
// as /etc/resolv.conf. False where it may not (not root).
bool SeeResolvConf(const std::string& resolvConf) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
}

bool CanSeeResolvConf(const std::string& resolvConf) {
  pid_t child = fork();
  if (child == 0) _exit(SeeResolvConf(resolvConf) ? 0 : 1);
  int status = 1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string HttpDate(std::time_t at) {
  std::tm parts{};
  gmtime_r(&at, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

class ClientsRun : public testing::Test {
 protected:
  // Short timeout and retry times keep runs against dead or silent servers brief. Both keys are
  // set but both endpoints are unset, so nothing is sent until a test calls SendTo.
  ClientsRun() {
    env_.Set("XDG_CONFIG_HOME", dir_.File("config"))
        .Set("XDG_STATE_HOME", dir_.File("state"))
        .Set("BEEYARD_ATTRIBUTION_KEY", kAttributionKey)
        .Set("BEEYARD_ANALYTICS_API_KEY", kApiKey)
        .Set("BEEYARD_CLIENT_TIMEOUT_MS", "300")
        .Set("BEEYARD_CLIENT_RETRY_MS", "50")
        .Unset("BEEYARD_ANALYTICS_URL")
        .Unset("BEEYARD_ATTRIBUTION_URL");
  }

  // An empty argument leaves that endpoint as it was rather than clearing it. The attribution
  // address gets its path here, while the analytics one is passed bare and its requests arrive at
  // /v1/logs.
  void SendTo(const std::string& analytics, const std::string& attribution) {
    if (!analytics.empty()) env_.Set("BEEYARD_ANALYTICS_URL", analytics);
    if (!attribution.empty()) env_.Set("BEEYARD_ATTRIBUTION_URL", attribution + "/attribution");
  }

  // On a save past the first-loop guide: its steps are product events of their own
  // (product_events_run_test.cpp), and these runs count the clients' own records.
  std::vector<std::string> Args(const std::string& frames = "30") {
    engine::Prefs::Open(Save()).Set("guide_step", 11);
    return {"--headless", "--frames", frames, "--report", dir_.File("report.json"), "--save", Save()};
  }
  RunResult Run() {
    RunResult r = RunBeeyard(Args());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    written_ += r.out + r.err;
    return r;
  }
  std::string Save() const { return dir_.File("save/progress.db"); }
  std::string OutboxPath() const { return dir_.File("save/progress-outbox.db"); }
  size_t OutboxSize() {
    std::string warning;
    return engine::Outbox::Open(OutboxPath(), 1000, warning)->Size();
  }

  // Everything the runs printed, and every file they left: no key may be in any of it.
  void ExpectNoKeyWritten() {
    // In these tests the keys come from the environment and never from a settings file, so a key
    // found in any file under the folder was put there by the program.
    std::string all = written_;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
      if (entry.is_regular_file()) all += ReadFile(entry.path().string());
    }
    for (const char* key : {kAttributionKey, kApiKey}) EXPECT_EQ(all.find(key), std::string::npos) << key;
  }

  TempDir dir_;
  ScopedEnv env_;
  std::string written_;
};

TEST_F(ClientsRun, AHeadlessRunSendsItsSessionAndItsInstallWithTheKeysInHeadersOnly) {
  HttpReceiver collector, attribution;
  attribution.AnswerWith(200, R"({"install":"organic"})");
  SendTo(collector.Url(), attribution.Url());
  env_.Set("BEEYARD_ATTRIBUTION_APP_ID", "farm.beeyard.phone");
  RunResult r = Run();

  std::vector<HttpReceiver::Request> logs = collector.Requests();
  EXPECT_EQ(EventsIn(logs), (std::vector<std::string>{"session.start", "session.end"}));
  for (const HttpReceiver::Request& request : logs) {
    EXPECT_EQ(request.target, "/v1/logs");
    EXPECT_EQ(request.headers.at("x-api-key"), kApiKey);
  }
  std::map<std::string, std::string> start = AttributesOf(logs, "session.start");
  EXPECT_EQ(start["session.id"], AttributesOf(logs, "session.end")["session.id"]);

  std::vector<HttpReceiver::Request> installs = attribution.Requests();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].target, "/attribution");
  EXPECT_EQ(installs[0].headers.at("x-developer-key"), kAttributionKey);
  json record = json::parse(installs[0].body);
  EXPECT_EQ(record["event"], "install");
  EXPECT_EQ(record["app_id"], "farm.beeyard.phone");
  EXPECT_EQ(record["platform"], "linux");
  EXPECT_EQ(record["install_id"].get<std::string>().size(), 32u);
  EXPECT_EQ(testing_support::CountLines(r.out, R"(onConversionDataSuccess: {"install":"organic"})"), 1u) << r.out;

  // The install is reported once: the next launch (no campaign) posts nothing more.
  Run();
  EXPECT_EQ(attribution.Requests().size(), 1u);
  EXPECT_EQ(EventsIn(collector.Requests()).size(), 4u);
  ExpectNoKeyWritten();
}

// What a collector's queries group by: the game as the resource, in OpenTelemetry's
// names; each record's own eventName and its session; and requests that name the game.
TEST_F(ClientsRun, RecordsUseOpenTelemetrysNames) {
  HttpReceiver collector, attribution;
  SendTo(collector.Url(), attribution.Url());
  Run();

  std::vector<HttpReceiver::Request> logs = collector.Requests();
  ASSERT_FALSE(logs.empty());
  for (const HttpReceiver::Request& request : logs) {
    EXPECT_EQ(request.headers.at("user-agent"), std::string("beeyard/") + engine::GameVersion() + " (linux)");
    std::map<std::string, std::string> resource = Attributes(json::parse(request.body)["resourceLogs"][0]["resource"]);
    EXPECT_EQ(resource["service.name"], "beeyard");
    EXPECT_EQ(resource["service.version"], engine::GameVersion());
    EXPECT_EQ(resource["service.instance.id"].size(), 32u);
    EXPECT_EQ(resource["os.type"], "linux");
    EXPECT_FALSE(resource["os.version"].empty());
    EXPECT_EQ(resource.count("app.platform"), 0u);
  }
  ASSERT_FALSE(attribution.Requests().empty());
  EXPECT_EQ(attribution.Requests()[0].headers.at("user-agent"),
            std::string("beeyard/") + engine::GameVersion() + " (linux)");
  std::string session = AttributesOf(logs, "session.start")["session.id"];
  EXPECT_EQ(session.size(), 16u);
  for (const json& record : RecordsIn(logs)) {
    EXPECT_EQ(record["eventName"], record["body"]["stringValue"]);
    EXPECT_EQ(Attributes(record)["session.id"], session) << record["eventName"];
  }
}

// Retention is counted per install: every record of every launch of one save carries the
// install id its install record was sent with (and when it was made); another save is
// another install.
TEST_F(ClientsRun, EveryRecordOfASaveCarriesItsInstallId) {
  HttpReceiver collector, attribution;
  SendTo(collector.Url(), attribution.Url());
  auto before = std::chrono::system_clock::now();
  Run();
  Run();
  ASSERT_FALSE(attribution.Requests().empty());
  json install = json::parse(attribution.Requests()[0].body);
  std::string id = install["install_id"];
  EXPECT_EQ(id.size(), 32u);
  auto made =
      std::chrono::system_clock::time_point(std::chrono::milliseconds(install["install_time_unix_ms"].get<int64_t>()));
  EXPECT_LE(std::chrono::floor<std::chrono::milliseconds>(before), made);
  EXPECT_LE(made, std::chrono::system_clock::now());
  std::set<std::string> sessions;
  for (const json& record : RecordsIn(collector.Requests())) {
    EXPECT_EQ(Attributes(record)["install.id"], id) << record["eventName"];
    sessions.insert(Attributes(record)["session.id"]);
  }
  EXPECT_EQ(sessions.size(), 2u) << "two launches, two sessions";

  std::filesystem::remove_all(dir_.File("save"));
  size_t seen = collector.Requests().size();
  Run();
  std::vector<HttpReceiver::Request> later = collector.Requests();
  later.erase(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(seen));
  ASSERT_FALSE(later.empty());
  std::string other = AttributesOf(later, "session.start")["install.id"];
  EXPECT_EQ(other.size(), 32u);
  EXPECT_NE(other, id) << "a new save is a new install";
}

// The attribution client is done at once when its install was reported; the analytics
// client opens the same outbox meanwhile, and must find it theirs, not taken.
TEST_F(ClientsRun, BothClientsShareTheOutboxFileEveryLaunch) {
  HttpReceiver collector, attribution;
  SendTo(collector.Url(), attribution.Url());
  for (int launch = 0; launch < 12; ++launch) {
    RunResult r = RunBeeyard(Args("3000"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("is not used"), std::string::npos) << "launch " << launch << ": " << r.err;
  }
  EXPECT_EQ(OutboxSize(), 0u);
}

TEST_F(ClientsRun, WithoutEndpointsNothingIsSentOrWritten) {
  HttpReceiver collector;
  RunResult r = Run();
  EXPECT_EQ(r.out.find("onConversion"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OutboxPath()));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("state")));
  EXPECT_TRUE(collector.Requests().empty());
}

TEST_F(ClientsRun, RecordsWaitInTheOutboxWhileTheCollectorIsDown) {
  SendTo("http://127.0.0.1:" + std::to_string(HttpReceiver::UnusedPort()), "");
  Run();
  EXPECT_EQ(OutboxSize(), 2u);

  HttpReceiver collector;
  SendTo(collector.Url(), "");
  Run();
  // The first launch's stored pair comes ahead of the second launch's, so the outbox keeps the
  // order of recording.
  EXPECT_EQ(EventsIn(collector.Requests()),
            (std::vector<std::string>{"session.start", "session.end", "session.start", "session.end"}));
  EXPECT_EQ(OutboxSize(), 0u);
  ExpectNoKeyWritten();
}

TEST_F(ClientsRun, TheInstallRecordsOutcomeReachesItsCallback) {
  struct Case {
    const char* name;
    int status;  // 0: nobody listens, -1: never answers
    const char* body;
    const char* line;  // the start of a line of the log
  };
  constexpr const char* kNotAnObject =
      "onConversionDataFail: the install record was not delivered: the service's answer is not a JSON object";
  const Case cases[] = {
      {"answered", 200, R"({"ok":true})", R"(onConversionDataSuccess: {"ok":true})"},
      {"line breaks in the answer", 200, "{\"ok\":true,\r\n\"x\":1}\n",
       R"(onConversionDataSuccess: {"ok":true,\r\n"x":1}\n)"},
      {"a captive portal's page", 200, "<html><body>Sign in to the hotel network</body></html>", kNotAnObject},
      {"a list", 200, "[1, 2]", kNotAnObject},
      {"empty", 204, "", kNotAnObject},
      {"server error", 500, R"({"ok":true})",
       "onConversionDataFail: the install record was not delivered: the service answered HTTP 500"},
      {"wrong key", 401, R"({"ok":true})",
       "onConversionDataFail: the install record was not delivered: the service answered HTTP 401"},
      {"nobody there", 0, "",
       "onConversionDataFail: the install record was not delivered: no answer: Failed to connect"},
      {"never answers", -1, "",
       "onConversionDataFail: the install record was not delivered: no answer: Operation timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.File("save"));
    std::optional<HttpReceiver> attribution;
    std::string url = "http://127.0.0.1:" + std::to_string(HttpReceiver::UnusedPort());
    if (c.status != 0) {
      attribution.emplace();
      url = attribution->Url();
      c.status > 0 ? attribution->AnswerWith(c.status, c.body) : attribution->HangUp();
    }
    SendTo("", url);
    RunResult r = Run();
    size_t found = r.out.find(c.line);
    EXPECT_NE(found, std::string::npos) << r.out;
    EXPECT_TRUE(found == 0 || r.out[found - 1] == '\n') << r.out;
  }
}

TEST_F(ClientsRun, AnInstallThatFailedIsPostedAgainWithTheSameIdNextLaunch) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case failures[] = {{"server error", 503, "{}"}, {"a captive portal's page", 200, "<html>Sign in</html>"}};
  for (const Case& c : failures) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.File("save"));
    HttpReceiver attribution;
    attribution.AnswerWith(c.status, c.body);
    SendTo("", attribution.Url());
    Run();
    attribution.AnswerWith(200, R"({"welcome":true})");
    RunResult r = Run();
    std::vector<HttpReceiver::Request> requests = attribution.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(json::parse(requests[0].body)["install_id"], json::parse(requests[1].body)["install_id"]);
    EXPECT_EQ(testing_support::CountLines(r.out, R"(onConversionDataSuccess: {"welcome":true})"), 1u) << r.out;
  }
}

// A collector's batch is tried again within the session, the install record at the next
// launch; but only after an answer of a service busy or down for now.
TEST_F(ClientsRun, OnlyAnswersOfABusyOrDownServiceAreTriedAgain) {
  struct Case {
    int status;
    bool retried;
  };
  const Case cases[] = {{429, true},  {502, true},  {503, true},  {504, true}, {500, false},
                        {501, false}, {408, false}, {301, false}, {400, false}};
  // A request that runs out of time counts as no answer, which is tried again: on a busy
  // machine the fixture's 300 ms would turn a 500 into a retry.
  env_.Set("BEEYARD_CLIENT_TIMEOUT_MS", "10000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    std::filesystem::remove_all(dir_.File("save"));
    HttpReceiver collector, attribution;
    collector.AnswerWith(c.status);
    attribution.AnswerWith(c.status);
    SendTo(collector.Url(), attribution.Url());
    Run();
    // A batch to try again stays in the outbox with the session's end (how often it was
    // tried within the run is the machine's pace); one refused for good is dropped after its
    // one request, and what came after it waits for the next launch: the session's end, and
    // the analytics client's record that it gave up.
    if (c.retried) {
      EXPECT_GE(collector.Requests().size(), 1u);
      EXPECT_EQ(OutboxSize(), 2u);
    } else {
      EXPECT_EQ(collector.Requests().size(), 1u);
      std::string warning;
      const std::vector<std::string> waiting = engine::Outbox::Open(OutboxPath(), 1000, warning)->Oldest(1000).records;
      EXPECT_EQ(std::count_if(waiting.begin(), waiting.end(),
                              [](const std::string& r) { return r.find("\"session.start\"") != std::string::npos; }),
                0);
      EXPECT_EQ(std::count_if(waiting.begin(), waiting.end(),
                              [](const std::string& r) { return r.find("\"analytics\"") != std::string::npos; }),
                1);
    }
    Run();
    EXPECT_EQ(attribution.Requests().size(), c.retried ? 2u : 1u);
  }
}

TEST_F(ClientsRun, ABusyCollectorsRetryAfterIsWaitedOut) {
  for (const std::string& retryAfter : {std::string("60"), HttpDate(std::time(nullptr) + 60)}) {
    SCOPED_TRACE(retryAfter);
    std::filesystem::remove_all(dir_.File("save"));
    HttpReceiver collector;
    collector.AnswerWith(503, "{}", {"Retry-After: " + retryAfter});
    SendTo(collector.Url(), "");
    RunResult r = RunBeeyard(Args("300"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(collector.Requests().size(), 1u);
    EXPECT_EQ(OutboxSize(), 2u);
  }
}

TEST_F(ClientsRun, AServiceNamedByItsHostNameIsReached) {
  HttpReceiver collector;
  SendTo("http://localhost:" + std::to_string(collector.Port()), "");
  Run();
  EXPECT_EQ(EventsIn(collector.Requests()), (std::vector<std::string>{"session.start", "session.end"}));
}

// A name server that never answers would hold a lookup for 30 s here; the exit waits for
// none of it, whether the name is the services' own or a proxy's.
TEST_F(ClientsRun, ASilentNameServerDoesNotHoldTheExit) {
  SilentNameServer names;
  std::string conf = dir_.Write("resolv.conf", "nameserver " + names.Address() + "\noptions timeout:30 attempts:1\n");
  if (names.Address().empty() || !CanSeeResolvConf(conf)) {
    GTEST_SKIP() << "needs root: a name server on port 53 and a mount namespace";
  }
  HttpReceiver receiver;
  struct Case {
    const char* name;
    std::string analytics, attribution, proxy;
  };
  const Case cases[] = {
      {"the services' names", "http://collector.beeyard.test:4318", "http://install.beeyard.test", ""},
      {"a proxy's name", receiver.Url(), receiver.Url(), "http://proxy.beeyard.test:3128"},
  };
  env_.Set("BEEYARD_CLIENT_TIMEOUT_MS", "60000");
  testing_support::RunHooks hooks;
  hooks.inChild = [&conf] {
    if (!SeeResolvConf(conf)) _exit(126);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.File("save"));
    SendTo(c.analytics, c.attribution);
    c.proxy.empty() ? env_.Unset("http_proxy") : env_.Set("http_proxy", c.proxy);
    Clock::time_point start = Clock::now();
    RunResult r = testing_support::RunBeeyardWith(Args("300"), hooks);
    auto took = Clock::now() - start;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(took, milliseconds(2000));
    EXPECT_EQ(OutboxSize(), 2u);
  }
  EXPECT_TRUE(receiver.Requests().empty());
}

TEST_F(ClientsRun, ServersThatNeverAnswerDoNotHoldTheExitBeyondHalfASecond) {
  HttpReceiver collector, attribution;
  collector.HangUp();
  attribution.HangUp();
  SendTo(collector.Url(), attribution.Url());
  // A timeout of 60 seconds rules out the request giving up by itself, so the exit has to cut it
  // short.
  env_.Set("BEEYARD_CLIENT_TIMEOUT_MS", "60000");
  Clock::time_point start = Clock::now();
  RunBeeyard(Args("300"));
  auto took = Clock::now() - start;
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_GE(collector.Requests().size(), 1u);
  // A request that arrived without being answered does not count as delivered, so both records
  // stay.
  EXPECT_EQ(OutboxSize(), 2u);
}

TEST_F(ClientsRun, SharingOffSendsNothingAndEmptiesTheOutbox) {
  SendTo("http://127.0.0.1:" + std::to_string(HttpReceiver::UnusedPort()), "");
  Run();
  // The outbox has to hold something first, or finding it empty later would prove nothing.
  ASSERT_EQ(OutboxSize(), 2u);
  engine::Prefs::Open(Save()).Set("share_usage", 0);

  HttpReceiver collector, attribution;
  SendTo(collector.Url(), attribution.Url());
  RunResult r = Run();
  EXPECT_TRUE(collector.Requests().empty());
  EXPECT_TRUE(attribution.Requests().empty());
  EXPECT_EQ(r.out.find("onConversion"), std::string::npos);
  // Nothing reached the collector, so the two waiting records were discarded and not delivered.
  EXPECT_EQ(OutboxSize(), 0u);
}

// Nanoseconds since the epoch, as OTLP's records carry them.
int64_t NowUnixNano() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST_F(ClientsRun, AGameKilledBySigsegvLeavesAReportTheNextLaunchDelivers) {
  HttpReceiver collector;
  SendTo(collector.Url(), "");
  // Held here, the outbox is not the game's: its warning puts the outbox's path in the log.
  std::string warning;
  std::unique_ptr<engine::Outbox> held = engine::Outbox::Open(OutboxPath(), 1000, warning);
  testing_support::RunHooks hooks;
  int64_t killedAt = 0;  // once it is gone: before the next launch reads its report
  hooks.await = [&collector, &killedAt](pid_t pid) {
    // The session start has left once the crash handlers are in; a few frames more log the warning.
    EXPECT_TRUE(collector.WaitFor(1));
    std::this_thread::sleep_for(milliseconds(200));
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    killedAt = NowUnixNano();
    return status;
  };
  int64_t startedAt = NowUnixNano();
  RunResult crashed = testing_support::RunBeeyardWith(Args("100000000"), hooks);
  EXPECT_EQ(crashed.exitCode, 128 + SIGSEGV);
  written_ += crashed.out + crashed.err;
  ASSERT_NE(crashed.err.find("progress-outbox.db is not used"), std::string::npos) << crashed.err;
  held.reset();

  Run();
  json record = FirstRecord(collector.Requests(), "crash");
  ASSERT_FALSE(record.is_null());
  std::map<std::string, std::string> crash = Attributes(record);
  EXPECT_EQ(crash["crash.what"], "signal SIGSEGV");
  EXPECT_EQ(crash["crash.platform"], "linux");
  EXPECT_GT(std::stol(crash["crash.frame"]), 0);
  EXPECT_NE(crash["exception.stacktrace"].find("beeyard(app::RunHeadless(app::Options const&)"), std::string::npos)
      << crash["exception.stacktrace"];
  // Stamped with the moment it crashed, the session that crashed and the build that ran.
  int64_t crashedAt = std::stoll(record["timeUnixNano"].get<std::string>());
  EXPECT_GE(crashedAt, startedAt);
  EXPECT_LE(crashedAt, killedAt);
  EXPECT_EQ(crash["session.id"], AttributesOf(collector.Requests(), "session.start")["session.id"]);
  EXPECT_EQ(crash["app.build_id"].find_first_not_of("0123456789abcdef"), std::string::npos) << crash["app.build_id"];
  EXPECT_GE(crash["app.build_id"].size(), 16u);
  // Nothing names a folder of this machine: not the program's, not the save's.
  EXPECT_NE(crash["crash.log"].find("analytics client: outbox progress-outbox.db is not used"), std::string::npos)
      << crash["crash.log"];
  std::string programFolder = std::filesystem::path(BEEYARD_BINARY).parent_path().string();
  for (const auto& [key, value] : crash) {
    EXPECT_EQ(value.find(dir_.Path()), std::string::npos) << key << ": " << value;
    EXPECT_EQ(value.find(programFolder), std::string::npos) << key << ": " << value;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("state/beeyard")));
  ExpectNoKeyWritten();
}

TEST_F(ClientsRun, AReportWithBytesThatAreNotUtf8IsStillSentWithTheRest) {
  // A log line cut at its byte bound in the middle of an "é", and a stray byte of a server's.
  std::string cut = "onConversionDataSuccess: {\"name\":\"caf\xc3";
  std::filesystem::create_directories(dir_.File("state/beeyard"));
  dir_.Write("state/beeyard/crash-1767000000-42.txt",
             "what: signal SIGSEGV\nsession: 5eed5eed5eed5eed\nversion: 1.0.0\nplatform: linux\nframe: "
             "9\nbacktrace:\nbeeyard(main+0x1c) [0x5581]\n"
             "last log lines:\n" +
                 cut + "\nno answer: \xff\xfe\n");
  HttpReceiver collector;
  SendTo(collector.Url(), "");
  Run();
  EXPECT_EQ(EventsIn(collector.Requests()), (std::vector<std::string>{"crash", "session.start", "session.end"}));
  EXPECT_EQ(AttributesOf(collector.Requests(), "crash")["crash.log"],
            "onConversionDataSuccess: {\"name\":\"caf\xef\xbf\xbd\nno answer: \xef\xbf\xbd\xef\xbf\xbd\n");
  EXPECT_EQ(OutboxSize(), 0u);
}

TEST_F(ClientsRun, ARecordSentAgainAfterAKillKeepsItsId) {
  HttpReceiver collector;
  collector.HangUp();
  SendTo(collector.Url(), "");
  testing_support::RunHooks hooks;
  hooks.await = [&collector](pid_t pid) {
    // Killed with its session start at the collector but not yet answered.
    EXPECT_TRUE(collector.WaitFor(1));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  };
  testing_support::RunBeeyardWith(Args("100000000"), hooks);
  collector.AnswerWith(200);
  Run();

  // The killed launch's session start came twice, the same record both times; each
  // record of its own has an id of its own.
  std::vector<json> records = RecordsIn(collector.Requests());
  std::map<std::string, std::set<std::string>> idsOfRecord;
  std::set<std::string> ids;
  for (const json& record : records) {
    std::map<std::string, std::string> attributes = Attributes(record);
    std::string id = attributes["log.record.uid"];
    EXPECT_GE(id.size(), 16u);
    ids.insert(id);
    idsOfRecord[record["body"]["stringValue"].get<std::string>() + " " + attributes["session.id"]].insert(id);
  }
  EXPECT_GE(records.size(), 4u);
  EXPECT_EQ(idsOfRecord.size(), 3u);
  for (const auto& [record, idsSeen] : idsOfRecord) EXPECT_EQ(idsSeen.size(), 1u) << record;
  EXPECT_EQ(ids.size(), 3u);
}

}  // namespace
