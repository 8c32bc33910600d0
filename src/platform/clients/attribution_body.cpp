#include <nlohmann/json.hpp>
#include <random>

#include "platform/clients/attribution_exchange.h"
#include "platform/clients/otlp_logs.h"

namespace engine {

std::string AttributionBody(const char* event, const std::string& installId, const AttributionExchange& exchange) {
  nlohmann::json campaign = nlohmann::json::object();
  for (const auto& parameter : exchange.campaign) campaign[parameter.first] = parameter.second;
  nlohmann::json body = {{"event", event},     {"install_id", installId},    {"app_id", exchange.appId},
                         {"platform", PlatformName()}, {"version", GameVersion()}, {"campaign", campaign}};
  return body.dump();
}

std::string NewInstallId() {
  std::random_device random;
  std::string id;
  char part[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(part, sizeof part, "%08x", random());
    id += part;
  }
  return id;
}

}  // namespace engine
