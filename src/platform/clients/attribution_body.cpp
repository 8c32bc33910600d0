#include <nlohmann/json.hpp>

#include "platform/clients/attribution_client.h"
#include "platform/clients/attribution_exchange.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/otlp_logs.h"
#include "platform/clients/random_id.h"

namespace engine {
namespace {

constexpr const char* kInstallId = "install.id";
// Set once the service has taken the install record, or refused it for good.
constexpr const char* kInstallReported = "install.reported";

// Empty when the service took the post: a 2xx whose text is a JSON object. Anything else
// (a captive portal's page answered with 200, say) is what went wrong.
std::string AnswerFailure(const HttpAnswer& answer) {
  if (!answer.Delivered()) return answer.Failure();
  bool anObject = nlohmann::json::parse(answer.body, nullptr, false).is_object();
  return anObject ? "" : "the service's answer is not a JSON object";
}

void Answer(std::string callback, std::string text) {
  PostToFrame([callback = std::move(callback), text = std::move(text)] { AttributionClient::Deliver(callback, text); });
}

}  // namespace

HttpRequest AttributionRequest(const AttributionPost& post, const AttributionExchange& exchange) {
  nlohmann::json campaign = nlohmann::json::object();
  for (const auto& parameter : exchange.campaign) campaign[parameter.first] = parameter.second;
  nlohmann::json body = {{"event", post.event},        {"install_id", post.installId}, {"app_id", exchange.appId},
                         {"platform", PlatformName()}, {"version", GameVersion()},     {"campaign", campaign}};
  return {exchange.url,
          {exchange.keyHeader},
          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
          exchange.timings.timeoutMs};
}

AttributionPost PlanAttribution(Outbox& outbox, const AttributionExchange& exchange) {
  std::optional<std::string> installId = outbox.Fact(kInstallId);
  if (!installId) {
    installId = RandomHexId(4);  // 128 bits
    outbox.SetFact(kInstallId, *installId);
  }
  if (outbox.Fact(kInstallReported) != "1") return {"install", *installId};
  if (!exchange.campaign.empty()) return {"app_open", *installId};
  return {};
}

void AnswerAttribution(const AttributionPost& post, const HttpAnswer& answer, Outbox& outbox) {
  bool install = std::string_view(post.event) == "install";
  std::string failure = AnswerFailure(answer);
  // Until the service has it, every launch posts the install record again; but not after
  // a refusal that the same record would get again (a 4xx, a 500). A 2xx that is not the
  // service's answer (a captive portal's page) is no refusal: the record stays unsent.
  bool refused = !answer.Delivered() && !answer.Retryable();
  if (install && (failure.empty() || refused)) outbox.SetFact(kInstallReported, "1");
  if (failure.empty()) {
    Answer(install ? "onConversionDataSuccess" : "onAppOpenAttribution", answer.body);
  } else {
    Answer(install ? "onConversionDataFail" : "onAppOpenAttributionFailure",
           std::string(install ? "the install record" : "the app open") + " was not delivered: " + failure);
  }
}

}  // namespace engine
