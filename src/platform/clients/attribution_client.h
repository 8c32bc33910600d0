#pragma once
// The client of the mobile attribution service, one per launch. The service's answers
// reach the game only as the listener's callbacks, which Deliver calls by name on the
// listener's scene object, on the frame thread.
//
// Start talks to the service only when its endpoint is set (BEEYARD_ATTRIBUTION_URL) and
// the player shares usage data: the first launch posts the install record, a later launch
// with campaign parameters an app open (attribution_exchange.h). The developer key is
// kept in memory and travels only in a request header: never logged, reported or saved.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/clients/attribution_listener.h"

namespace engine {

class AttributionClient {
 public:
  // Takes the developer key, the app id and the listener, of which it keeps the object's
  // name. A client initialised again forgets its earlier set-up and is not started.
  static void Init(std::string devKey, std::string appId, const AttributionListener& listener);
  static void Start();
  // The session ends (clients_session.h): an exchange under way may go on until `deadline`.
  static void Stop(std::chrono::steady_clock::time_point deadline);
  static void OnSharingChanged(bool on);

  // The client's own log: one game log line, "<tag>: <text>", with line breaks and other
  // control characters in either written as escapes (outside_text.h).
  static void Log(std::string_view tag, std::string_view text);

  // Hands an answer of the service to the callback named `callback` of the listener on
  // the active object with the kept name. False, with a warning, when the client is not
  // started, the name is no callback, or no such listener is found.
  static bool Deliver(std::string_view callback, const std::string& data);

  static bool Started();
  static const std::string& ListenerName();
  static const std::string& AppId();
  // Back to the state at launch: nothing set up, not started (tests).
  static void Reset();
};

}  // namespace engine
