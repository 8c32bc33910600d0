#include "platform/clients/analytics_client.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clients/client_settings.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/crash_reports.h"
#include "platform/clients/log_sender.h"
#include "platform/clients/outside_text.h"
#include "platform/clients/random_id.h"
#include "platform/core/log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct MinuteSums {
  std::string eventName;
  int64_t minute = 0;
  LogAttributes sums;  // whole numbers, in the order first added
  int64_t lastAddedUnixNano = 0;
};

struct ClientState {
  std::string apiKey;
  AnalyticsClient::Setup setup;
  bool started = false;
  std::string sessionId;
  Clock::time_point startedAt;
  // Play time leaves out the time the game stood paused.
  Clock::duration pausedFor{};
  std::optional<Clock::time_point> pausedSince;
  bool sessionStartSent = false;
  std::unique_ptr<LogSender> sender;
  // The sums of the game minute under way, one an event name (AddToMinute).
  std::vector<MinuteSums> minuteSums;
};

ClientState& State() {
  static ClientState state;
  return state;
}

void ClientLog(ClientLogLevel level, std::string_view text) {
  const AnalyticsClient::Setup& setup = State().setup;
  // A higher level is less detailed: at the default Warn (5), the Info (4) line written on start
  // is held back even with logging on.
  if (setup.logEnabled && level >= setup.logLevel) Log("analytics client: " + std::string(text));
}

// Every record names its install, so a collector can put an install's sessions together.
LogAttributes WithInstall(LogAttributes attributes) {
  if (const Install& install = CurrentInstall(); !install.id.empty()) {
    attributes.insert(attributes.begin(), {"install.id", install.id});
  }
  return attributes;
}

// And a session's records, which also name their session.
LogAttributes WithSession(LogAttributes attributes) {
  attributes.insert(attributes.begin(), {"session.id", State().sessionId});
  return WithInstall(std::move(attributes));
}

int64_t NowUnixNano() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

void SendMinute(const MinuteSums& minute) {
  LogAttributes attributes = minute.sums;
  attributes.insert(attributes.begin(), {"game.minute", minute.minute});
  State().sender->Add(
      OtlpLogRecord(minute.eventName, WithSession(attributes), LogSeverity::Info, minute.lastAddedUnixNano));
}

// The next minute's sums go on in the last one's entries: nothing to allocate.
void StartMinute(MinuteSums& sums, int64_t minute) {
  sums.minute = minute;
  for (auto& [name, value] : sums.sums) value = LogValue(int64_t{0});
}

void SendMinutesUnderWay() {
  for (const MinuteSums& minute : State().minuteSums) SendMinute(minute);
  State().minuteSums.clear();
}

MinuteSums& SumsOf(const char* eventName, int64_t minute) {
  std::vector<MinuteSums>& all = State().minuteSums;
  for (MinuteSums& sums : all) {
    if (sums.eventName != eventName) continue;
    if (sums.minute != minute) {
      SendMinute(sums);
      StartMinute(sums, minute);
    }
    return sums;
  }
  all.push_back({eventName, minute, {}, 0});
  return all.back();
}

void AddTo(LogAttributes& sums, const char* name, int64_t amount) {
  for (auto& [key, value] : sums) {
    if (key == name) {
      std::get<int64_t>(value.value) += amount;
      return;
    }
  }
  sums.emplace_back(name, amount);
}

// The collector refused the records for good: sending ends for the session, and this
// record waits in the outbox, with the rest, for the next launch. Made by the sender, so
// it holds its attributes itself.
std::function<std::string()> GaveUpRecord() {
  return [attributes = WithSession({{"error.type", "client.gave_up"}, {"client.name", "analytics"}})] {
    return OtlpLogRecord("game.error", attributes, LogSeverity::Warn);
  };
}

double PlaySeconds() {
  const ClientState& state = State();
  Clock::time_point now = Clock::now();
  Clock::duration paused = state.pausedFor + (state.pausedSince ? now - *state.pausedSince : Clock::duration{});
  return std::chrono::duration<double>(now - state.startedAt - paused).count();
}

// The session start goes out once, when sending begins (at start, or when the player
// turns sharing on later in the session).
void SendSessionStart() {
  ClientState& state = State();
  if (!state.sender || !UsageSharingOn() || state.sessionStartSent) return;
  state.sessionStartSent = true;
  state.sender->Add(OtlpLogRecord("session.start", WithSession({})));
}

// Reports earlier launches left (crash_reports.h) join the outbox, so they wait like any record.
void QueueCrashReports() {
  for (const std::string& report : TakeCrashReports(CrashFolder()))
    State().sender->Add(CrashRecord(report, WithInstall({})));
}

void StartSending(const std::string& endpoint);

void BeginSession() {
  ClientState& state = State();
  // A random name for this session only, pairing its start, end and crash: 64 bits.
  state.sessionId = RandomHexId(2);
  state.startedAt = Clock::now();
  state.pausedFor = {};
  if (state.pausedSince) state.pausedSince = state.startedAt;
  state.sessionStartSent = false;
  state.minuteSums.clear();
  // Without an endpoint nothing is sent, and nothing is written either.
  if (std::optional<std::string> endpoint = ReadEndpoint(kAnalyticsUrl)) StartSending(*endpoint);
}

void StartSending(const std::string& endpoint) {
  ClientState& state = State();
  LogSender::Config config;
  config.url = OtlpLogsUrl(endpoint);
  config.keyHeader = "X-Api-Key: " + state.apiKey;
  config.timings = ReadClientTimings();
  config.sharing = UsageSharingOn();
  // A note may carry what the network or the collector said: outside text.
  config.note = [](bool warning, const std::string& line) {
    if (warning) {
      LogWarning("analytics client: " + LoggableText(line));
    } else {
      ClientLog(ClientLogLevel::Verbose, LoggableText(line));
    }
  };
  config.refusalRecord = GaveUpRecord();
  state.sender = std::make_unique<LogSender>(std::move(config));
  if (!UsageSharingOn()) return;
  if (state.setup.crashReporting) {
    QueueCrashReports();
    InstallCrashReports(CrashFolder(), state.sessionId);
  }
  SendSessionStart();
}

}  // namespace

AnalyticsClient::Builder& AnalyticsClient::Builder::WithCrashReporting(bool on) {
  setup_.crashReporting = on;
  return *this;
}

AnalyticsClient::Builder& AnalyticsClient::Builder::WithLogEnabled(bool on) {
  setup_.logEnabled = on;
  return *this;
}

AnalyticsClient::Builder& AnalyticsClient::Builder::WithLogLevel(ClientLogLevel level) {
  setup_.logLevel = level;
  return *this;
}

void AnalyticsClient::Builder::Build(std::string apiKey) const {
  if (apiKey.empty()) return;
  Reset();
  ClientState& state = State();
  state.apiKey = std::move(apiKey);
  state.setup = setup_;
  state.started = true;
  ClientLog(ClientLogLevel::Info, setup_.crashReporting ? "started, crash reporting on" : "started");
  BeginSession();
}

void AnalyticsClient::Track(const std::string& eventName, const LogAttributes& parameters, LogSeverity severity) {
  if (Sending()) State().sender->Add(OtlpLogRecord(eventName, WithSession(parameters), severity));
}

void AnalyticsClient::AddToMinute(const char* eventName, int64_t minute, Amounts amounts) {
  if (!Sending()) return;
  MinuteSums& sums = SumsOf(eventName, minute);
  for (const auto& [name, amount] : amounts) AddTo(sums.sums, name, amount);
  sums.lastAddedUnixNano = NowUnixNano();
}

bool AnalyticsClient::Started() { return State().started; }
bool AnalyticsClient::Sending() { return State().sender && UsageSharingOn(); }
const AnalyticsClient::Setup& AnalyticsClient::CurrentSetup() { return State().setup; }

void AnalyticsClient::Stop(Clock::time_point deadline) {
  ClientState& state = State();
  if (!state.sender) return;
  if (Sending() && state.sessionStartSent) {
    SendMinutesUnderWay();
    // To the millisecond: what is finer tells nothing of a session.
    double seconds = std::round(PlaySeconds() * 1000) / 1000;
    state.sender->Add(OtlpLogRecord("session.end", WithSession({{"session.duration_s", seconds}})));
  }
  state.minuteSums.clear();
  state.sender->Finish(deadline);
  state.sender.reset();
}

void AnalyticsClient::BeginNextSession() {
  if (State().started && !State().sender) BeginSession();
}

void AnalyticsClient::OnGamePaused(bool paused) {
  ClientState& state = State();
  if (paused && !state.pausedSince) state.pausedSince = Clock::now();
  if (!paused && state.pausedSince) {
    state.pausedFor += Clock::now() - *state.pausedSince;
    state.pausedSince.reset();
  }
}

void AnalyticsClient::OnSharingChanged(bool on) {
  ClientState& state = State();
  if (!state.sender) return;
  state.sender->SetSharing(on);
  if (!on) {
    state.minuteSums.clear();
    RemoveCrashReports();
    return;
  }
  if (state.setup.crashReporting) InstallCrashReports(CrashFolder(), state.sessionId);
  SendSessionStart();
}

void AnalyticsClient::Reset() {
  // The sender goes first, while the setup its note callback reads is still in place.
  State().sender.reset();
  RemoveCrashReports();
  State() = ClientState{};
}

}  // namespace engine
