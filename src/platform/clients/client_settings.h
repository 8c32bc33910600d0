#pragma once
// Where the clients send and how patiently: settings of whoever runs the game, read like
// the keys (environment first, then the settings file). The endpoints have no default:
// without one, that client sends nothing and nothing leaves the machine.
#include <optional>
#include <string>

#include "platform/settings/setting.h"

namespace engine {

inline constexpr Setting kAnalyticsUrl{"BEEYARD_ANALYTICS_URL"};
inline constexpr Setting kAttributionUrl{"BEEYARD_ATTRIBUTION_URL"};

struct ClientTimings {
  long timeoutMs = 10000;    // one request, connecting included
  long firstRetryMs = 2000;  // the wait before the first retry; it doubles with each failure
  long longestRetryMs = 300000;
  long exitFlushMs = 500;  // what the game's exit may wait for the last records
};

// BEEYARD_CLIENT_TIMEOUT_MS and BEEYARD_CLIENT_RETRY_MS override the first two.
ClientTimings ReadClientTimings();

// The endpoint in `setting`, when it is set to an http or https address; a value that is
// none is reported in one warning (naming the setting, not the value) and not used.
std::optional<std::string> ReadEndpoint(const Setting& setting);

#ifdef __EMSCRIPTEN__
// The page's settings file is fetched from beside the page (settings.conf) before the game
// starts; once ready it is where the settings are read. A page without one has none.
void PreloadClientSettings();
bool ClientSettingsReady();
#endif

}  // namespace engine
