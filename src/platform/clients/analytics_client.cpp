#include "platform/clients/analytics_client.h"

#include <string_view>

#include "platform/core/log.h"

namespace engine {
namespace {

struct ClientState {
  std::string apiKey;
  AnalyticsClient::Setup setup;
  bool started = false;
};

ClientState& State() {
  static ClientState state;
  return state;
}

void ClientLog(ClientLogLevel level, std::string_view text) {
  const AnalyticsClient::Setup& setup = State().setup;
  if (setup.logEnabled && level >= setup.logLevel) Log("analytics client: " + std::string(text));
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
  State() = ClientState{std::move(apiKey), setup_, true};
  ClientLog(ClientLogLevel::Info, setup_.crashReporting ? "started, crash reporting on" : "started");
}

bool AnalyticsClient::Started() { return State().started; }
const AnalyticsClient::Setup& AnalyticsClient::CurrentSetup() { return State().setup; }
void AnalyticsClient::Reset() { State() = ClientState{}; }

}  // namespace engine
