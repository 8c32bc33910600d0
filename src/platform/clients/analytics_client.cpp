#include "platform/clients/analytics_client.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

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
};

ClientState& State() {
  static ClientState state;
  return state;
}

void ClientLog(ClientLogLevel level, std::string_view text) {
  const AnalyticsClient::Setup& setup = State().setup;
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

void AnalyticsClient::Track(const std::string& eventName, const LogAttributes& parameters) {
  if (Sending()) State().sender->Add(OtlpLogRecord(eventName, WithSession(parameters)));
}

bool AnalyticsClient::Started() { return State().started; }
bool AnalyticsClient::Sending() { return State().sender && UsageSharingOn(); }
const AnalyticsClient::Setup& AnalyticsClient::CurrentSetup() { return State().setup; }

void AnalyticsClient::Stop(Clock::time_point deadline) {
  ClientState& state = State();
  if (!state.sender) return;
  if (Sending() && state.sessionStartSent) {
    // To the millisecond: what is finer tells nothing of a session.
    double seconds = std::round(PlaySeconds() * 1000) / 1000;
    state.sender->Add(OtlpLogRecord("session.end", WithSession({{"session.duration_s", seconds}})));
  }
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
    RemoveCrashReports();
    return;
  }
  if (state.setup.crashReporting) InstallCrashReports(CrashFolder(), state.sessionId);
  SendSessionStart();
}

void AnalyticsClient::Reset() {
  State().sender.reset();
  RemoveCrashReports();
  State() = ClientState{};
}

}  // namespace engine
