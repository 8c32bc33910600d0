/*
 * Keeps the attribution set-up in one function-local state and connects it at both ends: Start
 * turns it into an exchange away from the frame, and Deliver brings the answer back to a scene
 * listener. Init must come before Start, since an empty developer key leaves the client not
 * started and Deliver then refuses every answer. The state has no lock, so its callers have to
 * stay on one thread.
 */
#include "platform/clients/attribution_client.h"

#include "platform/clients/attribution_exchange.h"
#include "platform/clients/client_settings.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/outside_text.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {
namespace {

struct AttributionState {
  std::string devKey;
  std::string appId;
  std::string listenerName;
  bool started = false;
};

AttributionState& Attribution() {
  static AttributionState state;
  return state;
}

// Pairs a callback's name with the listener method it calls. The names are string literals, so
// `name.data()` ends in a null and can be passed on as a C string.
struct Callback {
  std::string_view name;
  void (AttributionListener::*call)(const std::string&);
};

constexpr Callback kCallbacks[] = {
    {"onConversionDataSuccess", &AttributionListener::onConversionDataSuccess},
    {"onConversionDataFail", &AttributionListener::onConversionDataFail},
    {"onAppOpenAttribution", &AttributionListener::onAppOpenAttribution},
    {"onAppOpenAttributionFailure", &AttributionListener::onAppOpenAttributionFailure},
};

const Callback* FindCallback(std::string_view name) {
  for (const Callback& callback : kCallbacks) {
    if (callback.name == name) return &callback;
  }
  return nullptr;
}

// Looked up anew for each answer, so no pointer to a destroyed listener is kept. When several
// listeners' objects share the name, the first one found gets the answer.
AttributionListener* FindListener(std::string_view objectName) {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  for (AttributionListener* listener : scene->FindObjectsOfType<AttributionListener>()) {
    if (listener->gameObject().Name() == objectName) return listener;
  }
  return nullptr;
}

bool Refuse(std::string_view callback, std::string_view why) {
  LogWarning("attribution client: " + std::string(callback) + " not delivered: " + std::string(why));
  return false;
}

}  // namespace

void AttributionClient::Init(std::string devKey, std::string appId, const AttributionListener& listener) {
  Attribution() = AttributionState{std::move(devKey), std::move(appId), listener.gameObject().Name(), false};
}

void AttributionClient::Start() {
  AttributionState& state = Attribution();
  // Started needs only a key: without an endpoint or with sharing off, Deliver still works though
  // nothing is posted.
  state.started = !state.devKey.empty();
  if (!state.started || !UsageSharingOn()) return;
  std::optional<std::string> endpoint = ReadEndpoint(kAttributionUrl);
  if (!endpoint) return;
  // The exchange gets its own copies, so a later Init or Reset cannot change them under it. A key
  // "abc" gives the header "X-Developer-Key: abc".
  StartAttributionExchange(
      {*endpoint, "X-Developer-Key: " + state.devKey, state.appId, LaunchCampaign(), ReadClientTimings()});
}

// Leaves `started` set, because EndClientsSession runs the last frame answers after this and
// Deliver must still accept them.
void AttributionClient::Stop(std::chrono::steady_clock::time_point deadline) { StopAttributionExchange(deadline); }

void AttributionClient::OnSharingChanged(bool on) {
  // Switching sharing on posts nothing by itself; that takes another Start.
  if (!on) CancelAttributionExchange();
}

void AttributionClient::Log(std::string_view tag, std::string_view text) {
  // The text is the service's answer or the network's error: outside text.
  engine::Log(LoggableText(tag) + ": " + LoggableText(text));
}

bool AttributionClient::Deliver(std::string_view callback, const std::string& data) {
  if (!Attribution().started) return Refuse(callback, "the client is not started");
  const Callback* target = FindCallback(callback);
  if (!target) return Refuse(callback, "no such callback");
  AttributionListener* listener = FindListener(Attribution().listenerName);
  if (!listener) return Refuse(callback, "no active listener on an object named '" + Attribution().listenerName + "'");
  InvokeGuarded(*listener, target->name.data(), [&](Component&) { (listener->*target->call)(data); });
  return true;
}

bool AttributionClient::Started() { return Attribution().started; }
const std::string& AttributionClient::ListenerName() { return Attribution().listenerName; }
const std::string& AttributionClient::AppId() { return Attribution().appId; }
void AttributionClient::Reset() {
  CancelAttributionExchange();
  Attribution() = AttributionState{};
}

}  // namespace engine
