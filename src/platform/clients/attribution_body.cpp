#include <nlohmann/json.hpp>
#include <random>

#include "platform/clients/attribution_client.h"
#include "platform/clients/attribution_exchange.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/otlp_logs.h"

namespace engine {
namespace {

constexpr const char* kInstallId = "install.id";
// Set once the service has taken the install record, or refused it for good.
constexpr const char* kInstallReported = "install.reported";

void Answer(std::string callback, std::string text) {
  PostToFrame([callback = std::move(callback), text = std::move(text)] { AttributionClient::Deliver(callback, text); });
}

}  // namespace

HttpRequest AttributionRequest(const AttributionPost& post, const AttributionExchange& exchange) {
  nlohmann::json campaign = nlohmann::json::object();
  for (const auto& parameter : exchange.campaign) campaign[parameter.first] = parameter.second;
  nlohmann::json body = {{"event", post.event},        {"install_id", post.installId}, {"app_id", exchange.appId},
                         {"platform", PlatformName()}, {"version", GameVersion()},     {"campaign", campaign}};
  return {exchange.url, {exchange.keyHeader}, body.dump(), exchange.timings.timeoutMs};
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

AttributionPost PlanAttribution(Outbox& outbox, const AttributionExchange& exchange) {
  std::optional<std::string> installId = outbox.Fact(kInstallId);
  if (!installId) {
    installId = NewInstallId();
    outbox.SetFact(kInstallId, *installId);
  }
  if (outbox.Fact(kInstallReported) != "1") return {"install", *installId};
  if (!exchange.campaign.empty()) return {"app_open", *installId};
  return {};
}

void AnswerAttribution(const AttributionPost& post, const HttpAnswer& answer, Outbox& outbox) {
  bool install = std::string_view(post.event) == "install";
  // Until the service has it, every launch posts the install record again; but not after
  // an answer that the same record would get again.
  if (install && !answer.Retryable()) outbox.SetFact(kInstallReported, "1");
  if (answer.Delivered()) {
    Answer(install ? "onConversionDataSuccess" : "onAppOpenAttribution", answer.body);
  } else {
    Answer(install ? "onConversionDataFail" : "onAppOpenAttributionFailure",
           std::string(install ? "the install record" : "the app open") + " was not delivered: " + answer.Failure());
  }
}

}  // namespace engine
