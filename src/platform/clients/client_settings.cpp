/*
 * Reads the clients' timings and endpoints and checks them before use. A bad value costs one
 * warning, after which a timing keeps its default and an endpoint counts as unset.
 */
#include "platform/clients/client_settings.h"

#include <cstdlib>

#include "platform/clients/http_post.h"
#include "platform/core/log.h"

namespace engine {
namespace {

void ReadMilliseconds(const Setting& setting, long& value) {
  std::optional<std::string> text = setting.Read();
  if (!text) return;
  char* end = nullptr;
  long read = std::strtol(text->c_str(), &end, 10);
  // The whole text must be a number above zero: "1500" is taken, while "1500ms", "0", "-5" and an
  // empty text leave the value as it was.
  if (end && *end == '\0' && read > 0) {
    value = read;
  } else {
    LogWarning(std::string(setting.Name()) + " is not a positive number of milliseconds; it is not used");
  }
}

}  // namespace

ClientTimings ReadClientTimings() {
  ClientTimings timings;
  ReadMilliseconds(Setting("BEEYARD_CLIENT_TIMEOUT_MS"), timings.timeoutMs);
  ReadMilliseconds(Setting("BEEYARD_CLIENT_RETRY_MS"), timings.firstRetryMs);
  return timings;
}

std::optional<std::string> ReadEndpoint(const Setting& setting) {
  std::optional<std::string> url = setting.Read();
  // An unset endpoint passes through as nullopt without a warning.
  if (url && !IsPostableUrl(*url)) {
    LogWarning(std::string(setting.Name()) + " is not an http:// or https:// address; nothing is sent there");
    return std::nullopt;
  }
  return url;
}

}  // namespace engine
